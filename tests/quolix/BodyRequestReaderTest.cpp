// The one-pass reading of a request's body keys against the document reading
// it stands in for.
#include "BodyRequestReader.h"

#include "RandomRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace quolix {
namespace {

// Compares the bytes, so 0 and -0 differ and the two readers must agree to the last bit. memcmp is
// skipped for empty vectors, whose data() need not point at anything.
bool SamePoints(const std::vector<SG_POINT>& a, const std::vector<SG_POINT>& b) {
    if (a.size() != b.size())
        return false;
    return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SG_POINT)) == 0;
}

// What the document readers make of text; false when they fail.
bool ReadThroughDocument(const std::string& text, picojson::value& root, BodyModel& body) {
    // A parse error counts as a refusal, in the same way as a reader throwing.
    if (!picojson::parse(root, text).empty())
        return false;
    try {
        body.vertices = ReadBodyVertices(root);
        // Normals are read only so that their errors refuse the text; the result is dropped.
        ReadBodyNormals(root);
        body.edges = ReadBodyEdges(root);
        body.polygons = ReadBodyPolygons(root);
    } catch (const std::exception&) {
        return false;
    }
    // Removing the four body keys leaves root with only the other keys, and the one pass must
    // leave the same keys in its root.
    picojson::object& keys = root.get<picojson::object>();
    for (const char* key : {"vertices", "normals", "edges", "polygons"})
        keys.erase(key);
    return true;
}

struct ReaderCase {
    const char* name;
    std::string text;
    bool read; // whether the one pass reads it (else the document decides)
};

// Body keys shared by the cases: exponents in both letter cases, a z written with seventeen
// digits, fractional references that truncate, an empty polygon and a polygon of only zeros.
const std::string kBody =
    R"("vertices":[{"x":0,"y":0,"z":3.0000000000000004},{"x":1e-7,"y":-2.5E+1,"z":0.1}],)"
    R"("normals":[{"x":0,"y":0,"z":1}],"edges":[{"vert1":1.9,"vert2":-2.1}],)"
    R"("polygons":[[1,-2,0,3],[],[0,0]])";

// Whatever the one pass reads, the document reads to the same lists and
// other keys.
void ExpectAsTheDocument(const std::string& text) {
    picojson::value fastRoot;
    BodyModel fast;
    if (!ReadBodyRequest(text, fastRoot, fast))
        return;
    picojson::value root;
    BodyModel body;
    // Anything the one pass reads, the document must read as well.
    ASSERT_TRUE(ReadThroughDocument(text, root, body));
    EXPECT_TRUE(SamePoints(body.vertices, fast.vertices));
    ASSERT_EQ(body.edges.size(), fast.edges.size());
    for (size_t i = 0; i < body.edges.size(); ++i) {
        EXPECT_EQ(body.edges[i].vert1, fast.edges[i].vert1);
        EXPECT_EQ(body.edges[i].vert2, fast.edges[i].vert2);
    }
    EXPECT_EQ(body.polygons, fast.polygons);
    // Serialising both roots compares the leftover keys together with their values.
    EXPECT_EQ(root.serialize(), fastRoot.serialize());
}

TEST(BodyRequestReaderTest, ReadsWhatTheDocumentReadsOrLeavesItToTheDocument) {
    // Cases marked false must be declined by the one pass even where the document itself might
    // read them. Repeated or escaped keys, out-of-range numbers, missing or mistyped coordinates,
    // parse errors and a top-level array all go to the document.
    const ReaderCase cases[] = {
        {"plain", "{" + kBody + R"(,"walltype":3,"refline":{"start":{"x":1,"y":2}}})", true},
        {"spaces", " \n{ " + kBody + " ,\t\"internal\" : false , \"list\" : [ 1 , null ] } ", true},
        {"other keys in points",
         R"({"vertices":[{"w":[1,{"a":"b"}],"z":1,"y":2,"x":3}],"normals":[],"edges":[],)"
         R"("polygons":[]})",
         true},
        {"repeated coordinate keeps the last",
         R"({"vertices":[{"x":1,"x":2,"y":0,"z":0}],"normals":[],"edges":[],"polygons":[]})", true},
        {"repeated key inside a value keeps the last", "{" + kBody + R"(,"o":{"a":1,"a":"two"}})",
         true},
        {"text after the object", "{" + kBody + "} trailing", true},
        {"not JSON", "{" + kBody + ",}", false},
        {"missing normals", R"({"vertices":[],"edges":[],"polygons":[]})", false},
        {"repeated body key", "{" + kBody + R"(,"edges":[]})", false},
        {"repeated other key", "{" + kBody + R"(,"a":1,"a":2})", false},
        {"escaped key", "{" + kBody + R"(,"intern\u0061l":true})", false},
        {"coordinate of another type",
         R"({"vertices":[{"x":"1","y":0,"z":0}],"normals":[],"edges":[],"polygons":[]})", false},
        {"missing coordinate",
         R"({"vertices":[{"x":1,"y":0}],"normals":[],"edges":[],"polygons":[]})", false},
        {"number beyond a double", "{" + kBody + R"(,"height":1e999})", false},
        {"long, signed and padded references",
         R"({"vertices":[],"normals":[],"edges":[{"vert1":1234567890,"vert2":-0},)"
         R"({"vert1":007,"vert2":123456789},{"vert1":2.5e0,"vert2":-1e1}],)"
         R"("polygons":[[2147483647,-2147483648,0,-0,00012,9.99]]})",
         true},
        {"edge reference beyond 32 bits",
         R"({"vertices":[],"normals":[],"edges":[{"vert1":2147483648,"vert2":1}],"polygons":[]})",
         false},
        {"reference beyond 32 bits",
         R"({"vertices":[],"normals":[],"edges":[],"polygons":[[3e10]]})", false},
        {"number picojson refuses", "{" + kBody + R"(,"height":1e})", false},
        {"top value no object", "[" + kBody + "]", false},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        picojson::value fastRoot;
        BodyModel fast;
        // ReadBodyRequest fills both the model and a root holding the other keys.
        const bool read = ReadBodyRequest(c.text, fastRoot, fast);
        EXPECT_EQ(c.read, read);
        if (!read)
            continue;
        picojson::value root;
        BodyModel body;
        ASSERT_TRUE(ReadThroughDocument(c.text, root, body));
        EXPECT_TRUE(SamePoints(body.vertices, fast.vertices));
        ASSERT_EQ(body.edges.size(), fast.edges.size());
        for (size_t i = 0; i < body.edges.size(); ++i) {
            EXPECT_EQ(body.edges[i].vert1, fast.edges[i].vert1);
            EXPECT_EQ(body.edges[i].vert2, fast.edges[i].vert2);
        }
        EXPECT_EQ(body.polygons, fast.polygons);
        EXPECT_EQ(root.serialize(), fastRoot.serialize());
    }
}

// Number texts of every form the requests carry and a few they do not:
// short and long decimals, exponents, signs, leading zeros, odd points.
std::vector<std::string> NumberTexts() {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "-0.0",
                                      "0.1",
                                      "00012.50",
                                      "123456789012345",
                                      "-999999999999999",
                                      "1234567890123456",
                                      "9007199254740993",
                                      "0.000000000000001",
                                      "0.0000000000000001",
                                      "0.29999999999999999",
                                      "2.2000000000000002",
                                      "1.3471114790620887e-16",
                                      "123456789012345678901234567890.5",
                                      "1e22",
                                      "1E-5",
                                      "1.",
                                      "-.5",
                                      "1.2.3",
                                      "1-2",
                                      "1e999",
                                      "1e-999"};
    // The fixed seed makes the generated texts the same on every run.
    std::mt19937_64 random(20261213);
    char buffer[64];
    for (int i = 0; i < 400; ++i) {
        // random() % 12 gives 0..11, so the scale is a power of ten from 10^-6 to 10^5.
        const double scale = std::pow(10.0, static_cast<int>(random() % 12) - 6);
        // A multiple of 1e-6 in [-1, 1], times the scale.
        const double v = (static_cast<double>(random() % 2000001) - 1e6) / 1e6 * scale;
        // %g with 1 to 17 significant digits, and %f below with 0 to 17 decimals, give both
        // exponent and plain forms, many of them rounded.
        std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(1 + random() % 17), v);
        texts.emplace_back(buffer);
        std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(random() % 18), v);
        texts.emplace_back(buffer);
    }
    return texts;
}

TEST(BodyRequestReaderTest, NumbersReadAsTheDocumentReadsThem) {
    for (const std::string& number : NumberTexts()) {
        SCOPED_TRACE(number);
        // As a vertex coordinate (its value used) and as a normal's (only read).
        const std::string text = R"({"vertices":[{"x":)" + number +
                                 R"(,"y":1,"z":-2.5}],"normals":[{"x":0,"y":)" + number +
                                 R"(,"z":1}],"edges":[],"polygons":[]})";
        picojson::value fastRoot, root;
        BodyModel fast, body;
        // What the one pass declines, the document decides (and may refuse
        // by raising).
        if (!ReadBodyRequest(text, fastRoot, fast))
            continue;
        ASSERT_TRUE(ReadThroughDocument(text, root, body));
        // Only the vertices are compared, because the normal's copy of the number is read but not
        // kept.
        EXPECT_TRUE(SamePoints(body.vertices, fast.vertices));
    }
}

// Requests of every family, cut short or with one character changed, added
// or taken out: the one pass reads as the document or leaves the text to it.
TEST(BodyRequestReaderTest, CutAndChangedRequestsReadAsTheDocument) {
    using namespace quolix_test;
    // Characters that carry meaning in JSON, plus digits, a space, a backslash and a letter with
    // no meaning in JSON. sizeof - 1 below leaves out the terminator.
    const char kTricky[] = "{}[],:\".-+eE09 \\x";
    std::mt19937_64 random(4217);
    int read = 0;
    // Eight seeds for each of the four request families give 32 texts, and each text is changed 60
    // times.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        for (const RandomRequest& request : {RandomStraightWall(seed), RandomCurvedWall(seed),
                                             RandomSlab(seed), RandomRoof(seed)}) {
            const std::string& text = request.text;
            ExpectAsTheDocument(text);
            for (int i = 0; i < 60; ++i) {
                std::string changed = text;
                // `at` is below text.size(), so each change lands on a real character; resize(at)
                // keeps only the text before it.
                const size_t at = static_cast<size_t>(random() % text.size());
                const char c = kTricky[random() % (sizeof kTricky - 1)];
                // i % 4 cycles through cutting, replacing, inserting and deleting, so each kind of
                // change gets 15 of the 60.
                switch (i % 4) {
                case 0:
                    changed.resize(at);
                    break;
                case 1:
                    changed[at] = c;
                    break;
                case 2:
                    changed.insert(at, 1, c);
                    break;
                default:
                    changed.erase(at, 1);
                    break;
                }
                SCOPED_TRACE(request.name + " changed at " + std::to_string(at));
                ExpectAsTheDocument(changed);
                picojson::value root;
                BodyModel body;
                // Counts the changed texts the one pass still reads, so that the check below can
                // show the comparisons did not all return early.
                read += ReadBodyRequest(changed, root, body) ? 1 : 0;
            }
        }
    }
    // Many changes still leave a request the one pass reads (a digit for a
    // digit, a space); the rest go to the document.
    EXPECT_GT(read, 100);
}

} // namespace
} // namespace quolix
