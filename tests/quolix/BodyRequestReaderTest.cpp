// The one-pass reading of a request's body keys against the document reading
// it stands in for.
#include "BodyRequestReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quolix {
namespace {

bool SamePoints(const std::vector<SG_POINT>& a, const std::vector<SG_POINT>& b) {
    if (a.size() != b.size())
        return false;
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(SG_POINT)) == 0;
}

// What the document readers make of text; false when they fail.
bool ReadThroughDocument(const std::string& text, picojson::value& root, BodyModel& body) {
    if (!picojson::parse(root, text).empty())
        return false;
    try {
        body.vertices = ReadBodyVertices(root);
        ReadBodyNormals(root);
        body.edges = ReadBodyEdges(root);
        body.polygons = ReadBodyPolygons(root);
    } catch (const std::exception&) {
        return false;
    }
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

const std::string kBody =
    R"("vertices":[{"x":0,"y":0,"z":3.0000000000000004},{"x":1e-7,"y":-2.5E+1,"z":0.1}],)"
    R"("normals":[{"x":0,"y":0,"z":1}],"edges":[{"vert1":1.9,"vert2":-2.1}],)"
    R"("polygons":[[1,-2,0,3],[],[0,0]])";

TEST(BodyRequestReaderTest, ReadsWhatTheDocumentReadsOrLeavesItToTheDocument) {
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
        {"reference beyond 32 bits",
         R"({"vertices":[],"normals":[],"edges":[],"polygons":[[3e10]]})", false},
        {"number picojson refuses", "{" + kBody + R"(,"height":1e})", false},
        {"top value no object", "[" + kBody + "]", false},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        picojson::value fastRoot;
        BodyModel fast;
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

} // namespace
} // namespace quolix
