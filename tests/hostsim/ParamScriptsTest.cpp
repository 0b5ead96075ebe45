#include "hostsim/ParamScripts.h"
#include "hostsim/LibraryFile.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <utility>
#include <vector>

using hostsim::Element;
using hostsim::FindParam;
using hostsim::Param;

namespace {

const double Pi = 3.14159265358979323846;

Element Object(hostsim::ParamList params) {
    Element e;
    e.object.pos = {1.0, 2.0};
    e.object.level = 0.5;
    e.params = std::move(params);
    return e;
}

} // namespace

TEST(ParamScripts, BarListsCountLengthAndSteelWeightPerRow) {
    // Row 1: 4 straight bars of 12 mm, 3 m; row 2: 2 bent bars of 16 mm, 1 + 0.5 m.
    Element e =
        Object({Param::Numbers("ironType", 2, 4, {1, 1, 3, 0, 1, 2, 4, 0}),
                Param::Numbers("ironData", 2, 4, {12, 4, 3.0, 0, 16, 2, 1.0, 0.5}),
                Param::Numbers("ironListingData", 0, 5, {}),
                Param::Numbers("ironExtraData", 0, 10, {}), Param::Numbers("symbPos", 0, 3, {})});
    ASSERT_EQ(hostsim::RunParamScript("bar", e), NoError);
    const Param* l = FindParam(e.params, "ironListingData");
    ASSERT_EQ(l->rows, 2);
    ASSERT_EQ(l->cols, 5);
    EXPECT_EQ(l->At(0, 0), 4);
    EXPECT_EQ(l->At(0, 1), 12);
    EXPECT_DOUBLE_EQ(l->At(0, 2), 3.0);
    EXPECT_DOUBLE_EQ(l->At(0, 3), 12.0);
    EXPECT_NEAR(l->At(0, 4), Pi * 0.012 * 0.012 / 4 * 12.0 * 7850, 1e-9); // 10.65 kg
    EXPECT_NEAR(l->At(0, 4), 10.65, 0.01);
    EXPECT_DOUBLE_EQ(l->At(1, 3), 3.0);
    EXPECT_NEAR(l->At(1, 4), 4.73, 0.01);
    EXPECT_DOUBLE_EQ(FindParam(e.params, "ironExtraData")->At(1, 0), 1.5);
    // The first row's shape from the object's position at its level.
    const Param* s = FindParam(e.params, "symbPos");
    ASSERT_EQ(s->rows, 2);
    EXPECT_DOUBLE_EQ(s->At(1, 0), 4.0);
    EXPECT_DOUBLE_EQ(s->At(1, 1), 2.0);
    EXPECT_DOUBLE_EQ(s->At(1, 2), 0.5);
}

TEST(ParamScripts, StirrupAndMeshLengths) {
    Element st = Object({Param::Numbers("ironData", 1, 5, {8, 10, 0.25, 0.45, 0.1}),
                         Param::Numbers("ironListingData", 0, 5, {})});
    ASSERT_EQ(hostsim::RunParamScript("stirrup", st), NoError);
    const Param* l = FindParam(st.params, "ironListingData");
    EXPECT_DOUBLE_EQ(l->At(0, 2), 1.6);
    EXPECT_DOUBLE_EQ(l->At(0, 3), 16.0);

    Element mesh = Object({Param::Numbers("ironData", 1, 4, {6, 0.15, 2.15, 5.0}),
                           Param::Numbers("ironListingData", 0, 5, {})});
    ASSERT_EQ(hostsim::RunParamScript("mesh", mesh), NoError);
    // 15 bars of 5 m along, 34 bars of 2.15 m across
    EXPECT_NEAR(FindParam(mesh.params, "ironListingData")->At(0, 3), 15 * 5.0 + 34 * 2.15, 1e-9);
}

TEST(ParamScripts, ListBuildsItsTableWithTotalsByDiameter) {
    // Two rows of 12 mm, one of 16 mm, a concrete row without steel.
    Element e = Object(
        {Param::Texts("ironStringData", 4, 2,
                      {"A1", "B500B", "A2", "B500B", "A3", "B500B", "C1", "C25/30"}),
         Param::Numbers("ironListingData", 4, 5, {4, 12, 3.0, 12.0, 10.65, 2, 16, 1.5, 3.0, 4.73,
                                                  1, 12, 2.0, 2.0,  1.78,  1, 0,  5.0, 5.0, 0}),
         Param::Texts("tableContentTexts", 0, 7, {})});
    ASSERT_EQ(hostsim::RunParamScript("list", e), NoError);
    const Param* t = FindParam(e.params, "tableContentTexts");
    ASSERT_EQ(t->rows, 8);
    ASSERT_EQ(t->cols, 7);
    const auto cells = t->TextsUtf8();
    const auto row = [&](int r) {
        return std::vector<std::string>(cells.begin() + 7 * r, cells.begin() + 7 * r + 7);
    };
    EXPECT_EQ(cells[0], "ID");
    EXPECT_EQ(row(1),
              (std::vector<std::string>{"A1", "B500B", "12", "4", "3.00", "12.00", "10.65"}));
    EXPECT_EQ(row(5),
              (std::vector<std::string>{"Total \xC3\x98 12", "", "12", "5", "", "14.00", "12.43"}));
    EXPECT_EQ(row(6),
              (std::vector<std::string>{"Total \xC3\x98 16", "", "16", "2", "", "3.00", "4.73"}));
    EXPECT_EQ(row(7), (std::vector<std::string>{"Total", "", "", "", "", "22.00", "17.16"}));
}

// Every shipped part's script runs on the part's defaults, and every listing
// row it writes weighs pi d^2 / 4 x total length x 7850 with d in metres.
TEST(ParamScripts, ShippedPartsListSteelAtItsRealWeight) {
    std::vector<hostsim::LibPart> parts;
    std::string error;
    ASSERT_TRUE(hostsim::ReadLibraryPath(HOSTSIM_LIBRARY_FILE, &parts, &error)) << error;
    // Expected single length (m) and total length (m) of the first listing row.
    const std::map<std::string, std::pair<double, double>> lengths = {
        {"rf_rebar", {3.0, 12.0}},       // 4 bars of 3 m
        {"rf_single_rebar", {2.5, 2.5}}, // 1 bar of 2.5 m
        {"rf_stirrup", {1.6, 16.0}},     // 10 x (2 (0.25 + 0.45) + 2 x 0.1)
        {"rf_mesh", {5.0, 15 * 5.0 + 34 * 2.15}},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        ASSERT_TRUE(hostsim::HasParamScript(part.script));
        Element e = Object(part.defaults);
        ASSERT_EQ(hostsim::RunParamScript(part.script, e), NoError);
        EXPECT_EQ(e.params.size(), part.defaults.size());
        auto it = lengths.find(part.name);
        if (it == lengths.end())
            continue;
        const Param* l = FindParam(e.params, "ironListingData");
        ASSERT_NE(l, nullptr);
        ASSERT_GE(l->rows, 1);
        EXPECT_NEAR(l->At(0, 2), it->second.first, 1e-9);
        EXPECT_NEAR(l->At(0, 3), it->second.second, 1e-9);
        for (int32_t r = 0; r < l->rows; ++r) {
            const double d = l->At(r, 1) / 1000.0;
            EXPECT_GT(d, 0.0);
            EXPECT_NEAR(l->At(r, 4), Pi * d * d / 4.0 * l->At(r, 3) * 7850.0, 1e-9);
        }
    }
}

TEST(ParamScripts, MissingInputsAndUnknownScripts) {
    Element e = Object({Param::Numbers("ironListingData", 0, 5, {})});
    EXPECT_EQ(hostsim::RunParamScript("bar", e), NoError);
    EXPECT_EQ(FindParam(e.params, "ironListingData")->rows, 0);
    EXPECT_EQ(hostsim::RunParamScript("nothing", e), APIERR_BADID);
    // Scripts write only the parameters the object has.
    Element bare = Object({Param::Numbers("ironData", 1, 5, {8, 1, 1, 1, 0})});
    ASSERT_EQ(hostsim::RunParamScript("stirrup", bare), NoError);
    EXPECT_EQ(bare.params.size(), 1u);
}

// Scripts write in the columns the part's parameters hold; a parameter too
// narrow for what the script writes leaves the object as it was.
TEST(ParamScripts, WriteInTheColumnsThePartDeclares) {
    struct Case {
        int32_t listingCols, extraCols, symbolCols;
        GSErrCode answer;
    };
    const Case cases[] = {
        {5, 10, 3, NoError},
        {6, 12, 4, NoError},
        {4, 10, 3, APIERR_BADPARS},
        {5, 10, 2, APIERR_BADPARS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listingCols * 100 + c.extraCols * 10 + c.symbolCols);
        Element e = Object({Param::Numbers("ironType", 1, 4, {1, 1, 3, 0}),
                            Param::Numbers("ironData", 1, 3, {12, 4, 3.0}),
                            Param::Numbers("ironListingData", 0, c.listingCols, {}),
                            Param::Numbers("ironExtraData", 0, c.extraCols, {}),
                            Param::Numbers("symbPos", 0, c.symbolCols, {})});
        const hostsim::ParamList before = e.params;
        ASSERT_EQ(hostsim::RunParamScript("bar", e), c.answer);
        if (c.answer != NoError) {
            EXPECT_TRUE(e.params == before);
            continue;
        }
        const Param* l = FindParam(e.params, "ironListingData");
        ASSERT_EQ(l->rows, 1);
        EXPECT_EQ(l->cols, c.listingCols);
        EXPECT_DOUBLE_EQ(l->At(0, 3), 12.0);
        EXPECT_EQ(l->At(0, c.listingCols - 1), c.listingCols == 5 ? l->At(0, 4) : 0.0);
        const Param* x = FindParam(e.params, "ironExtraData");
        EXPECT_EQ(x->cols, c.extraCols);
        EXPECT_DOUBLE_EQ(x->At(0, 0), 3.0);
        const Param* s = FindParam(e.params, "symbPos");
        ASSERT_EQ(s->rows, 2);
        EXPECT_EQ(s->cols, c.symbolCols);
        EXPECT_DOUBLE_EQ(s->At(1, 0), 4.0);
    }

    Element box = Object({Param::Numbers("ironPos", 1, 3, {1, 1, 0}),
                          Param::Numbers("ironBounding", 1, 3, {0, 0, 0})});
    EXPECT_EQ(hostsim::RunParamScript("complex", box), APIERR_BADPARS);
    Element list = Object({Param::Texts("ironStringData", 0, 2, {}),
                           Param::Numbers("ironListingData", 0, 5, {}),
                           Param::Texts("tableContentTexts", 0, 8, {})});
    ASSERT_EQ(hostsim::RunParamScript("list", list), NoError);
    EXPECT_EQ(FindParam(list.params, "tableContentTexts")->cols, 8);
}

// A second run over its own results writes nothing: every record stays shared
// with a copy taken before it (an undo step's), and the values stay.
TEST(ParamScripts, ARunThatChangesNothingCopiesNoRecord) {
    for (const char* script : {"bar", "stirrup", "concrete"}) {
        SCOPED_TRACE(script);
        Element e = Object({Param::Numbers("ironType", 1, 4, {1, 1, 3, 0}),
                            Param::Numbers("ironData", 1, 5, {12, 4, 3.0, 0.2, 0.1}),
                            Param::Numbers("ironListingData", 0, 5, {}),
                            Param::Numbers("ironExtraData", 0, 10, {}),
                            Param::Numbers("symbPos", 0, 3, {})});
        ASSERT_EQ(hostsim::RunParamScript(script, e), NoError);
        const Element before = e;
        ASSERT_EQ(hostsim::RunParamScript(script, e), NoError);
        EXPECT_TRUE(e.params == before.params);
        for (std::size_t i = 0; i < e.params.size(); ++i)
            EXPECT_TRUE(e.params.Shares(i, before.params, i)) << e.params[i].name;
    }
}

namespace {

// A bar's results as the script writes them, or slightly off: a cell, a
// padding zero made -0, a row more, the value field, or the wrong kind.
Param Perturbed(std::mt19937& rng, Param p) {
    switch (rng() % 6) {
    case 0:
        if (!p.numbers.empty())
            p.numbers[rng() % p.numbers.size()] += 1.0;
        break;
    case 1:
        if (!p.numbers.empty())
            p.numbers.back() = -p.numbers.back();
        break;
    case 2:
        p.rows += 1;
        p.numbers.resize(p.numbers.size() + static_cast<std::size_t>(p.cols), 0.0);
        break;
    case 3:
        p.number = 1.0;
        break;
    case 4:
        p.kind = hostsim::ParamKind::Texts;
        p.texts.assign(p.numbers.size(), u"");
        p.numbers.clear();
        break;
    default:
        break; // as the script writes it
    }
    return p;
}

} // namespace

// Over random bars whose results are already there, a little off or absent,
// a run leaves shared exactly the records that already held its values, and
// writes the values a run over empty results writes; fixed seeds.
TEST(ParamScripts, RunsShareExactlyTheRecordsThatHeldTheirValues) {
    int shared = 0, written = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const int32_t rows = 1 + static_cast<int32_t>(rng() % 3);
        std::vector<double> type, data;
        for (int32_t r = 0; r < rows; ++r) {
            type.insert(type.end(), {1, 1, static_cast<double>(2 + rng() % 3), 0});
            data.insert(data.end(), {static_cast<double>(8 + rng() % 20),
                                     static_cast<double>(rng() % 5), 0.5 * (rng() % 7), 1.0});
        }
        const int32_t listingCols = 5 + static_cast<int32_t>(rng() % 2);
        Element e = Object(
            {Param::Numbers("ironType", rows, 4, type), Param::Numbers("ironData", rows, 4, data),
             Param::Number("bOnlyOneBar", rng() % 2),
             Param::Numbers("ironListingData", 0, listingCols, {}),
             Param::Numbers("ironExtraData", 0, 10, {}), Param::Numbers("symbPos", 0, 3, {})});
        ASSERT_EQ(hostsim::RunParamScript("bar", e), NoError);
        // Results that are there already, some of them off.
        std::vector<Param> records(e.params.begin(), e.params.end());
        for (std::size_t i = 3; i < records.size(); ++i)
            records[i] = Perturbed(rng, records[i]);
        const hostsim::ParamList start(records);
        e.params = start;
        // The values to expect: a run over empty results, which writes them all.
        Element fresh = e;
        std::vector<Param> empty = records;
        for (std::size_t i = 3; i < empty.size(); ++i)
            empty[i] = Param::Numbers(records[i].name, 0, records[i].cols, {});
        fresh.params = hostsim::ParamList(empty);
        ASSERT_EQ(hostsim::RunParamScript("bar", fresh), NoError);
        ASSERT_EQ(hostsim::RunParamScript("bar", e), NoError);
        ASSERT_EQ(e.params.size(), start.size());
        const hostsim::ParamList& after = e.params;
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_TRUE(hostsim::ParamList::Identical(after[i], std::as_const(fresh.params)[i]))
                << after[i].name;
            const bool same = hostsim::ParamList::Identical(after[i], start[i]);
            EXPECT_EQ(after.Shares(i, start, i), same) << after[i].name;
            ++(same ? shared : written);
        }
    }
    EXPECT_GT(shared, 300);
    EXPECT_GT(written, 300);
}
