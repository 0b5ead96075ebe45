/*
 * Tests the object-library reader. The shipped file must yield exactly the part IDs the add-on
 * looks up, each with its version bounds. ParseLibraryText is run on small texts built by Part: it
 * must read plain values, number arrays, text arrays and empty arrays, and refuse malformed input
 * with an error text. For bad numbers and bad fields, the error must name the part and the
 * parameter, and the reader must return false rather than throw.
 */
#include "hostsim/LibraryFile.h"
#include "host/LibraryParts.h"

#include <gtest/gtest.h>
#include <map>

using hostsim::LibPart;
using hostsim::ParamKind;

namespace {

// The result is a one-part library named "p" with ID "{A}-{B}", and params is spliced into its
// parameter array. For example, Part("", "no_such_script") gives a part with no parameters and a
// script name the reader refuses.
std::string Part(const std::string& params, const std::string& script = "bar") {
    return R"({"format": "object-library", "parts": [{"name": "p", "ownUnID": "{A}-{B}", "script": ")" +
           script + R"(", "parameters": [)" + params + "]}]}";
}

} // namespace

TEST(LibraryFile, TheShippedFileHoldsTheTenParts) {
    std::vector<LibPart> parts;
    std::string error;
    ASSERT_TRUE(hostsim::ReadLibraryPath(HOSTSIM_LIBRARY_FILE, &parts, &error)) << error;
    // The shipped file must hold the IDs the add-on looks for.
    const std::map<std::string, std::string> ids = {
        {"rf_rebar", LibraryParts::RfRebar},     {"rf_single_rebar", LibraryParts::RfSingleRebar},
        {"rf_stirrup", LibraryParts::RfStirrup}, {"rf_concrete", LibraryParts::RfConcrete},
        {"rf_mesh", LibraryParts::RfMesh},       {"rf_column", LibraryParts::RfColumn},
        {"rf_beam", LibraryParts::RfBeam},       {"rf_crowning", LibraryParts::RfCrowning},
        {"rf_list", LibraryParts::RfList},       {"rf_area", LibraryParts::RfArea},
    };
    // The count must match the map, so the file can hold no parts beyond these.
    ASSERT_EQ(parts.size(), ids.size());
    for (const auto& p : parts) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(ids.count(p.name), 1u);
        EXPECT_EQ(p.ownUnID, ids.at(p.name));
        EXPECT_EQ(p.ownUnID.size(), 77u);
        // Every part except rf_area must carry both version bounds, each equal to 312. rf_area
        // must carry neither.
        const auto* mn = hostsim::FindParam(p.defaults, "minApiVersion");
        const auto* mx = hostsim::FindParam(p.defaults, "maxApiVersion");
        if (p.name == "rf_area") {
            EXPECT_EQ(mn, nullptr);
            EXPECT_EQ(mx, nullptr);
        } else {
            ASSERT_NE(mn, nullptr);
            ASSERT_NE(mx, nullptr);
            EXPECT_EQ(mn->number, 312);
            EXPECT_EQ(mx->number, 312);
        }
        EXPECT_FALSE(p.script.empty());
    }
}

TEST(LibraryFile, ReadsValuesArraysAndEmptyArrays) {
    std::vector<LibPart> parts;
    std::string error;
    ASSERT_TRUE(hostsim::ParseLibraryText(Part(R"({"name": "n", "type": "Length", "value": 2.5},
               {"name": "t", "type": "CString", "value": "\u00d8 12"},
               {"name": "a", "type": "RealNum", "array": [[1, 2], [3, 4]]},
               {"name": "s", "type": "CString", "array": [["x"], ["y"]]},
               {"name": "e", "type": "CString", "array": [], "cols": 7})"),
                                          &parts, &error))
        << error;
    ASSERT_EQ(parts.size(), 1u);
    const auto& d = parts[0].defaults;
    // d[2] comes from [[1, 2], [3, 4]], which gives 2 rows and 2 columns. At(1, 0) takes row 1,
    // column 0, so it gives 3. The empty array d[4] has 0 rows but keeps the 7 columns from
    // "cols".
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].kind, ParamKind::Number);
    EXPECT_EQ(d[0].type, APIParT_Length);
    EXPECT_EQ(d[1].text, u"\u00d8 12");
    EXPECT_EQ(d[2].rows, 2);
    EXPECT_EQ(d[2].cols, 2);
    EXPECT_EQ(d[2].At(1, 0), 3);
    EXPECT_EQ(d[3].kind, ParamKind::Texts);
    EXPECT_EQ(d[3].TextsUtf8(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(d[4].rows, 0);
    EXPECT_EQ(d[4].cols, 7);
}

TEST(LibraryFile, RefusesMalformedFiles) {
    // In order, the cases are: not JSON, a wrong format, no parts, a Color type, text given for a
    // number, ragged rows, a number in a text array, neither value nor array, an overlong name, an
    // unknown script, and two parts sharing one ID.
    const std::vector<std::string> bad = {
        "not json",
        R"({"format": "other", "parts": []})",
        R"({"format": "object-library"})",
        Part(R"({"name": "x", "type": "Color", "value": 1})"),
        Part(R"({"name": "x", "type": "RealNum", "value": "text"})"),
        Part(R"({"name": "x", "type": "RealNum", "array": [[1, 2], [3]]})"),
        Part(R"({"name": "x", "type": "CString", "array": [[1]]})"),
        Part(R"({"name": "x", "type": "RealNum"})"),
        Part(R"({"name": "a_name_that_is_far_too_long_for_it", "type": "RealNum", "value": 1})"),
        Part("", "no_such_script"),
        R"({"format": "object-library", "parts": [{"name": "a", "ownUnID": "{A}", "parameters": []},
                                                  {"name": "b", "ownUnID": "{A}", "parameters": []}]})",
    };
    for (const auto& text : bad) {
        std::vector<LibPart> parts;
        std::string error;
        EXPECT_FALSE(hostsim::ParseLibraryText(text, &parts, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// Numbers beyond the double range and badly typed fields are refused with the
// part and parameter named, never thrown.
TEST(LibraryFile, NamesThePartAndParameterOfABadValue) {
    // message must appear somewhere in the error, because it can follow a prefix.
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {Part(R"({"name": "x", "type": "RealNum", "value": 1e999})"),
         "part p: parameter x: value must be a finite number, not a number beyond the double "
         "range"},
        {Part(R"({"name": "x", "type": "RealNum", "array": [[1, -1e999]]})"),
         "part p: parameter x: number array cells must be finite numbers, not a number beyond "
         "the double range"},
        {Part(R"({"name": "x", "type": "CString", "value": 1e999})"),
         "part p: parameter x: value must be a text, not a number beyond the double range"},
        {Part(R"({"name": "x", "type": "RealNum", "array": [], "cols": 1.5})"),
         "part p: parameter x: \"cols\" must be a whole number 0 to 1000000, not 1.5"},
        {R"({"format": "object-library", "parts": [1e999]})", "a part must be an object"},
    };
    for (const auto& c : cases) {
        std::vector<LibPart> parts;
        std::string error;
        // ok starts as true, so if the call throws, the check below it fails as well.
        bool ok = true;
        EXPECT_NO_THROW(ok = hostsim::ParseLibraryText(c.text, &parts, &error)) << c.text;
        EXPECT_FALSE(ok) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
