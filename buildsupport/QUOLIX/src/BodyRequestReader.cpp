#include "BodyRequestReader.h"

#include "DecimalQuotient.h"
#include "JsonRead.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace quolix {

namespace {

// Nesting beyond this is left to picojson (whose own limit is 100).
constexpr int kMaxDepth = 64;
// Longer numbers are left to picojson.
constexpr std::size_t kMaxNumberLength = 64;
// Digits an int32 always holds.
constexpr int kMaxSmallDigits = 9;
// Digits a 64-bit integer always holds.
constexpr int kMaxExactDigits = 19;
// Room for a contour's first references (most faces have four).
constexpr std::size_t kContourReserve = 4;
// Powers of ten that are doubles as they stand.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

class Reader {
  public:
    explicit Reader(std::string_view text) : cur_(text.data()), end_(text.data() + text.size()) {}

    bool Request(picojson::value& root, BodyModel& body) {
        SkipSpace();
        picojson::object rest;
        bool vertices = false, normals = false, edges = false, polygons = false;
        const bool ok = Members([&](std::string_view key) {
            bool read = false;
            if (key == "vertices") {
                read = !vertices && Points(&body.vertices);
                vertices = true;
            } else if (key == "normals") {
                read = !normals && Points(nullptr);
                normals = true;
            } else if (key == "edges") {
                read = !edges && Edges(body.edges);
                edges = true;
            } else if (key == "polygons") {
                read = !polygons && Polygons(body.polygons);
                polygons = true;
            } else {
                // A repeated key is left to picojson.
                const auto [at, added] = rest.try_emplace(std::string(key));
                read = added && Value(at->second, 1);
            }
            return read;
        });
        if (!ok || !vertices || !normals || !edges || !polygons)
            return false;
        // Like picojson, whatever follows the top value is not read.
        root = picojson::value(std::move(rest));
        return true;
    }

  private:
    void SkipSpace() {
        while (cur_ != end_ && (*cur_ == ' ' || *cur_ == '\t' || *cur_ == '\n' || *cur_ == '\r'))
            ++cur_;
    }

    bool Take(char c) {
        if (cur_ == end_ || *cur_ != c)
            return false;
        ++cur_;
        return true;
    }

    bool Word(std::string_view word) {
        const std::size_t n = word.size();
        if (static_cast<std::size_t>(end_ - cur_) < n || std::memcmp(cur_, word.data(), n) != 0)
            return false;
        cur_ += n;
        return true;
    }

    // After the opening quote; escapes are left to picojson.
    bool String(std::string_view& out) {
        const char* start = cur_;
        while (cur_ != end_) {
            const unsigned char c = static_cast<unsigned char>(*cur_);
            if (c == '"') {
                out = std::string_view(start, static_cast<std::size_t>(cur_ - start));
                ++cur_;
                return true;
            }
            if (c < ' ' || c == '\\')
                return false;
            ++cur_;
        }
        return false;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // A character picojson takes into a number's text.
    static bool IsNumberChar(char c) {
        return IsDigit(c) || c == '+' || c == '-' || c == 'e' || c == 'E' || c == '.';
    }

    // Whether the eight characters at p are all digits; their value if so.
    static bool EightDigits(const char* p, std::uint32_t& value) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        // Each byte 0x30..0x39: high nibble 3, and adding 6 keeps it 3.
        if (((v & 0xF0F0F0F0F0F0F0F0ull) |
             (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) != 0x3333333333333333ull)
            return false;
        // Bytes in memory order, first digit lowest: pairs, then fours, then
        // the eight.
        v -= 0x3030303030303030ull;
        v = v * 10 + (v >> 8);
        v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
             (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
            32;
        value = static_cast<std::uint32_t>(v);
        return true;
    }

    // Digits from cur_ on, appended to digits (exact while there are at most
    // kMaxExactDigits in all).
    int Digits(std::uint64_t& digits) {
        const char* p = cur_;
        std::uint64_t d = digits;
        std::uint32_t eight = 0;
        while (end_ - p >= 8 && EightDigits(p, eight)) {
            d = d * 100000000 + eight;
            p += 8;
        }
        for (; p != end_ && IsDigit(*p); ++p)
            d = d * 10 + static_cast<std::uint64_t>(*p - '0');
        const int count = static_cast<int>(p - cur_);
        cur_ = p;
        digits = d;
        return count;
    }

    // The characters picojson takes for a number, read as strtod reads them;
    // when the value is not needed, only whether it reads. A number written
    // as -?digits(.digits)? is read in the same pass as its text: up to 15
    // digits as the quotient of two doubles, up to 19 by DecimalQuotient,
    // both rounding as strtod does.
    bool Number(double& out, bool needed = true) {
        if (cur_ == end_ || !(IsDigit(*cur_) || *cur_ == '-'))
            return false;
        const char* start = cur_;
        const bool negative = *cur_ == '-';
        if (negative)
            ++cur_;
        std::uint64_t digits = 0;
        const int whole = Digits(digits);
        int fraction = -1;
        if (whole > 0 && cur_ != end_ && *cur_ == '.') {
            ++cur_;
            fraction = Digits(digits);
        }
        if (whole == 0 || fraction == 0 || (cur_ != end_ && IsNumberChar(*cur_)))
            return OtherNumber(start, out);
        if (static_cast<std::size_t>(cur_ - start) > kMaxNumberLength)
            return false;
        // Plain and at most 64 characters: strtod reads it to a finite double.
        if (!needed)
            return true;
        const int count = whole + (fraction > 0 ? fraction : 0);
        const int scale = fraction > 0 ? fraction : 0;
        if (count <= 15) {
            double v = static_cast<double>(digits);
            if (scale > 0)
                v /= kExactPowersOfTen[scale];
            out = negative ? -v : v;
            return true;
        }
        if (count <= kMaxExactDigits) {
            if (const std::optional<double> v = DecimalQuotient(digits, scale)) {
                out = negative ? -*v : *v;
                return true;
            }
        }
        return ConvertNumber(start, out);
    }

    // A number with an exponent, odd points or signs: the whole text picojson
    // would take, then converted.
    bool OtherNumber(const char* start, double& out) {
        while (cur_ != end_ && IsNumberChar(*cur_))
            ++cur_;
        if (static_cast<std::size_t>(cur_ - start) > kMaxNumberLength)
            return false;
        return ConvertNumber(start, out);
    }

    // The text from start to cur_ as strtod reads it; false unless it reads
    // the whole text to a finite double.
    bool ConvertNumber(const char* start, double& out) {
        const std::from_chars_result fast = std::from_chars(start, cur_, out);
        if (fast.ec != std::errc() || fast.ptr != cur_) {
            const std::size_t length = static_cast<std::size_t>(cur_ - start);
            char buffer[kMaxNumberLength + 1];
            std::memcpy(buffer, start, length);
            buffer[length] = '\0';
            char* stop = nullptr;
            out = std::strtod(buffer, &stop);
            if (stop != buffer + length)
                return false;
        }
        // picojson refuses what is no finite double.
        return std::isfinite(out);
    }

    // A whole number written plainly with at most nine digits, read straight
    // to its value (which reading it as a double and truncating gives too).
    // Otherwise false, with nothing read.
    bool SmallInteger(int32_t& out) {
        const char* p = cur_;
        const bool negative = p != end_ && *p == '-';
        if (negative)
            ++p;
        const char* first = p;
        int32_t v = 0;
        for (; p != end_ && IsDigit(*p) && p - first < kMaxSmallDigits; ++p)
            v = v * 10 + (*p - '0');
        if (p == first || (p != end_ && IsNumberChar(*p)))
            return false;
        cur_ = p;
        out = negative ? -v : v;
        return true;
    }

    bool Reference(int32_t& out) {
        if (SmallInteger(out))
            return true;
        double v = 0.0;
        if (!Number(v))
            return false;
        const std::optional<int32_t> k = TryTruncateToInt32(v);
        if (!k)
            return false;
        out = *k;
        return true;
    }

    // An array whose items item reads; empty arrays included.
    template <class Item> bool List(Item&& item) {
        if (!Take('['))
            return false;
        SkipSpace();
        if (Take(']'))
            return true;
        do {
            SkipSpace();
            if (!item())
                return false;
            SkipSpace();
        } while (Take(','));
        return Take(']');
    }

    // An object whose members member reads (key, then the value after the
    // colon); other members are read and dropped.
    template <class Member> bool Members(Member&& member) {
        if (!Take('{'))
            return false;
        SkipSpace();
        if (Take('}'))
            return true;
        do {
            SkipSpace();
            std::string_view key;
            if (!Take('"') || !String(key))
                return false;
            SkipSpace();
            if (!Take(':'))
                return false;
            SkipSpace();
            if (!member(key))
                return false;
            SkipSpace();
        } while (Take(','));
        return Take('}');
    }

    bool Skip(int depth) {
        picojson::value ignored;
        return Value(ignored, depth);
    }

    // An object written as the requests write it, its keys in order and no
    // space, such as {"x":0,"y":1,"z":2}: its numbers into values (read only
    // unless needed). Otherwise false, with nothing read.
    template <std::size_t N>
    bool CompactObject(const std::string_view (&openers)[N], double (&values)[N],
                       bool needed = true) {
        const char* start = cur_;
        for (std::size_t i = 0; i < N; ++i) {
            if (!Word(openers[i]) || !Number(values[i], needed)) {
                cur_ = start;
                return false;
            }
        }
        if (Take('}'))
            return true;
        cur_ = start;
        return false;
    }

    // {"x", "y", "z"} objects; into points unless none.
    bool Points(std::vector<SG_POINT>* points) {
        static constexpr std::string_view kOpeners[3] = {R"({"x":)", R"(,"y":)", R"(,"z":)"};
        return List([&] {
            double c[3] = {0.0, 0.0, 0.0};
            if (CompactObject(kOpeners, c, points != nullptr)) {
                if (points)
                    points->push_back({c[0], c[1], c[2]});
                return true;
            }
            bool seen[3] = {false, false, false};
            const bool ok = Members([&](std::string_view key) {
                const int axis = key == "x" ? 0 : key == "y" ? 1 : key == "z" ? 2 : -1;
                if (axis < 0)
                    return Skip(3);
                seen[axis] = true;
                return Number(c[axis], points != nullptr);
            });
            if (!ok || !seen[0] || !seen[1] || !seen[2])
                return false;
            if (points)
                points->push_back({c[0], c[1], c[2]});
            return true;
        });
    }

    bool Edges(std::vector<BodyEdge>& edges) {
        static constexpr std::string_view kOpeners[2] = {R"({"vert1":)", R"(,"vert2":)"};
        return List([&] {
            const char* start = cur_;
            BodyEdge edge;
            if (Word(kOpeners[0]) && SmallInteger(edge.vert1) && Word(kOpeners[1]) &&
                SmallInteger(edge.vert2) && Take('}')) {
                edges.push_back(edge);
                return true;
            }
            cur_ = start;
            double v[2] = {0.0, 0.0};
            if (!CompactObject(kOpeners, v)) {
                // Every value is read, as picojson reads the last of a repeated key.
                bool seen[2] = {false, false};
                const bool ok = Members([&](std::string_view key) {
                    const int end = key == "vert1" ? 0 : key == "vert2" ? 1 : -1;
                    if (end < 0)
                        return Skip(3);
                    seen[end] = true;
                    return Number(v[end]);
                });
                if (!ok || !seen[0] || !seen[1])
                    return false;
            }
            const std::optional<int32_t> a = TryTruncateToInt32(v[0]);
            const std::optional<int32_t> b = TryTruncateToInt32(v[1]);
            if (!a || !b)
                return false;
            edges.push_back({*a, *b});
            return true;
        });
    }

    bool Polygons(std::vector<BodyPolygon>& polygons) {
        return List([&] {
            BodyPolygon polygon(1);
            polygon.back().reserve(kContourReserve);
            const bool ok = List([&] {
                int32_t k = 0;
                if (!Reference(k))
                    return false;
                if (k == 0) {
                    polygon.emplace_back();
                    polygon.back().reserve(kContourReserve);
                } else {
                    polygon.back().push_back(k);
                }
                return true;
            });
            if (ok)
                polygons.push_back(std::move(polygon));
            return ok;
        });
    }

    bool Value(picojson::value& out, int depth) {
        if (cur_ == end_ || depth > kMaxDepth)
            return false;
        switch (*cur_) {
        case 'n':
            out = picojson::value();
            return Word("null");
        case 't':
            out = picojson::value(true);
            return Word("true");
        case 'f':
            out = picojson::value(false);
            return Word("false");
        case '"': {
            ++cur_;
            std::string_view s;
            if (!String(s))
                return false;
            out = picojson::value(std::string(s));
            return true;
        }
        case '[': {
            picojson::array items;
            const bool ok = List([&] {
                items.emplace_back();
                return Value(items.back(), depth + 1);
            });
            out = picojson::value(std::move(items));
            return ok;
        }
        case '{': {
            picojson::object members;
            const bool ok = Members([&](std::string_view key) {
                // A repeated key keeps its last value, as in picojson.
                return Value(members[std::string(key)], depth + 1);
            });
            out = picojson::value(std::move(members));
            return ok;
        }
        default: {
            double v = 0.0;
            if (!Number(v))
                return false;
            out = picojson::value(v);
            return true;
        }
        }
    }

    const char* cur_;
    const char* end_;
};

} // namespace

bool ReadBodyRequest(std::string_view text, picojson::value& root, BodyModel& body) {
    BodyModel read;
    picojson::value rest;
    if (!Reader(text).Request(rest, read))
        return false;
    root = std::move(rest);
    body = std::move(read);
    return true;
}

} // namespace quolix
