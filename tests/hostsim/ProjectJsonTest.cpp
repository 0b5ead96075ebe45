/*
 * Tests that reading a project file and writing it back keep every element, parameter and GUID,
 * and that bad files are refused with a message naming the file, the element and the field.
 * ParseProjectJson fills the fixture host's project from text, and WriteProjectJson writes that
 * project out again, so each round trip here parses, writes, then parses the written text.
 * Alongside these, the pretty JSON writer (AppendPrettyJson, AppendParamJson) is checked byte for
 * byte against picojson's serialize(true). Parameter lists are also checked for sharing records,
 * through Shares, with the part's defaults and with each other.
 */
#include "hostsim/ProjectJson.h"
#include "FakePluginFixture.h"
#include "ParamJson.h"
#include "project/JsonPretty.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <picojson.h>
#include <random>
#include <string>
#include <vector>

using hostsim::FindParam;

namespace {

// Two layers, one of them hidden, and two stories; one part element, r1, gives two of its
// parameters; one wall sits on the hidden layer. The selection names r1 by its label, and the
// library is given by its bare file name.
const char* Project = R"({
  "layers": [{"index": 1, "name": "Rebars"}, {"index": 2, "name": "Off", "hidden": true}],
  "stories": [{"index": 0, "name": "Ground", "level": 0}, {"index": 1, "name": "First", "level": 3}],
  "libraries": ["Morvex_Reinforcement.lcf"],
  "elements": [
    {"label": "r1", "part": "rf_rebar", "layer": 1, "story": 0, "pos": [1, 2],
     "params": {"strIronID": "A1", "ironData": [[12, 4, 3.0]]}},
    {"label": "w1", "type": "wall", "layer": 2, "story": 1, "begin": [0, 0], "end": [4, 0]}
  ],
  "selection": ["r1"],
  "suspendGroups": true
})";

} // namespace

// After the first read, checks a few fields. It then writes the project, reads that text back and
// writes again; the second write must equal the first, so one pass through the writer is stable.
TEST_F(FakePluginTest, ProjectFileRoundTrips) {
    std::string error;
    ASSERT_TRUE(hostsim::ParseProjectJson(Project, host, host.PluginFolder(), &error)) << error;
    const hostsim::Project& p = host.project();
    ASSERT_EQ(p.elements.size(), 2u);
    // The library given by file name is held as the host's default library path, not as the text
    // the file gave.
    EXPECT_EQ(p.libraryList, std::vector<std::string>{host.DefaultLibraryPath()});
    EXPECT_TRUE(p.FindLayer(2)->hidden);
    EXPECT_TRUE(p.suspendGroups);
    ASSERT_EQ(p.selection.size(), 1u);
    const hostsim::Element& r1 = p.elements[0];
    EXPECT_EQ(FindParam(r1.params, "strIronID")->TextUtf8(), "A1");
    // The file gives no strIronQuality, so its value comes from the part's defaults.
    EXPECT_EQ(FindParam(r1.params, "strIronQuality")->TextUtf8(), "B500B"); // default kept
    EXPECT_EQ(r1.object.pos.y, 2.0);
    EXPECT_EQ(p.elements[1].type, API_WallID);

    const std::string written = hostsim::WriteProjectJson(p);
    // The copy is taken because the second parse replaces the elements of host.project().
    const hostsim::ElementList before = p.elements;
    ASSERT_TRUE(hostsim::ParseProjectJson(written, host, host.PluginFolder(), &error)) << error;
    ASSERT_EQ(host.project().elements.size(), 2u);
    // The written file carries the GUID the first read made, so the second read keeps it rather
    // than making a new one.
    EXPECT_TRUE(host.project().elements[0].guid == before[0].guid);
    EXPECT_TRUE(host.project().elements[0].params == before[0].params);
    EXPECT_EQ(hostsim::WriteProjectJson(host.project()), written);
}

// Each text is bad in its own way: a top-level array, an unknown part or element type, a layer the
// project lacks, a layer beyond range, a story of 1e10, a repeated label, a selection of an
// unknown label, and a library file that does not exist.
TEST_F(FakePluginTest, ProjectFileErrorsAreReported) {
    const std::vector<std::string> bad = {
        "[]",
        R"({"elements": [{"label": "x", "part": "rf_nothing"}]})",
        R"({"elements": [{"label": "x", "type": "blob"}]})",
        R"({"elements": [{"label": "x", "part": "rf_rebar", "layer": 9}]})",
        R"({"elements": [{"label": "x", "part": "rf_rebar", "layer": 65537}]})",
        R"({"elements": [{"label": "x", "part": "rf_rebar", "story": 1e10}]})",
        R"({"elements": [{"label": "x", "part": "rf_rebar"}, {"label": "x", "part": "rf_rebar"}]})",
        R"({"selection": ["nobody"]})",
        R"({"libraries": ["missing.lcf"]})",
    };
    for (const auto& text : bad) {
        std::string error;
        // Only the refusal and a non-empty message are checked here; the wording is checked in
        // BadProjectFilesNameTheirPlace.
        EXPECT_FALSE(hostsim::ParseProjectJson(text, host, host.PluginFolder(), &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// The runner loads its project after the plug-in: misuse noted while the
// plug-in loaded must still fail the run.
TEST_F(FakePluginTest, LoadingAProjectKeepsTheMisuseNotedSoFar) {
    char wrong = 0;
    HostElementRecord rec{};
    // The address of a plain char is passed where the other calls pass host.Token(); the host
    // refuses it and notes one misuse, which is the count the load below must keep.
    EXPECT_NE(host.Table().GetElement(&wrong, &rec), NoError);
    ASSERT_EQ(host.journal().misuse.size(), 1u);
    std::string error;
    ASSERT_TRUE(host.LoadProject(std::string(HOSTSIM_EXAMPLES_DIR) + "/project.json", &error))
        << error;
    EXPECT_FALSE(host.project().elements.empty());
    // Still one: LoadProject replaced the project but did not clear the journal.
    EXPECT_EQ(host.journal().misuse.size(), 1u);
}

// Every bad input is refused with a message that names the file, the element
// and the field, and none of them throws.
TEST_F(FakePluginTest, BadProjectFilesNameTheirPlace) {
    // Each case is a file text and a piece of the message expected somewhere in the error.
    struct Case {
        const char* text;
        const char* message;
    };
    // An element is named by its label, or by its place counting from 1 (element #1) when it has
    // none. 1e999 reads as a number beyond the double range, and the layer and database id are
    // each checked against their own range.
    const Case cases[] = {
        {R"({"elements": [{"label": "x", "part": "rf_rebar", "layer": 1e999}]})",
         R"(file.json: element "x": field "layer" must be a whole number, not a number beyond the double range)"},
        {R"({"elements": [{"part": "rf_rebar", "pos": [0, -1e999]}]})",
         R"(element #1: field "pos" coordinates must be numbers, not a number beyond the double range)"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar", "layer": 65537}]})",
         R"(element "x": field "layer" 65537 is out of range (1 to 32767))"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar", "layer": 9}]})",
         R"(element "x": field "layer" names no layer of the project (9))"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar", "layer": 1.5}]})",
         R"(element "x": field "layer" must be a whole number, not 1.5)"},
        {R"({"databases": [{"id": 3000000000}]})",
         R"(database #1: field "id" 3000000000 is out of range (-2147483648 to 2147483647))"},
        {R"({"elements": [{"label": "w", "type": "wall", "begin": [0, 0], "end": [1, 0], "thickness": "thick"}]})",
         R"(element "w": field "thickness" must be a number, not a text)"},
        {R"({"elements": [{"label": "w", "type": "wall", "begin": [0, 0], "end": [1, 0], "refLine": 6}]})",
         R"(element "w": field "refLine" 6 is out of range (0 to 5))"},
        {R"({"elements": [{"label": "w", "type": "wall", "begin": [0, 0], "end": [1, 0], "structure": "composite", "composite": 4}]})",
         R"(element "w": field "composite" names no composite (4))"},
        {R"({"elements": [{"label": "s", "type": "slab", "polygon": [[[0, 0], [1, 0]]]}]})",
         R"(element "s": field "polygon" contour 1 must be an array of at least 3 vertices)"},
        {R"({"elements": [{"label": "s", "type": "slab"}]})", R"(element "s": needs a "polygon")"},
        {R"({"elements": [{"label": "r", "type": "roof", "class": "multi", "polygon": [[[0, 0], [1, 0], [1, 1]]]}]})",
         R"(element "r": field "planes" must list the planes of a multi-plane roof)"},
        {R"({"elements": [{"label": "w", "type": "wall", "begin": [0, 0], "end": [1, 0]},
                          {"label": "k", "type": "skylight", "roof": "w", "polygon": [[[0, 0], [1, 0], [1, 1]]]}]})",
         R"(skylight k field "roof" names a wall, not a roof)"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar", "params": {"noSuchParam": 1}}]})",
         R"(element "x": field "params" names "noSuchParam", which part rf_rebar does not have)"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar", "params": {"strIronID": 5}}]})",
         R"(element "x": field "params" "strIronID" must be a text, not a number)"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar", "params": {"ironType": "A"}}]})",
         R"(element "x": field "params" "ironType" must be an array of numbers, not a text)"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar", "params": {"ironType": [[1, 2, 3]]}}]})",
         R"(element "x": field "params" "ironType" must have 4 columns, not 3)"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar", "params": {"dummy": 1e999}}]})",
         R"(element "x": field "params" dummy: a number beyond the double range)"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar"}], "userData": [{"element": "x", "hex": "0g"}]})",
         R"(user data #1: field "hex" holds a character that is no hex digit at 1)"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar"}], "userData": [{"element": "x", "base64": "AQ="}]})",
         R"(user data #1: field "base64" must be base64 in groups of four characters)"},
        {R"({"links": [{"from": "nobody", "to": []}]})",
         R"(link #1 field "from" names an unknown element "nobody")"},
        {R"({"layers": [{"index": 1e999}]})",
         R"(layer #1: field "index" must be a whole number, not a number beyond the double range)"},
        {R"({"layers": [{"index": 1}, {"index": 1}]})", R"(layer #2: index 1 used twice)"},
        {R"({"elements": [{"label": "a", "part": "rf_rebar"}, {"label": "b", "part": "rf_rebar"},
                          {"label": "a", "part": "rf_rebar"}]})",
         R"(element label "a" used twice)"},
        {R"({"elements": [{"guid": "{5E1D0001-4853-4000-8001-484F5354534D}", "part": "rf_rebar"},
                          {"label": "b", "part": "rf_rebar"},
                          {"label": "c", "guid": "{5E1D0001-4853-4000-8001-484F5354534D}", "part": "rf_rebar"}]})",
         R"(element c: guid {5E1D0001-4853-4000-8001-484F5354534D} used twice)"},
        // The earliest element that repeats a label or GUID is told; when it
        // repeats both, the one that came first.
        {R"({"elements": [{"label": "z", "part": "rf_rebar"}, {"label": "b", "part": "rf_rebar"},
                          {"label": "b", "part": "rf_rebar"}, {"label": "z", "part": "rf_rebar"}]})",
         R"(element label "b" used twice)"},
        {R"({"elements": [{"label": "a", "guid": "{5E1D0001-4853-4000-8001-484F5354534D}", "part": "rf_rebar"},
                          {"label": "b", "part": "rf_rebar"},
                          {"label": "b", "guid": "{5E1D0001-4853-4000-8001-484F5354534D}", "part": "rf_rebar"}]})",
         R"(element b: guid {5E1D0001-4853-4000-8001-484F5354534D} used twice)"},
        {R"({"elements": [{"label": "a", "part": "rf_rebar"},
                          {"label": "b", "guid": "{5E1D0001-4853-4000-8001-484F5354534D}", "part": "rf_rebar"},
                          {"label": "a", "guid": "{5E1D0001-4853-4000-8001-484F5354534D}", "part": "rf_rebar"}]})",
         R"(element label "a" used twice)"},
        {R"({"elements": [{"label": "a", "part": "rf_rebar"}],
             "databases": [{"id": 2, "elements": [{"label": "a", "part": "rf_rebar"}]}]})",
         R"(element label "a" used twice)"},
        {R"({"modelOffset": [1e999, 0]})",
         R"(the top level: field "modelOffset" coordinates must be numbers, not a number beyond the double range)"},
        {R"({"elements": [1e999]})",
         R"(element #1 must be an object, not a number beyond the double range)"},
        {R"({"elements": [{"label": "x", "part": "rf_rebar"},)",
         R"(file.json: syntax error at line 1)"},
    };
    // Every case is read under the file name "file.json", which must begin the message.
    for (const auto& c : cases) {
        std::string error;
        bool ok = true;
        // ok starts true, so if the parser throws, both EXPECT_NO_THROW and the EXPECT_FALSE below
        // fail for this case.
        EXPECT_NO_THROW(
            ok = hostsim::ParseProjectJson(c.text, host, host.PluginFolder(), &error, "file.json"))
            << c.text;
        EXPECT_FALSE(ok) << c.text;
        // A substring match, so the message may carry more text around the wanted part.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.text << "\n  message: " << error << "\n  wanted:  " << c.message;
        // rfind from position 0 returns 0 only when the error starts with "file.json: ".
        EXPECT_EQ(error.rfind("file.json: ", 0), 0u) << error;
    }
}

namespace {

// picojson's own pretty form, without its closing line end.
std::string PicojsonPretty(const picojson::value& v) {
    // serialize(true) ends its text with a line end, which AppendPrettyJson does not write.
    std::string text = v.serialize(true);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// A model.json is picojson's pretty form of the document it holds.
void ExpectPicojsonBytes(const std::string& written) {
    picojson::value v;
    // Parsing the written text and serializing it again gives picojson's own pretty bytes.
    // Equality means the writer chose the same spacing, key order and number forms.
    const std::string error = picojson::parse(v, written);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(v.serialize(true), written);
}

} // namespace

TEST(JsonPrettyTest, WritesThePicojsonBytes) {
    // Signed zero, whole numbers on both sides of 2^53, the smallest subnormal and the largest
    // double, empty and nested containers, every JSON escape, a control character, and characters
    // outside ASCII.
    const char* cases[] = {
        "0",
        "-0",
        "1",
        "-1",
        "3.0",
        "0.1",
        "-2.5e-7",
        "1e300",
        "-1e-300",
        "123456789012345.6",
        "9007199254740991",
        "9007199254740992",
        "-9007199254740993",
        "4.9406564584124654e-324",
        "1.7976931348623157e308",
        "[]",
        "{}",
        "[[]]",
        "[{}, [], 1]",
        "true",
        "false",
        "null",
        R"("")",
        R"("a/b\"c\\d\b\f\n\r\t\u0001\u001f\u007f é 中")",
        R"({"b": [1, [2, {"c": [3.25, "x"]}], {}], "a": {"z": null, "y": [true]}})",
    };
    // Deeper than the indentation kept at hand.
    const std::string deep = std::string(40, '[') + "1" + std::string(40, ']');
    // The 40-deep array makes the writer indent past any depth it has ready.
    std::vector<std::string> texts(std::begin(cases), std::end(cases));
    texts.push_back(deep);
    for (const std::string& c : texts) {
        picojson::value v;
        const std::string error = picojson::parse(v, c);
        ASSERT_TRUE(error.empty()) << c << ": " << error;
        std::string text;
        // Depth 0 is the top level, so the text must equal picojson's whole pretty document.
        hostsim::AppendPrettyJson(v, 0, &text);
        EXPECT_EQ(text, PicojsonPretty(v)) << c;
    }
}

// Nested, the value's lines are indented as in picojson's whole document.
TEST(JsonPrettyTest, NestedValuesAreIndentedByTheirDepth) {
    picojson::value v;
    ASSERT_TRUE(picojson::parse(v, R"({"k": [{"a": [1, 2]}, "t"]})").empty());
    std::string inner;
    // At depth 1 the array's inner lines carry one level more and its closing bracket sits at one
    // level. It then splices exactly after "k": in the whole document.
    hostsim::AppendPrettyJson(v.get("k"), 1, &inner);
    const std::string whole = PicojsonPretty(v);
    EXPECT_EQ(whole, "{\n  \"k\": " + inner + "\n}");
}

// Three projects are checked: the shipped example, 300 generated pieces, and objects that give or
// leave out each optional field.
TEST_F(FakePluginTest, ModelJsonIsPicojsonsPrettyForm) {
    std::string error;
    ASSERT_TRUE(host.LoadProject(std::string(HOSTSIM_EXAMPLES_DIR) + "/project.json", &error))
        << error;
    ExpectPicojsonBytes(hostsim::WriteProjectJson(host.project()));

    // A generated project of pieces with fractions, negative and large numbers.
    std::string text = R"({"libraries": ["Morvex_Reinforcement.lcf"], "elements": [)";
    for (int i = 0; i < 300; ++i) {
        // Signs alternate, and every fifth piece is pushed past 1e9: for i = 5 that gives -(5 *
        // 0.37 + 1e9) = -1000000001.85, and for i = 0 it gives 0.
        const double x = (i % 2 ? -1.0 : 1.0) * (i * 0.37 + (i % 5 == 0 ? 1e9 : 0.0));
        // std::to_string writes six decimals, so the file's numbers come as text like 0.370000.
        // The bar id holds a JSON \t escape, so each id has a tab in it.
        text += std::string(i ? "," : "") + R"({"label": "p)" + std::to_string(i) +
                R"(", "part": "rf_rebar", "pos": [)" + std::to_string(x) + ", " +
                std::to_string(i / 7.0) + R"(], "angle": )" + std::to_string(i * 0.01) +
                R"(, "params": {"strIronID": "A/)" + std::to_string(i % 9) +
                R"(\t", "ironData": [[)" + std::to_string(8 + i % 20) + ", " +
                std::to_string(1 + i / 20) + ", " + std::to_string(i * 0.013) + "]]}}";
    }
    text += "]}";
    ASSERT_TRUE(hostsim::ParseProjectJson(text, host, host.PluginFolder(), &error)) << error;
    ExpectPicojsonBytes(hostsim::WriteProjectJson(host.project()));

    // Objects with and without each field of their own.
    const std::string objects = R"({"libraries": ["Morvex_Reinforcement.lcf"], "elements": [
        {"part": "rf_rebar"},
        {"label": "all", "part": "rf_rebar", "pos": [-1.5, 2e-9], "level": 0.25, "angle": -3.5,
         "a": 0.7, "b": 1e12, "reflected": true, "info": "I/1 \"é\"", "layer": 1, "story": 0,
         "group": "{5E1D0099-4853-4000-8001-484F5354534D}",
         "box": [-1, -2, -0.5, 1, 2.25, 3e-3], "params": {"strIronID": "", "ironData": []}},
        {"label": "box", "part": "rf_rebar", "box": [0, 0, 0, 1, 1, 1]},
        {"label": "unknown-part", "part": "rf_rebar", "reflected": false, "info": "x"}]})";
    ASSERT_TRUE(hostsim::ParseProjectJson(objects, host, host.PluginFolder(), &error)) << error;
    // The model is taken before writing so the reread can be compared as a whole, not only as
    // bytes.
    const hostsim::Model read = host.project().model();
    const std::string written = hostsim::WriteProjectJson(host.project());
    ExpectPicojsonBytes(written);
    // Read back, every field is as it was.
    ASSERT_TRUE(hostsim::ParseProjectJson(written, host, host.PluginFolder(), &error)) << error;
    // Equality covers the fields of the objects, among them those one element gives and another
    // leaves out.
    EXPECT_TRUE(host.project().model() == read);
}

// Each kind of parameter, rows without columns and arrays shorter than their
// rows and columns say, as ParamToJson's pretty form.
TEST(JsonPrettyTest, ParametersWriteThePicojsonBytes) {
    using hostsim::Param;
    Param shortRows = Param::Numbers("short", 2, 3, {1.5, -0.0});
    Param noColumns = Param::Numbers("empty", 2, 0, {});
    Param shortTexts = Param::Texts("names", 1, 2, {"a\"b", "c"});
    // The arrays are cut after construction, so they hold less than rows times columns: 2 numbers
    // of 6 and 1 text of 2.
    shortRows.numbers.resize(2);
    shortTexts.texts.resize(1);
    const Param cases[] = {
        Param::Number("n", 0.1),
        Param::Number("i", 42, APIParT_Integer),
        Param::Text("t", "é/\n"),
        Param::Numbers("rows", 2, 2, {1, 2.25, -3e-9, 4}),
        Param::Numbers("none", 0, 4, {}),
        Param::Texts("texts", 2, 1, {"x", ""}),
        shortRows,
        noColumns,
        shortTexts,
    };
    // Each parameter is written at depth 0 and 3. The direct writer must match ParamToJson
    // followed by AppendPrettyJson at the same depth.
    for (const Param& p : cases)
        for (int depth : {0, 3}) {
            std::string direct, viaValue;
            hostsim::AppendParamJson(p, depth, &direct);
            hostsim::AppendPrettyJson(hostsim::ParamToJson(p), depth, &viaValue);
            EXPECT_EQ(direct, viaValue) << p.name << " at depth " << depth;
        }
}

// Numbers of every size, whole and not, near 2^53 and of random bits,
// against picojson's writer; fixed seeds.
TEST(JsonPrettyTest, RandomNumbersWriteThePicojsonBytes) {
    // A fixed seed, so every run draws the same 20000 numbers.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        double d = 0;
        // k lies in -1000 to 1000.
        const int64_t k = static_cast<int64_t>(random() % 2001) - 1000;
        switch (i % 5) {
        case 0:
            d = static_cast<double>(k); // small whole numbers, 0 to 9 among them
            break;
        case 1:
            // k % 4 lies in -3 to 3, so the sums fall around 2^53, where not every whole number
            // has a double. For example, 2^53 + 1 rounds to 2^53 and 2^53 + 3 rounds to 2^53 + 4.
            d = 9007199254740992.0 + static_cast<double>(k % 4); // about 2^53
            break;
        case 2:
            d = static_cast<double>(k) / 8; // halves, quarters, eighths
            break;
        case 3:
            // Whole numbers up to 1e17 - 1, past 2^53, with the sign set by the parity of i.
            d = (i % 2 ? -1.0 : 1.0) * static_cast<double>(random() % 100000000000000000ULL);
            break;
        default: {
            // Random bits taken as a double may be an infinity or NaN, which JSON cannot write;
            // those become -0 instead.
            const uint64_t bits = random();
            std::memcpy(&d, &bits, sizeof d);
            if (!std::isfinite(d))
                d = -0.0;
        }
        }
        std::string written;
        hostsim::AppendPrettyJson(picojson::value(d), 0, &written);
        ASSERT_EQ(written, PicojsonPretty(picojson::value(d))) << i;
    }
}

// Texts of every kind of character (escaped, controls, the byte 0x7f, wide
// characters and lone surrogates) written straight into the text, against
// picojson's writer of their UTF-8 form; fixed seeds.
TEST(JsonPrettyTest, RandomTextsWriteThePicojsonBytes) {
    // 0xd83d followed by 0xde00 forms a surrogate pair, while 0xdc00, or a half drawn alone, stays
    // a lone surrogate; random order makes both happen.
    const char16_t units[] = {u'a',  u'Z',   u'0',   u' ',   u'"',   u'\\', u'/', u'\b',
                              u'\f', u'\n',  u'\r',  u'\t',  0x01,   0x1f,  0x7f, 0x80,
                              0xe9,  0x4e2d, 0xd83d, 0xde00, 0xdc00, 0xfffd};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        std::u16string wide;
        // Texts run from 0 to 11 units, so empty texts are among them.
        const std::size_t length = random() % 12;
        for (std::size_t i = 0; i < length; ++i)
            wide.push_back(units[random() % std::size(units)]);
        // Plain characters only in every other text, so both ways are taken.
        if (seed % 2 == 0)
            for (auto& u : wide)
                u = static_cast<char16_t>(u % 0x80);
        const hostsim::Param text = [&] {
            hostsim::Param p = hostsim::Param::Text("t", "");
            // The UTF-16 units are set directly, so lone surrogates reach the writer without
            // passing any UTF-8 conversion.
            p.text = wide;
            return p;
        }();
        hostsim::Param texts = hostsim::Param::Texts("ts", 1, 2, {"", "x"});
        texts.texts[0] = wide;
        // Both a single text and a cell of a text array go through the direct and the value-based
        // writer.
        for (const hostsim::Param& p : {text, texts}) {
            std::string direct, viaValue;
            hostsim::AppendParamJson(p, 1, &direct);
            hostsim::AppendPrettyJson(hostsim::ParamToJson(p), 1, &viaValue);
            ASSERT_EQ(direct, viaValue) << "seed " << seed;
        }
        // These bytes are drawn after the units from the same generator, so the seed fixes both.
        // They need not be valid UTF-8.
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i)
            bytes.push_back(static_cast<char>(random() % 256));
        std::string written;
        hostsim::AppendPrettyJson(picojson::value(bytes), 0, &written);
        ASSERT_EQ(written, PicojsonPretty(picojson::value(bytes))) << "seed " << seed;
    }
}

// A project checked by another host loads whole in place of the one there,
// keeping the misuse noted so far, as loading its file would.
TEST_F(FakePluginTest, ACheckedProjectLoadsAsItsFileWould) {
    // The example project is loaded and copied as a project already checked.
    std::string error;
    ASSERT_TRUE(host.LoadProject(std::string(HOSTSIM_EXAMPLES_DIR) + "/project.json", &error))
        << error;
    hostsim::Project checked = host.project();
    const std::string written = hostsim::WriteProjectJson(checked);
    // The host is switched to the small Project, so the load below must replace the project rather
    // than find it already there.
    ASSERT_TRUE(hostsim::ParseProjectJson(Project, host, host.PluginFolder(), &error)) << error;
    char wrong = 0;
    HostElementRecord rec{};
    // As in LoadingAProjectKeepsTheMisuseNotedSoFar, this notes one misuse before the load.
    EXPECT_NE(host.Table().GetElement(&wrong, &rec), NoError);
    ASSERT_EQ(host.journal().misuse.size(), 1u);

    // The copy is moved in; afterwards only the host's project is used.
    host.LoadCheckedProject(std::move(checked));
    EXPECT_EQ(hostsim::WriteProjectJson(host.project()), written);
    // roof2 comes from the example and r1 from Project, so the load replaced the project rather
    // than merging into it.
    ASSERT_NE(host.project().FindLabel("roof2"), nullptr);
    EXPECT_EQ(host.project().FindLabel("r1"), nullptr);
    EXPECT_EQ(host.journal().misuse.size(), 1u);
}

// A value the project gives as its part's default is held as the default's
// record, not a copy of it; -0 is not the default 0.
TEST_F(FakePluginTest, ProjectValuesEqualToTheDefaultsShareTheirRecords) {
    // ironType and strIronID give the defaults' values; ironData differs, and LayerPosY is -0,
    // which compares equal to 0 as a double.
    const std::string text = R"({"libraries": ["Morvex_Reinforcement.lcf"], "elements": [
        {"label": "r", "part": "rf_rebar", "params": {"ironType": [[1, 1, 3, 0]],
         "strIronID": "", "ironData": [[14, 4, 3.0]], "LayerPosY": -0}}]})";
    std::string error;
    ASSERT_TRUE(hostsim::ParseProjectJson(text, host, host.PluginFolder(), &error)) << error;
    const hostsim::ParamList& defaults = host.project().FindPart("rf_rebar")->defaults;
    const hostsim::ParamList& read = host.project().FindLabel("r")->params;
    ASSERT_EQ(read.size(), defaults.size());
    // Both lists keep the part's parameter order, so index i names the same parameter in each.
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read.Shares(i, defaults, i),
                  read[i].name != "ironData" && read[i].name != "LayerPosY")
            << read[i].name;
}

// An element without a GUID gets a new one that no element of the file has.
TEST_F(FakePluginTest, NewGuidsPassOverThoseOfTheFile) {
    // new comes before old in the file, yet its GUID still passes over the one old gives.
    const std::string text = R"({"elements": [{"label": "new", "part": "rf_rebar"},
        {"label": "old", "guid": "{5E1D0001-4853-4000-8001-484F5354534D}", "part": "rf_rebar"},
        {"label": "newer", "part": "rf_rebar"}]})";
    std::string error;
    ASSERT_TRUE(hostsim::ParseProjectJson(text, host, host.PluginFolder(), &error)) << error;
    EXPECT_EQ(hostsim::GuidToString(host.project().FindLabel("new")->guid),
              "{5E1D0002-4853-4000-8001-484F5354534D}");
    EXPECT_EQ(hostsim::GuidToString(host.project().FindLabel("newer")->guid),
              "{5E1D0003-4853-4000-8001-484F5354534D}");
}

// Values that several elements give alike are one record until one of them
// is written; other values, or one value under another name, stay apart.
TEST_F(FakePluginTest, EqualValuesOfElementsShareOneRecord) {
    // a and b give the same values. c gives others, and puts a's LayerPosY value under the name
    // ironAngleX.
    const std::string text = R"({"libraries": ["Morvex_Reinforcement.lcf"], "elements": [
        {"label": "a", "part": "rf_rebar", "params": {"strIronID": "A7", "ironData": [[9, 2, 3.5]],
         "LayerPosY": 0.25}},
        {"label": "b", "part": "rf_rebar", "params": {"strIronID": "A7", "ironData": [[9, 2, 3.5]],
         "LayerPosY": 0.25}},
        {"label": "c", "part": "rf_rebar", "params": {"strIronID": "A8", "ironData": [[9, 2, -3.5]],
         "ironAngleX": 0.25}}]})";
    std::string error;
    ASSERT_TRUE(hostsim::ParseProjectJson(text, host, host.PluginFolder(), &error)) << error;
    hostsim::Project& p = host.project();
    const hostsim::ParamList& a = p.FindLabel("a")->params;
    const hostsim::ParamList& b = p.FindLabel("b")->params;
    const hostsim::ParamList& c = p.FindLabel("c")->params;
    const hostsim::ParamList& defaults = p.FindPart("rf_rebar")->defaults;
    // A field counts as given when any of the three elements gives it.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(a.Shares(i, b, i)) << a[i].name;
        const bool given = a[i].name == "strIronID" || a[i].name == "ironData" ||
                           a[i].name == "LayerPosY" || a[i].name == "ironAngleX";
        // a and c share only the fields none of them gives.
        EXPECT_EQ(a.Shares(i, c, i), !given) << a[i].name;
        // a does not give ironAngleX, so a keeps the default's record for it even though c gives
        // one.
        EXPECT_EQ(a.Shares(i, defaults, i), !given || a[i].name == "ironAngleX") << a[i].name;
    }

    // Writing through a's list must leave b's record alone, though the two were one record until
    // now.
    hostsim::FindParam(p.FindLabel("a")->params, "strIronID")->text.assign(1, u'Z');
    EXPECT_EQ(FindParam(p.FindLabel("a")->params, "strIronID")->TextUtf8(), "Z");
    EXPECT_EQ(FindParam(p.FindLabel("b")->params, "strIronID")->TextUtf8(), "A7");
}
