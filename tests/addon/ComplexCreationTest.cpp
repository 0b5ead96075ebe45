// Creating crownings, beams and columns from selected pieces: the values
// builders, and the whole command through the stand-in host.
#include "ComplexDialogFixture.h"

#include "complex/ComplexCreation.h"
#include "complex/ComplexParameters.h"
#include "hostsim/ParamScripts.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using Cutlist::IronArrayByProperty;
using Cutlist::IronGroups;
using Cutlist::IronProperties;
using hostsim::Param;

IronProperties Piece(double x, double y, double level, std::size_t listingEntries) {
    IronProperties p;
    p.position[0] = x;
    p.position[1] = y;
    p.level = level;
    p.symbolMin[0] = x;
    p.symbolMax[0] = x + 1;
    p.typeRows = {{1, 1, 2, 0}};
    p.dataRows = {{12, 4, 99}}; // the third value lies beyond the count of 2
    p.extraRows = {{1, 2, 3}};  // short: padded to ten
    for (auto& column : p.listingColumns)
        column.assign(listingEntries, 7.0);
    std::snprintf(p.quality, sizeof p.quality, "B500B");
    return p;
}

void AddGroup(IronGroups& groups, const char* id, std::vector<IronProperties> pieces) {
    auto group = std::make_unique<IronArrayByProperty>(pieces.front(), id);
    for (const auto& p : pieces)
        group->members.Push(std::make_unique<IronProperties>(p));
    groups.Push(std::move(group));
}

// Pieces with three listing entries and one type, data and extra row: every
// array holds one row per listing entry (rows a piece lacks are 0), data rows
// stop at their type row's count and short rows are padded.
TEST(ComplexObjectValues, EveryArrayHoldsOneRowPerListingEntryAndPadsShortRows) {
    IronGroups groups;
    AddGroup(groups, "1", {Piece(5, 3, 2, 3), Piece(6, 4, 2, 3)});
    AddGroup(groups, "2", {Piece(7, 3, 3, 1)});
    const Complex::ComplexObjectValues v = Complex::BuildComplexObjectValues(groups, "B7", true);
    EXPECT_EQ(v.listing.rows, 7);
    EXPECT_EQ(v.listing.cells.size(), 7u * 5u);
    EXPECT_EQ(v.type.rows, 7);
    ASSERT_EQ(v.data.columns, 2);
    EXPECT_EQ(v.data.cells, (std::vector<double>{12, 4, 0, 0, 0, 0, 12, 4, 0, 0, 0, 0, 12, 4}));
    ASSERT_EQ(v.extra.cells.size(), 70u);
    EXPECT_EQ(v.extra.cells[3], 0.0);
    for (const Complex::NumberTable* t : {&v.position, &v.rotate, &v.mirrored})
        EXPECT_EQ(t->rows, 7);
    EXPECT_EQ(v.position.cells[3 * 6], 7.0);
    EXPECT_EQ(v.ironIds, (std::vector<std::string>{"B7 - 1", "B7 - 1", "B7 - 1", "B7 - 1", "B7 - 1",
                                                   "B7 - 1", "B7 - 2"}));
    EXPECT_EQ(v.qualities.size(), 7u);
    const Complex::ComplexObjectValues crowning =
        Complex::BuildComplexObjectValues(groups, "C", false);
    EXPECT_EQ(crowning.listing.rows, 0);
    EXPECT_EQ(crowning.ironIds.size(), 7u);
    // A long ID is cut to the 1024-byte text field.
    const std::string longId(2000, 'x');
    EXPECT_EQ(Complex::BuildComplexObjectValues(groups, longId.c_str(), true).ironIds[0].size(),
              1023u);
}

TEST(ComplexListValues, OneRowPerListingEntryOfEveryListedGroup) {
    IronGroups groups;
    AddGroup(groups, "1", {Piece(0, 0, 0, 3)});
    IronProperties block = Piece(0, 0, 0, 1);
    block.isConcrete = 1;
    AddGroup(groups, "2", {block});
    const Complex::ComplexListValues v = Complex::BuildComplexListValues(groups, "B7");
    EXPECT_EQ(v.Rows(), 3);
    EXPECT_EQ(v.strings,
              (std::vector<std::string>{"B7 - 1", "B500B", "B7 - 1", "B500B", "B7 - 1", "B500B"}));
    EXPECT_EQ(v.listing.rows, 3);
    EXPECT_EQ(v.data.rows, 3);
    EXPECT_EQ(v.extra.rows, 3);
}

// Each minimum is taken on its own: the lowest piece is at the origin only
// when it holds all three.
TEST(ShiftPiecesToOrigin, SubtractsTheSmallestXYAndLevel) {
    IronGroups groups;
    AddGroup(groups, "1", {Piece(5, 4, 2, 1), Piece(6, 3, 2.5, 1)});
    Complex::ShiftPiecesToOrigin(groups);
    const auto& m = groups[0]->members;
    EXPECT_EQ(m[0]->position[0], 0.0);
    EXPECT_EQ(m[0]->position[1], 1.0);
    EXPECT_EQ(m[1]->position[0], 1.0);
    EXPECT_EQ(m[1]->position[1], 0.0);
    EXPECT_EQ(m[1]->level, 0.5);
    EXPECT_EQ(m[0]->symbolMin[0], 0.0);
}

class ComplexCreationTest : public ComplexDialogTest {
  protected:
    // Four single horizontal bars and one vertical stirrup, selected.
    std::vector<API_Guid> SelectBeamPieces(double firstBarPosition = 1) {
        std::vector<API_Guid> pieces = BeamPieces(firstBarPosition);
        project().Select(pieces);
        return pieces;
    }
    void AnswerIdDialog(const std::string& id, bool withList) {
        Queue("dialog 32511\n  type 4 \"" + id + "\"\n  tick 7 " + (withList ? "on" : "off") +
              "\n  click 1\nend\n");
    }
    // A fresh project whose beam pieces are selected, with the ID dialog and
    // the list's two points answered.
    void StartBeamCreation() {
        host().ResetProject();
        LoadLibrary();
        SelectBeamPieces();
        AnswerIdDialog("B7", true);
        host().script().AnswerPoint({20.0, 10.0, 0.0});
        host().script().AnswerPoint({30.0, 10.0, 0.0});
    }
    // How often the clean run called each service.
    std::vector<std::pair<std::string, int>>
    CallCounts(std::initializer_list<const char*> services) {
        std::vector<std::pair<std::string, int>> calls;
        for (const char* service : services)
            calls.emplace_back(service, host().faults().Calls(service));
        return calls;
    }
    // Creates the beam again with each counted call failing in turn and hands
    // each run to check.
    template <class Check>
    void ForEachFailedCall(const std::vector<std::pair<std::string, int>>& calls, Check check) {
        for (const auto& [service, count] : calls) {
            ASSERT_GT(count, 0) << service;
            for (int k = 1; k <= count; ++k) {
                SCOPED_TRACE(service + " call " + std::to_string(k));
                StartBeamCreation();
                host().faults().Inject(service, k, APIERR_GENERAL);
                RunBeamCreation();
                check();
                journal().misuse.clear();
                journal().reports.clear();
            }
        }
    }
    // Creates the beam and drops what the run left unanswered.
    void RunBeamCreation() {
        ObjectCreator beam(2);
        CreateComplexElement(beam);
        host().script().Clear();
        journal().answerFailures.clear();
    }
    std::vector<std::string> UndoNames() {
        std::vector<std::string> names;
        for (const auto& s : journal().undoSteps)
            names.push_back(s.name);
        return names;
    }
};

TEST_F(ComplexCreationTest, ABeamWithItsListInOneUndoStep) {
    const std::vector<API_Guid> pieces = SelectBeamPieces();
    AnswerIdDialog("B7", true);
    host().script().AnswerPoint({20.0, 10.0, 0.0});
    host().script().AnswerPoint({30.0, 10.0, 0.0});
    ObjectCreator beam(2);
    EXPECT_TRUE(CreateComplexElement(beam));

    const std::vector<API_Guid> beams = Objects("rf_beam");
    ASSERT_EQ(beams.size(), 1u);
    const hostsim::Element& object = *project().Find(beams[0]);
    EXPECT_DOUBLE_EQ(object.object.pos.x, 20.0);
    EXPECT_EQ(ParamOf(beams[0], "strIronID").TextUtf8(), "B7");
    EXPECT_EQ(ParamOf(beams[0], "ironID").rows, 5);
    EXPECT_EQ(ParamOf(beams[0], "ironPos").rows, 5);
    EXPECT_EQ(ParamOf(beams[0], "ironListingData").rows, 5);
    EXPECT_EQ(object.infoText, u"B7");
    // The four equal bars form one group with one text.
    const std::vector<std::string> ids = ParamOf(beams[0], "ironID").TextsUtf8();
    const std::string barId = ParamOf(pieces[0], "strIronID").TextUtf8();
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(ParamOf(pieces[i], "strIronID").TextUtf8(), barId);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), barId), 4);

    const std::vector<API_Guid> lists = Objects("rf_list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(ParamOf(lists[0], "ironListType").number, 12.0);
    EXPECT_EQ(ParamOf(lists[0], "ironListName").TextUtf8(), "B7");
    EXPECT_EQ(ParamOf(lists[0], "ironStringData").rows, 2);
    EXPECT_EQ(ParamOf(lists[0], "bDataInput").number, 1.0);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"[morvex] Reinforcement beam"});
    ASSERT_EQ(project().details.size(), 1u);
    EXPECT_EQ(project().details[0].name, "B7 beam");
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_EQ(host().LiveHandles(), 0);
}

// The values the beam and its list hold, read back through the host: the
// pieces' places from their common origin, their rows, and per listed group
// its rows with the group's totals.
TEST_F(ComplexCreationTest, TheValuesWrittenReadBackThroughTheHost) {
    const std::vector<API_Guid> pieces = SelectBeamPieces();
    const hostsim::Param stirrupListing = ParamOf(pieces[4], "ironListingData");
    AnswerIdDialog("B7", true);
    host().script().AnswerPoint({20.0, 10.0, 0.0});
    host().script().AnswerPoint({30.0, 10.0, 0.0});
    ObjectCreator beam(2);
    EXPECT_TRUE(CreateComplexElement(beam));
    ASSERT_TRUE(ReportTexts().empty());
    const API_Guid object = Objects("rf_beam").at(0);
    EXPECT_EQ(ParamOf(object, "bApiGenerated").number, 1.0);

    // Row by row: the bars at x 5..8, y 3 and the stirrup at 5, 3, from 5, 3.
    const std::vector<std::string> ids = ParamOf(object, "ironID").TextsUtf8();
    const hostsim::Param& pos = ParamOf(object, "ironPos");
    const hostsim::Param& type = ParamOf(object, "ironType");
    const hostsim::Param& data = ParamOf(object, "ironData");
    ASSERT_EQ(ids.size(), 5u);
    ASSERT_EQ(data.cols, 5);
    const std::string stirrupId = ParamOf(pieces[4], "strIronID").TextUtf8();
    std::vector<double> barXs;
    for (int32_t r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(pos.At(r, 1), 0.0);
        EXPECT_EQ(pos.At(r, 2), 0.0);
        EXPECT_EQ(ParamOf(object, "ironRotate").At(r, 0), 0.0);
        EXPECT_EQ(ParamOf(object, "ironMirrored").At(r, 0), 1.0);
        EXPECT_EQ(ParamOf(object, "IronQualityData").TextsUtf8()[r], "B500B");
        if (ids[r] == stirrupId) {
            EXPECT_EQ(pos.At(r, 0), 0.0);
            EXPECT_EQ(type.At(r, 0), 2.0);
            EXPECT_EQ(data.At(r, 4), 0.1); // all five stirrup values
        } else {
            barXs.push_back(pos.At(r, 0));
            EXPECT_EQ(type.At(r, 0), 1.0);
            EXPECT_EQ(data.At(r, 2), 3.0);
            EXPECT_EQ(data.At(r, 3), 0.0); // past the bar's three values
            EXPECT_EQ(ParamOf(object, "ironListingData").At(r, 0), 1.0); // a single bar
        }
    }
    std::sort(barXs.begin(), barXs.end());
    EXPECT_EQ(barXs, (std::vector<double>{0, 1, 2, 3}));
    const hostsim::Param& minMax = ParamOf(object, "ironMinMax");
    ASSERT_EQ(minMax.rows, 1);
    EXPECT_LE(minMax.At(0, 0), 0.0);
    EXPECT_GE(minMax.At(0, 3), 3.0);

    // The list: one row per group, the group's totals in columns 1, 4 and 5.
    const API_Guid list = Objects("rf_list").at(0);
    const std::vector<std::string> strings = ParamOf(list, "ironStringData").TextsUtf8();
    const hostsim::Param& listing = ParamOf(list, "ironListingData");
    ASSERT_EQ(strings.size(), 4u);
    for (int32_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(strings[2 * r]);
        EXPECT_EQ(strings[2 * r + 1], "B500B");
        if (strings[2 * r] == stirrupId) {
            for (int c = 0; c < 5; ++c)
                EXPECT_DOUBLE_EQ(listing.At(r, c), stirrupListing.At(0, c));
        } else {
            EXPECT_EQ(strings[2 * r], ParamOf(pieces[0], "strIronID").TextUtf8());
            EXPECT_EQ(listing.At(r, 0), 4.0); // four single bars
            EXPECT_EQ(listing.At(r, 2), 3.0);
            EXPECT_EQ(listing.At(r, 3), 12.0);
            EXPECT_EQ(ParamOf(list, "ironData").At(r, 1), 4.0);
        }
    }
}

// A bar with two listing rows: every per-row array of the beam and of its
// list holds one row per listing row, so the list's table totals every row.
TEST_F(ComplexCreationTest, EveryPerRowArrayHoldsOneRowPerListingRow) {
    std::vector<API_Guid> pieces = BeamPieces();
    pieces.push_back(Add("rf_rebar", {9.0, 3.0},
                         {Param::Number("bOnlyOneBar", 1, APIParT_Boolean),
                          Param::Number("iPosition", 1, APIParT_Integer),
                          Param::Numbers("ironType", 2, 4, {1, 1, 3, 0, 1, 1, 3, 0}),
                          Param::Numbers("ironData", 2, 3, {12, 4, 3.0, 12, 2, 2.5})}));
    project().Select(pieces);
    double totalLength = 0.0;
    int32_t listingRows = 0;
    for (const API_Guid& piece : pieces) {
        const hostsim::Param& listing = ParamOf(piece, "ironListingData");
        listingRows += listing.rows;
        for (int32_t r = 0; r < listing.rows; ++r)
            totalLength += listing.At(r, 3);
    }
    ASSERT_EQ(listingRows, 7);
    AnswerIdDialog("B7", true);
    host().script().AnswerPoint({20.0, 10.0, 0.0});
    host().script().AnswerPoint({30.0, 10.0, 0.0});
    ObjectCreator beam(2);
    EXPECT_TRUE(CreateComplexElement(beam));
    EXPECT_TRUE(ReportTexts().empty());

    const std::vector<API_Guid> beams = Objects("rf_beam");
    ASSERT_EQ(beams.size(), 1u);
    for (const char* name : {"ironType", "ironData", "ironListingData", "ironExtraData", "ironPos",
                             "ironRotate", "ironMirrored", "ironID", "IronQualityData"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ParamOf(beams[0], name).rows, listingRows);
    }

    const std::vector<API_Guid> lists = Objects("rf_list");
    ASSERT_EQ(lists.size(), 1u);
    const int32_t listRows = ParamOf(lists[0], "ironListingData").rows;
    EXPECT_EQ(listRows, 4); // the four equal bars' row, the two-row bar's two, the stirrup's
    for (const char* name : {"ironStringData", "ironType", "ironData", "ironExtraData"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ParamOf(lists[0], name).rows, listRows);
    }
    const hostsim::Param& table = ParamOf(lists[0], "tableContentTexts");
    ASSERT_GT(table.rows, 0);
    const std::vector<std::string> cells = table.TextsUtf8();
    const std::size_t total = static_cast<std::size_t>(table.rows - 1) * table.cols;
    EXPECT_EQ(cells[total], "Total");
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", totalLength);
    EXPECT_EQ(cells[total + 5], expected);
}

// A column stands on vertical bars with flat stirrups; its list is of type 13.
TEST_F(ComplexCreationTest, AColumnWithItsList) {
    std::vector<API_Guid> pieces;
    for (int i = 0; i < 4; ++i)
        pieces.push_back(Add("rf_rebar", {1.0 + i, 1.0},
                             {Param::Number("bOnlyOneBar", 1, APIParT_Boolean),
                              Param::Number("iPosition", 2, APIParT_Integer)}));
    pieces.push_back(
        Add("rf_stirrup", {1.0, 1.0}, {Param::Number("iPosition", 1, APIParT_Integer)}));
    project().Select(pieces);
    AnswerIdDialog("K3", true);
    host().script().AnswerPoint({20.0, 10.0, 0.0});
    host().script().AnswerPoint({30.0, 10.0, 0.0});
    ObjectCreator column(3);
    EXPECT_TRUE(CreateComplexElement(column));
    ASSERT_EQ(Objects("rf_column").size(), 1u);
    const std::vector<API_Guid> lists = Objects("rf_list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(ParamOf(lists[0], "ironListType").number, 13.0);
    EXPECT_EQ(UndoNames().back(), "[morvex] Reinforcement column");
    ASSERT_EQ(project().details.size(), 1u);
    EXPECT_EQ(project().details[0].name, "K3 column");
    EXPECT_EQ(project().details[0].ref, "K3");
}

// A cancelled list point leaves the object and its drawing.
TEST_F(ComplexCreationTest, ACancelledListPointKeepsTheBeam) {
    SelectBeamPieces();
    AnswerIdDialog("B7", true);
    host().script().AnswerPoint({20.0, 10.0, 0.0});
    host().script().CancelPoint();
    ObjectCreator beam(2);
    EXPECT_TRUE(CreateComplexElement(beam));
    EXPECT_EQ(Objects("rf_beam").size(), 1u);
    EXPECT_TRUE(Objects("rf_list").empty());
    EXPECT_EQ(project().details.size(), 1u);
    EXPECT_EQ(UndoNames().size(), 1u);
}

TEST_F(ComplexCreationTest, ACrowningAsksForNoList) {
    std::vector<API_Guid> pieces = {
        Add("rf_stirrup", {0, 0}, {Param::Number("iPosition", 1, APIParT_Integer)})};
    project().Select(pieces);
    // The checkbox is hidden for a crowning.
    Queue("dialog 32511\n  type 4 \"K1\"\n  click 1\nend\n");
    host().script().AnswerPoint({4.0, 4.0, 0.0});
    ObjectCreator crowning(1);
    EXPECT_TRUE(CreateComplexElement(crowning));
    EXPECT_EQ(Objects("rf_crowning").size(), 1u);
    EXPECT_TRUE(Objects("rf_list").empty());
    EXPECT_EQ(UndoNames().size(), 1u);
}

// A crowning groups its bars by their first geometry value alone, but each
// bar keeps its own geometry: the group's ID and quality change, its rows do
// not, and the crowning holds every bar's own rows.
TEST_F(ComplexCreationTest, ACrowningGroupsItsBarsButKeepsTheirGeometry) {
    const auto vertical = [&](double x, std::vector<double> data) {
        return Add("rf_rebar", {x, 0.0},
                   {Param::Number("bOnlyOneBar", 1, APIParT_Boolean),
                    Param::Number("iPosition", 2, APIParT_Integer),
                    Param::Numbers("ironData", 1, 3, data)});
    };
    const std::vector<API_Guid> pieces = {vertical(0, {12, 4, 3.0}), vertical(1, {12, 2, 2.5})};
    project().Select(pieces);
    Queue("dialog 32511\n  type 4 \"K1\"\n  click 1\nend\n");
    host().script().AnswerPoint({4.0, 4.0, 0.0});
    ObjectCreator crowning(1);
    EXPECT_TRUE(CreateComplexElement(crowning));
    EXPECT_TRUE(ReportTexts().empty());
    const std::vector<API_Guid> crownings = Objects("rf_crowning");
    ASSERT_EQ(crownings.size(), 1u);

    EXPECT_EQ(ParamOf(pieces[0], "ironData").numbers, (std::vector<double>{12, 4, 3.0}));
    EXPECT_EQ(ParamOf(pieces[1], "ironData").numbers, (std::vector<double>{12, 2, 2.5}));
    EXPECT_EQ(ParamOf(pieces[0], "strIronID").TextUtf8(), "K1 - 1");
    EXPECT_EQ(ParamOf(pieces[1], "strIronID").TextUtf8(), "K1 - 1");
    const hostsim::Param& data = ParamOf(crownings[0], "ironData");
    ASSERT_EQ(data.rows, 2);
    std::vector<std::vector<double>> rows;
    for (int32_t r = 0; r < data.rows; ++r)
        rows.push_back({data.At(r, 0), data.At(r, 1), data.At(r, 2)});
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::vector<double>>{{12, 2, 2.5}, {12, 4, 3.0}}));
    EXPECT_EQ(ParamOf(crownings[0], "ironID").TextsUtf8(),
              (std::vector<std::string>{"K1 - 1", "K1 - 1"}));
}

// The selection's checks stop the command before the dialog with the
// message of the fault; nothing changes.
TEST_F(ComplexCreationTest, SelectionChecksStopWithTheirMessage) {
    const auto bar = [&](double x, double position, double single = 1,
                         std::vector<double> type = {1, 1, 3, 0}) {
        return Add("rf_rebar", {x, 0.0},
                   {Param::Number("bOnlyOneBar", single, APIParT_Boolean),
                    Param::Number("iPosition", position, APIParT_Integer),
                    Param::Numbers("ironType", 1, 4, type)});
    };
    const auto piece = [&](const char* part, double position) {
        return Add(part, {0.0, 0.0}, {Param::Number("iPosition", position, APIParT_Integer)});
    };
    const auto beamWith = [&](API_Guid extra) {
        std::vector<API_Guid> pieces = BeamPieces();
        pieces.push_back(extra);
        return pieces;
    };
    // Four bars and a stirrup of the positions given.
    const auto frame = [&](double bars, double stirrup) {
        std::vector<API_Guid> pieces;
        for (int i = 0; i < 4; ++i)
            pieces.push_back(bar(i, bars));
        pieces.push_back(piece("rf_stirrup", stirrup));
        return pieces;
    };
    const struct {
        const char* what;
        int32_t kind;
        std::function<std::vector<API_Guid>()> select;
        const char* message;
    } cases[] = {
        {"bar lying for a column", 3, [&] { return BeamPieces(1); },
         "The rebars must be vertical!"},
        {"bar tilted too far", 2, [&] { return BeamPieces(1.15); },
         "The rebars of a beam must be horizontal!"},
        {"a mesh among them", 2,
         [&] {
             return beamWith(Add("rf_mesh", {0, 0}));
         },
         "Complex elements can only contain bars, stirrups and concrete blocks!"},
        {"a single rebar among them", 2,
         [&] {
             return beamWith(Add("rf_single_rebar", {0, 0}));
         },
         "Complex elements can only contain bars, stirrups and concrete blocks!"},
        {"no stirrup", 2,
         [&] {
             std::vector<API_Guid> pieces = BeamPieces();
             pieces.pop_back();
             return pieces;
         },
         "Select a minimum of 4 rebars and one stirrup!"},
        {"a column's stirrup standing", 3, [&] { return frame(2, 2); },
         "The stirrups must be horizontal!"},
        {"a beam's stirrup lying", 2, [&] { return frame(1, 1); },
         "The stirrups of a beam must be vertical!"},
        {"a bar of several bars", 2,
         [&] {
             std::vector<API_Guid> pieces = BeamPieces();
             pieces.push_back(bar(9, 1, 0));
             return pieces;
         },
         "Only singular Rebars can be used for creating complex elements! "},
        {"a polygonal bar in a crowning", 1,
         [&] {
             return std::vector<API_Guid>{bar(0, 2, 1, {1, 2, 3, 0})};
         },
         "Using polygonal rebars for generating crowns is not supported!"},
        {"a lying concrete block in a crowning", 1,
         [&] {
             return std::vector<API_Guid>{piece("rf_stirrup", 1), piece("rf_concrete", 1)};
         },
         "The concrete blocks of a crowning must be vertical!"},
        {"only concrete blocks for a crowning", 1,
         [&] {
             return std::vector<API_Guid>{piece("rf_concrete", 2), piece("rf_concrete", 2)};
         },
         "Select at least 1 rebar or 1 stirrup!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host().ResetProject();
        LoadLibrary();
        project().Select(c.select());
        const hostsim::Model before = project().model();
        ObjectCreator creator(c.kind);
        EXPECT_FALSE(CreateComplexElement(creator));
        EXPECT_TRUE(project().model() == before);
        EXPECT_TRUE(journal().undoSteps.empty());
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{c.message});
        journal().reports.clear();
    }
}

// 1.05 lies inside the tolerance.
TEST_F(ComplexCreationTest, ABarWithinTheToleranceStillPasses) {
    SelectBeamPieces(1.05);
    AnswerIdDialog("B1", false);
    host().script().AnswerPoint({20.0, 10.0, 0.0});
    ObjectCreator beam(2);
    EXPECT_TRUE(CreateComplexElement(beam));
    EXPECT_EQ(Objects("rf_beam").size(), 1u);
    EXPECT_TRUE(Objects("rf_list").empty());
}

// Missing defaults are found before anything changes: the pieces keep their
// IDs and no drawing is made.
TEST_F(ComplexCreationTest, MissingDefaultsChangeNothing) {
    const std::vector<API_Guid> pieces = SelectBeamPieces();
    AnswerIdDialog("B7", true);
    host().script().AnswerPoint({20.0, 10.0, 0.0});
    host().faults().Inject("GetElementDefaults", 1, APIERR_GENERAL);
    ObjectCreator beam(2);
    EXPECT_TRUE(CreateComplexElement(beam));
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{"Error while collecting default parameters!"});
    EXPECT_TRUE(journal().undoSteps.empty());
    EXPECT_EQ(ParamOf(pieces[0], "strIronID").TextUtf8(), "");
    EXPECT_TRUE(project().details.empty());
}

// A refused object is told in words and takes the whole step back: the
// pieces keep their IDs, and no drawing or list is made, whether the host
// refused the element (also on a locked layer) or the command around it.
TEST_F(ComplexCreationTest, ARefusedObjectGetsNoDrawingOrList) {
    const struct {
        const char* service;
        int call;
        bool lockedLayer;
    } cases[] = {{"CreateElement", 1, false}, {"UndoableCommand", 3, false}, {"", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lockedLayer ? "locked layer" : c.service);
        host().ResetProject();
        LoadLibrary();
        const std::vector<API_Guid> pieces = SelectBeamPieces();
        const int16_t locked = project().AddLayer("locked", true);
        const hostsim::Model before = project().model();
        if (c.lockedLayer) {
            Queue("dialog 32511\n  type 4 \"B7\"\n  pick 6 " + std::to_string(locked) +
                  "\n  tick 7 on\n  click 1\nend\n");
        } else {
            AnswerIdDialog("B7", true);
            host().faults().Inject(c.service, c.call, APIERR_GENERAL);
        }
        host().script().AnswerPoint({20.0, 10.0, 0.0});
        ObjectCreator beam(2);
        EXPECT_TRUE(CreateComplexElement(beam));
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Error while creating the object!"});
        EXPECT_TRUE(Objects("rf_beam").empty());
        EXPECT_TRUE(project().details.empty());
        EXPECT_TRUE(Objects("rf_list").empty());
        EXPECT_EQ(ParamOf(pieces[0], "strIronID").TextUtf8(), "");
        EXPECT_EQ(ParamOf(pieces[4], "strIronID").TextUtf8(), "");
        EXPECT_EQ(journal().undoSteps.size(), 1u);
        EXPECT_TRUE(journal().undoSteps.empty() || journal().undoSteps[0].rolledBack);
        EXPECT_TRUE(project().model() == before);
        EXPECT_TRUE(host().script().points.empty()) << "the list's point was asked for";
        journal().reports.clear();
    }
}

// Every host service the creation calls fails in turn at each of its calls:
// the creation then either does its whole job or leaves the model as it was
// and tells the user in words; the host is never misused and nothing leaks.
TEST_F(ComplexCreationTest, EveryFailingHostCallLeavesTheModelWholeOrAsItWas) {
    StartBeamCreation();
    const hostsim::Model before = project().model();
    RunBeamCreation();
    ASSERT_TRUE(ReportTexts().empty());
    const hostsim::Model whole = project().model();
    // The services that read or change the model, ask the user or switch
    // windows; memory and dialog-kit failures are left to their own tests.
    const std::vector<std::pair<std::string, int>> calls = CallCounts(
        {"GetSelection",    "Goodies:NTOE",       "ElementFilter",        "GetElement",
         "GetElementMemo",  "SearchLibraryPart",  "GetLibraryPart",       "Goodies:RPAS",
         "Database:CABO",   "Database:GDAT",      "Database:NDAT",        "Automate:CHWD",
         "UndoableCommand", "GetElementDefaults", "GetLibraryPartParams", "CreateElement",
         "ChangeElement",   "ChangeElements",     "SetElementUserData",   "Interface:IPOI",
         "HandleSize"});
    // Left to the reading's own code: the element collector's selection fetch
    // (GetSelection 2) and the piece reader's change outside undo that sets
    // its dummy back (every second ChangeElements up to 10).
    const auto notOurs = [](const std::string& service, int k) {
        return (service == "GetSelection" && k == 2) ||
               (service == "ChangeElements" && k <= 10 && k % 2 == 0);
    };
    for (const auto& [service, count] : calls) {
        for (int k = 1; k <= count; ++k) {
            if (notOurs(service, k))
                continue;
            SCOPED_TRACE(service + " call " + std::to_string(k));
            StartBeamCreation();
            host().faults().Inject(service, k, APIERR_MEMFULL);
            const int64_t handles = host().LiveHandles(), memos = host().LiveMemos();
            RunBeamCreation();
            const bool asBefore = project().model() == before;
            EXPECT_TRUE(asBefore || project().model() == whole);
            if (asBefore) {
                const std::vector<std::string> texts = ReportTexts();
                EXPECT_FALSE(texts.empty()) << "nothing was said";
                for (const std::string& text : texts)
                    EXPECT_TRUE(std::any_of(text.begin(), text.end(), ::isalpha)) << text;
            }
            EXPECT_EQ(project().currentDatabase, hostsim::kFloorPlanDatabaseId);
            EXPECT_TRUE(journal().misuse.empty()) << journal().misuse.front();
            EXPECT_EQ(host().LiveHandles(), handles);
            EXPECT_EQ(host().LiveMemos(), memos);
            journal().misuse.clear();
        }
    }
}

} // namespace

// A failed process-window close or phase, no resource module for the dialog,
// a dialog the host could not run or a layer control it did not make, at any
// call: the host is never misused (no window over another, no value without a
// phase, no dialog without the module, no value on a plain user item), and a
// creation that stops says so.
TEST_F(ComplexCreationTest, WindowAndResourceFaultsNeverMisuseTheHost) {
    StartBeamCreation();
    const hostsim::Model before = project().model();
    RunBeamCreation();
    ASSERT_TRUE(journal().misuse.empty()) << journal().misuse.front();
    const std::vector<std::pair<std::string, int>> calls =
        CallCounts({"Interface:CPWD", "Interface:SPRP", "OwnResourceModule", "DialogKit:MODL",
                    "Interface:SUCC"});
    ForEachFailedCall(calls, [&] {
        EXPECT_TRUE(journal().misuse.empty()) << journal().misuse.front();
        if (project().model() == before) {
            EXPECT_FALSE(ReportTexts().empty()) << "nothing was said";
        }
    });
}

// A failed dialog value or resource string read at any call: the creation
// does its whole job or leaves the model as it was and says so; a beam
// without the list the user asked for, or a drawing named by an error text,
// is neither.
TEST_F(ComplexCreationTest, EveryFailedDialogValueOrStringReadLeavesTheModelWholeOrAsItWas) {
    StartBeamCreation();
    const hostsim::Model before = project().model();
    RunBeamCreation();
    ASSERT_TRUE(ReportTexts().empty());
    const hostsim::Model whole = project().model();
    const std::vector<std::pair<std::string, int>> calls =
        CallCounts({"DialogKit:GVAL", "OwnResourceModule"});
    ForEachFailedCall(calls, [&] {
        const bool asBefore = project().model() == before;
        EXPECT_TRUE(asBefore || project().model() == whole);
        if (asBefore) {
            EXPECT_FALSE(ReportTexts().empty()) << "nothing was said";
        }
        EXPECT_TRUE(journal().misuse.empty()) << journal().misuse.front();
    });
}

// The user cancels at each cancel check of the creation in turn, whichever
// window it falls in: the model stays as it was and no undo step is kept.
TEST_F(ComplexCreationTest, ACancelAtAnyCheckLeavesTheModelAsItWas) {
    StartBeamCreation();
    const hostsim::Model before = project().model();
    ObjectCreator clean(2);
    CreateComplexElement(clean);
    const int checks = host().faults().Calls("Interface:CANC");
    ASSERT_GT(checks, 1);
    for (int k = 1; k <= checks; ++k) {
        SCOPED_TRACE("cancel at check " + std::to_string(k));
        StartBeamCreation();
        host().script().CancelCheckAt(k);
        ObjectCreator beam(2);
        CreateComplexElement(beam);
        EXPECT_TRUE(host().script().cancelAtCheck.empty()) << "the cancel never came";
        EXPECT_TRUE(project().model() == before);
        EXPECT_TRUE(journal().undoSteps.empty());
        EXPECT_TRUE(journal().misuse.empty()) << journal().misuse.front();
        host().script().Clear();
        journal().answerFailures.clear();
        journal().misuse.clear();
    }
}
