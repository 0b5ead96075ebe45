// The direct answer reader against the general JSON reader it replaced:
// the same polygon, or the same refusal, for well-formed answers in every
// spelling and for answers broken at every byte.
#include "generation/WallPolygonRequest.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The reader as it was, on a parsed picojson document.
bool ReferenceRead(const std::string& answer, bool same, double arcAngle, const API_Coord& begin,
                   const API_Coord& end, bool flipped, PolygonWithHoles& polygon) {
    struct Pt {
        double x, z;
    };
    // An empty answer is refused before it is parsed.
    if (answer.empty())
        return false;
    // picojson's get and at throw when a type or key is wrong; the catch turns every such miss
    // into a refusal.
    try {
        picojson::value doc;
        if (!picojson::parse(doc, answer).empty())
            return false;
        const bool curved = arcAngle != 0.0;
        const double length = std::hypot(end.x - begin.x, end.y - begin.y);
        // The reading goes into a copy that is assigned back only on success, so a refused answer
        // leaves the caller's polygon as it was.
        PolygonWithHoles work = polygon;
        // Only holes added by this answer are shifted later; holes the polygon already held are
        // left alone.
        const uint32_t firstHole = work.GetHoles().GetSize();
        double minX = 0.0, minZ = 0.0;
        // Without a flip, x is mirrored.
        const auto X = [&](const Pt& p) { return flipped ? p.x : -p.x; };
        // A curved wall's outline is shifted so that its smallest x and z become 0. A straight
        // wall's x is measured from the begin point on the same side and from the end point
        // otherwise. Example: with length 3, unflipped, the point x=3 becomes -3 on the same side
        // and 3 - (-3) = 6 on the other side.
        const auto point = [&](const Pt& p) -> API_Coord {
            if (curved)
                return {p.x - minX, p.z - minZ};
            return {same ? X(p) : length - X(p), p.z};
        };
        // Curved holes are kept raw here and shifted after all loops have been read, because the
        // outer loop, which sets minX and minZ, may come after them in the array.
        const auto holePoint = [&](const Pt& p) -> API_Coord {
            if (curved)
                return {p.x, p.z};
            return {same ? X(p) : length - X(p), p.z};
        };
        for (const picojson::value& poly :
             doc.get<picojson::object>().at("polygons").get<picojson::array>()) {
            const picojson::object& o = poly.get<picojson::object>();
            const picojson::array& loops = o.at("loops").get<picojson::array>();
            const double outer = o.at("outerIndex").get<double>();
            for (std::size_t i = 0; i < loops.size(); ++i) {
                std::vector<Pt> pts;
                for (const picojson::value& p : loops[i].get<picojson::array>()) {
                    const picojson::object& q = p.get<picojson::object>();
                    pts.push_back({q.at("x").get<double>(), q.at("z").get<double>()});
                }
                // Loops are closed, so the last point repeats the first. forward takes 0..n-2 and
                // backward takes n-1..1, and each uses every distinct point once. A loop with
                // fewer than 2 points is skipped.
                const std::size_t n = pts.size();
                if (n < 2)
                    continue;
                std::vector<std::size_t> forward, backward;
                for (std::size_t k = 0; k + 1 < n; ++k)
                    forward.push_back(k);
                for (std::size_t k = n - 1; k >= 1; --k)
                    backward.push_back(k);
                // The outer index is compared as a double, so "1.0" and "1e0" pick loop 1, while
                // "0.5" and "-1" match no loop and every loop is read as a hole.
                if (static_cast<double>(i) == outer) {
                    // The minimum leaves out the closing repeat.
                    minX = std::numeric_limits<double>::infinity();
                    minZ = std::numeric_limits<double>::infinity();
                    for (std::size_t k = 0; k + 1 < n; ++k) {
                        minX = std::min(minX, pts[k].x);
                        minZ = std::min(minZ, pts[k].z);
                    }
                    // The same side reverses the outline and keeps holes forward, and the other
                    // side does the opposite, so holes always run against the outline.
                    for (std::size_t k : same ? backward : forward)
                        work.AddPoint(point(pts[k]));
                } else {
                    PolygonWithHoles::Contour hole;
                    for (std::size_t k : same ? forward : backward)
                        hole.Push(holePoint(pts[k]));
                    work.AddHole(hole);
                }
            }
        }
        if (curved) {
            // Example: with an outline starting at x=1.2, a hole at x 2.0..2.5 ends up at
            // 0.8..1.3, in the outline's shifted frame.
            for (uint32_t h = firstHole; h < work.GetHoles().GetSize(); ++h)
                for (uint32_t j = 0; j < work.GetContourVertexCount(h); ++j)
                    work.OffsetHoleVertex(h, j, {minX, minZ});
        }
        polygon = std::move(work);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Compares bit patterns, so -0 and 0 differ; the two readers must produce the very same doubles
// and not just equal ones.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameContour(const PolygonWithHoles::Contour& a, const PolygonWithHoles::Contour& b) {
    if (a.GetSize() != b.GetSize())
        return false;
    for (uint32_t i = 0; i < a.GetSize(); ++i)
        if (!SameBits(a[i].x, b[i].x) || !SameBits(a[i].y, b[i].y))
            return false;
    return true;
}

bool SamePolygon(const PolygonWithHoles& a, const PolygonWithHoles& b) {
    if (!SameContour(a.GetOuter(), b.GetOuter()) ||
        a.GetHoles().GetSize() != b.GetHoles().GetSize())
        return false;
    for (uint32_t h = 0; h < a.GetHoles().GetSize(); ++h)
        if (!SameContour(a.GetHoles()[h], b.GetHoles()[h]))
            return false;
    return true;
}

// The four frames cover both sides, both flips, a straight wall and curves to either side.
struct Frame {
    bool same;
    bool flipped;
    double arcAngle;
};
const Frame kFrames[] = {
    {true, false, 0.0}, {false, true, 0.0}, {true, true, 0.4}, {false, false, -0.4}};

// Both readers on one answer, into a polygon that already holds an outline.
void ExpectSameReading(const std::string& answer, int* read) {
    // Each answer goes through every frame into a polygon that already holds a point. Both readers
    // must add to an existing outline, or leave it untouched on refusal, in the same way.
    for (const Frame& f : kFrames) {
        PolygonWithHoles expected, got;
        expected.AddPoint({9, 9});
        got.AddPoint({9, 9});
        const bool e =
            ReferenceRead(answer, f.same, f.arcAngle, {0, 0}, {4, 1}, f.flipped, expected);
        const bool g =
            ReadWallPolygonAnswer(answer, f.same, f.arcAngle, {0, 0}, {4, 1}, f.flipped, got);
        // ASSERT stops at the first frame that differs, so one bad answer is reported once.
        ASSERT_EQ(g, e) << answer;
        ASSERT_TRUE(SamePolygon(got, expected)) << answer;
        *read += g ? 1 : 0;
    }
}

// Well-formed answers in many spellings: numbers as the library writes them
// and in other forms, white space, keys out of order, given twice or
// escaped, members that are not read.
class AnswerMaker {
  public:
    // A fixed seed makes each run produce the same answers.
    explicit AnswerMaker(unsigned seed) : rng_(seed) {}

    std::string Make() {
        std::string s = "{";
        if (Chance(0.2))
            s += "\"extra\":" + Extra() + ",";
        // A decoy "polygons" member, either a number or a real array, sometimes comes before the
        // one that is always written, so the key appears twice.
        if (Chance(0.1))
            s += "\"polygons\":" + (Chance(0.5) ? std::string("7") : Polygons()) + ",";
        s += Key("polygons") + ":" + Ws() + Polygons();
        if (Chance(0.2))
            s += ",\"zz\":[1,{\"a\":null}]";
        // Text sometimes follows the closing brace.
        return s + Ws() + "}" + (Chance(0.1) ? " trailing" : "");
    }

  private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::string Ws() { return Chance(0.1) ? " \n\t\r" : ""; }

    std::string Key(const char* key) {
        // Now and then the key x is spelled as a unicode escape.
        if (std::strcmp(key, "x") == 0 && Chance(0.05))
            return "\"\\u0078\"";
        return std::string("\"") + key + "\"";
    }

    // Spellings include plain integers, both negative zeros, exponent forms, very small values in
    // uppercase G form, the subnormal 1e-320, a decimal longer than a double holds, and "0012.5",
    // whose leading zeros JSON's grammar does not allow.
    std::string Number() {
        const double v = std::uniform_real_distribution<double>(-50, 50)(rng_);
        char buf[64];
        switch (Int(0, 11)) {
        case 0:
            return std::to_string(Int(-5, 5));
        case 1:
            return "-0";
        case 2:
            return "-0.0";
        case 3:
            std::snprintf(buf, sizeof buf, "%.3e", v);
            return buf;
        case 4:
            std::snprintf(buf, sizeof buf, "%.17G", v * 1e-30);
            return buf;
        case 5:
            return "1e-320";
        case 6:
            return "0.1000000000000000055511151231257827";
        case 7:
            return "0012.5";
        default:
            std::snprintf(buf, sizeof buf, "%.17g", v);
            return buf;
        }
    }

    // Members that are never read: a string using every escape including a surrogate pair,
    // literals and empty containers, raw UTF-8 bytes, a number, and arrays nested 100 deep.
    std::string Extra() {
        switch (Int(0, 4)) {
        case 0:
            return "\"t\\\"e\\\\x\\/t\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\"";
        case 1:
            return "[true,false,null,[],{}]";
        case 2:
            return "{\"a\":[[[1]]],\"b\":\"\xc3\xa9\"}";
        case 3:
            return Number();
        default:
            return "[" + std::string(99, '[') + std::string(99, ']') + "]";
        }
    }

    // z may come before x, y is a number or a string, and a second x is sometimes added.
    std::string Point() {
        std::string s = "{";
        const bool zFirst = Chance(0.2);
        const std::string x = Key("x") + ":" + Ws() + Number();
        const std::string z = Key("z") + ":" + Number();
        s += zFirst ? z + "," + x : x + "," + z;
        s += ",\"y\":" + (Chance(0.9) ? Number() : std::string("\"n/a\""));
        if (Chance(0.05))
            s += ",\"x\":" + Number();
        return s + "}";
    }

    std::string Loop() {
        std::string s = "[";
        const int n = Int(0, 6);
        for (int i = 0; i < n; ++i)
            s += (i ? "," : "") + Ws() + Point();
        return s + "]";
    }

    std::string Polygon() {
        std::string loops = "[";
        const int n = Int(0, 4);
        for (int i = 0; i < n; ++i)
            loops += (i ? "," : "") + Loop();
        loops += "]";
        // Spellings of the outer index that are whole and in range, fractional, negative, past the
        // last loop or in exponent form.
        const char* outers[] = {"0", "1", "1.0", "0.5", "-1", "2", "1e0"};
        const std::string outer = "\"outerIndex\":" + std::string(outers[Int(0, 6)]);
        if (Chance(0.5))
            return "{\"loops\":" + loops + "," + outer + "}";
        return "{" + outer + ",\"extra\":" + Extra() + ",\"loops\":" + loops + "}";
    }

    std::string Polygons() {
        std::string s = "[";
        const int n = Int(0, 3);
        for (int i = 0; i < n; ++i)
            s += (i ? "," : "") + Polygon();
        return s + "]";
    }

    std::mt19937 rng_;
};

TEST(WallPolygonAnswerReader, ReadsWellFormedAnswersAsTheJsonReaderDid) {
    AnswerMaker maker(12345);
    int read = 0;
    // 3000 answers in 4 frames allow up to 12000 reads, and more than 3000 of them are expected to
    // succeed.
    for (int i = 0; i < 3000; ++i)
        ExpectSameReading(maker.Make(), &read);
    EXPECT_GT(read, 3000); // most of them read
}

TEST(WallPolygonAnswerReader, RefusesBrokenAnswersAsTheJsonReaderDid) {
    AnswerMaker maker(777);
    // Each of these 21 bytes replaces every position of each answer in turn.
    const char bytes[] = {'"', '{', '}', '[', ']',  ',', ':', 'x',    'z',    '1',   '-',
                          '+', '.', 'e', ' ', '\\', 'n', 'u', '\x01', '\x7f', '\x80'};
    int read = 0;
    for (int i = 0; i < 8; ++i) {
        const std::string a = maker.Make();
        // At every position the answer is also cut short before it and has that one byte deleted,
        // so every change is tried for both readers.
        for (std::size_t cut = 0; cut < a.size(); ++cut) {
            ExpectSameReading(a.substr(0, cut), &read);
            for (const char b : bytes) {
                std::string changed = a;
                changed[cut] = b;
                ExpectSameReading(changed, &read);
            }
            std::string dropped = a;
            dropped.erase(cut, 1);
            ExpectSameReading(dropped, &read);
        }
    }
}

TEST(WallPolygonAnswerReader, EdgeCasesReadAsTheJsonReaderDid) {
    const std::string pt = "{\"x\":1,\"z\":2}";
    const std::string loop = "[" + pt + "," + pt + "," + pt + "]";
    const auto with = [&](const std::string& member) {
        return "{\"polygons\":[{\"loops\":[" + loop + "],\"outerIndex\":0}]," + member + "}";
    };
    const auto number = [&](const std::string& n) {
        return "{\"polygons\":[{\"loops\":[[{\"x\":" + n + ",\"z\":0},{\"x\":2,\"z\":" + n +
               "}]],\"outerIndex\":0}]}";
    };
    // Nesting around a depth of 100, numbers out of range, cut-off literals, lone and paired
    // surrogates, bad escapes, raw control characters, keys given twice with different types,
    // wrong member types, containers of the wrong shape and number spellings on both sides of
    // JSON's grammar and of double range.
    const std::string answers[] = {
        with("\"a\":" + std::string(99, '[') + std::string(99, ']')),
        with("\"a\":" + std::string(100, '[') + std::string(100, ']')),
        with("\"a\":" + std::string(101, '[') + std::string(101, ']')),
        with("\"a\":" + std::string(200, '{')),
        with("\"a\":1e400"),
        with("\"a\":-1e400"),
        with("\"a\":1e-400"),
        with("\"a\":nul"),
        with("\"a\":tru"),
        with("\"a\":\"\\ud800\\udc00\""),
        with("\"a\":\"\\udc00\""),
        with("\"a\":\"\\ud800x\""),
        with("\"a\":\"\\ud800\\u0041\""),
        with("\"a\":\"\\u12G4\""),
        with("\"a\":\"tab\tinside\""),
        with("\"a\":\"\\q\""),
        "  \n" + with("\"a\":0") + "garbage",
        "{\"polygons\":[],\"polygons\":5}",
        "{\"polygons\":5,\"polygons\":[]}",
        "{\"polygons\":[{\"loops\":5,\"loops\":[" + loop + "],\"outerIndex\":0}]}",
        "{\"polygons\":[{\"loops\":[" + loop + "],\"outerIndex\":\"0\",\"outerIndex\":0}]}",
        "{\"polygons\":[{\"loops\":[[{\"x\":\"1\",\"z\":2,\"x\":1}]],\"outerIndex\":0}]}",
        "{\"polygons\":[{\"loops\":[[{\"x\":1,\"z\":2,\"x\":true}]],\"outerIndex\":0}]}",
        "{\"polygons\":[{\"loops\":[[{\"x\":1}]],\"outerIndex\":0}]}",
        "{\"polygons\":[{\"loops\":[]}]}",
        "{\"polygons\":[[]]}",
        "{\"polygons\":[{\"loops\":[5],\"outerIndex\":0}]}",
        "{\"polygons\":[{\"loops\":[[5]],\"outerIndex\":0}]}",
        "{\"pol\\u0079gons\":[]}",
        "[{\"polygons\":[]}]",
        "\"{\\\"polygons\\\":[]}\"",
        "{\"polygons\":[]",
        "{\"polygons\" []}",
        "{\"polygons\":[],}",
        "{,}",
        "{}",
        number("-0"),
        number("+1"),
        number("-"),
        number("01"),
        number("1."),
        number("-.5"),
        number(".5"),
        number("1e"),
        number("1e+"),
        number("1E+2"),
        number("1e5e5"),
        number("1-2"),
        number("0x10"),
        number("2.2250738585072011e-308"),
        number("1.7976931348623157e308"),
        number("1.7976931348623159e308"),
        number("123456789012345678901234567890"),
        number("9007199254740993"),
    };
    int read = 0;
    for (const std::string& a : answers)
        ExpectSameReading(a, &read);
    // At least one edge case must read, so the comparison is not made only between refusals.
    EXPECT_GT(read, 0);
}

} // namespace
