#include "hostsim/LibraryFile.h"

#include <gtest/gtest.h>
#include <map>

using hostsim::LibPart;
using hostsim::ParamKind;

namespace {

std::string Part(const std::string& params, const std::string& script = "bar") {
    return R"({"format": "object-library", "parts": [{"name": "p", "ownUnID": "{A}-{B}", "script": ")" +
           script + R"(", "parameters": [)" + params + "]}]}";
}

} // namespace

TEST(LibraryFile, TheShippedFileHoldsTheTenParts) {
    std::vector<LibPart> parts;
    std::string error;
    ASSERT_TRUE(hostsim::ReadLibraryPath(HOSTSIM_LIBRARY_FILE, &parts, &error)) << error;
    const std::map<std::string, std::string> ids = {
        {"rf_rebar",
         "{0E02560F-F2D4-4111-B77D-A281F38B95E3}-{F2C5F222-5978-408E-AF31-1F05C8E5C954}"},
        {"rf_single_rebar",
         "{AE2F1683-8A84-4F37-B951-B4B72B1160F9}-{C65856A2-283B-45B5-ABC0-33B3DDF96D9E}"},
        {"rf_stirrup",
         "{D6AB906B-24F6-420B-BE96-61F538489E61}-{18DF2262-A61F-4A0B-B6E5-980A05B72A89}"},
        {"rf_concrete",
         "{D21D4ABB-71B0-45F3-9363-492CFA4F9370}-{A89ECA70-E94C-4281-BDEF-9978FF0C7DF4}"},
        {"rf_mesh",
         "{7C90BABF-7FB1-4EDF-87A5-AA457E52A9A7}-{ACC06E36-E8E9-454B-B476-58F791D03628}"},
        {"rf_column",
         "{5292BFF8-6998-41CB-B716-C7319199D9B2}-{BDBF5E96-C582-428D-9263-EF51D6CF502E}"},
        {"rf_beam",
         "{D69E784B-6480-48FC-8EB9-77E00987ADD2}-{7C1EC99A-3246-418F-B931-E1F3A1F61FC3}"},
        {"rf_crowning",
         "{2BDE73EA-24BC-4301-94D3-718F6AF1D71D}-{B0235384-3842-4CA6-A774-4368EBB01D4E}"},
        {"rf_list",
         "{E4B20F60-E69B-45A4-BDBC-CA911A384ADA}-{D2B1DEEA-7310-45CE-B435-09A077239393}"},
        {"rf_area",
         "{A10F91DC-1F78-4284-BE35-57294FCB3AB2}-{543A747E-97FA-4731-9146-CB6C21E60672}"},
    };
    ASSERT_EQ(parts.size(), ids.size());
    for (const auto& p : parts) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(ids.count(p.name), 1u);
        EXPECT_EQ(p.ownUnID, ids.at(p.name));
        EXPECT_EQ(p.ownUnID.size(), 77u);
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
