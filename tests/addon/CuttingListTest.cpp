// The cutting-list command end to end: the add-on's command runs in-process
// against the stand-in host.
#include "AddonHost.h"

#include "cutlist/CuttingList.h"
#include "hostsim/ParamScripts.h"
#include "hostsim/ServiceNames.h"

#include <algorithm>
#include <set>

namespace {

using hostsim::Param;

const char* const Finished = "Optimalization finished!";

class CuttingListTest : public AddonTest {
  protected:
    void SetUp() override {
        AddonTest::SetUp();
        LoadLibrary();
    }

    // A placed object whose derived values its script has computed.
    API_Guid Add(const std::string& part, API_Coord pos, const hostsim::ParamList& overrides = {},
                 int16_t layer = 1) {
        const API_Guid guid = project().AddObject(part, pos, overrides, layer);
        hostsim::Element* e = project().Find(guid);
        hostsim::RunParamScript(project().FindPartByIndex(e->object.libInd)->script, *e);
        return guid;
    }

    // Two equal bars under different IDs, a different bar, a stirrup and a
    // concrete block.
    void AddDrawing() {
        barA = Add("rf_rebar", {0, 0}, {Param::Text("strIronID", "7")});
        barB = Add("rf_rebar", {1, 0}, {Param::Text("strIronID", "3")});
        barC = Add("rf_rebar", {2, 0},
                   {Param::Numbers("ironData", 1, 3, {16, 2, 5.0}), Param::Text("strIronID", "3")});
        stirrup = Add("rf_stirrup", {3, 0});
        concrete = Add("rf_concrete", {4, 0}, {Param::Text("strIronID", "K")});
    }

    std::string Text(const API_Guid& guid, const char* name) {
        return hostsim::FindParam(project().Find(guid)->params, name)->TextUtf8();
    }
    const Param& ParamOf(const API_Guid& guid, const char* name) {
        return *hostsim::FindParam(project().Find(guid)->params, name);
    }
    std::vector<API_Guid> Lists() {
        std::vector<API_Guid> out;
        const hostsim::LibPart* list = project().FindPart("rf_list");
        for (const auto& e : project().elements)
            if (e.type == API_ObjectID && e.object.libInd == list->index)
                out.push_back(e.guid);
        return out;
    }

    API_Guid barA{}, barB{}, barC{}, stirrup{}, concrete{};
};

TEST_F(CuttingListTest, WholeDrawingMergesRenumbersRewritesAndPlacesANewList) {
    AddDrawing();
    host().script().AnswerPoint({5.0, 6.0, 0.0});

    CreateCuttingList(3);

    // The stirrup without an ID gets the smallest free number (1), the second
    // bar with ID 3 the next one (2); equal bars 7 and 3 share the ID that
    // sorts first (3).
    EXPECT_EQ(Text(stirrup, "strIronID"), "1");
    EXPECT_EQ(Text(barC, "strIronID"), "2");
    EXPECT_EQ(Text(barA, "strIronID"), "3");
    EXPECT_EQ(Text(barB, "strIronID"), "3");
    EXPECT_EQ(Text(concrete, "strIronID"), "0");
    EXPECT_EQ(project().Find(barA)->infoText, u"3");

    const std::vector<API_Guid> lists = Lists();
    ASSERT_EQ(lists.size(), 1u);
    const hostsim::Element& list = *project().Find(lists[0]);
    EXPECT_DOUBLE_EQ(list.object.pos.x, 5.0);
    EXPECT_DOUBLE_EQ(list.object.pos.y, 6.0);
    const Param& strings = ParamOf(lists[0], "ironStringData");
    // Sorted 1, 2, 3; the concrete block is not listed.
    ASSERT_EQ(strings.rows, 3);
    EXPECT_EQ(strings.TextsUtf8()[0], "1");
    EXPECT_EQ(strings.TextsUtf8()[2], "2");
    EXPECT_EQ(strings.TextsUtf8()[4], "3");
    const Param& listing = ParamOf(lists[0], "ironListingData");
    // The merged group's piece count is the sum of both bars'.
    const double oneBar = ParamOf(barA, "ironListingData").At(0, 0);
    EXPECT_DOUBLE_EQ(listing.At(2, 0), 2 * oneBar);
    EXPECT_DOUBLE_EQ(ParamOf(lists[0], "bDataInput").number, 1.0);
    EXPECT_GT(ParamOf(lists[0], "tableContentTexts").rows, 0);

    // A new list was placed: no closing message, one undo step.
    EXPECT_TRUE(ReportTexts().empty());
    ASSERT_EQ(journal().undoSteps.size(), 1u);
    EXPECT_EQ(journal().undoSteps[0].name, "[morvex] Reinforcement");
    // Outside undo only the readers' own re-evaluation writes happen.
    for (const auto& c : journal().elementChanges) {
        if (!c.inCommand) {
            EXPECT_EQ(c.kind, hostsim::ChangeKind::Changed);
        }
    }
    EXPECT_EQ(host().Undo(), NoError);
    EXPECT_TRUE(Lists().empty());
    EXPECT_EQ(Text(barA, "strIronID"), "7");
    EXPECT_EQ(host().LiveHandles(), 0);
}

TEST_F(CuttingListTest, ASelectedListIsUpdatedAndTheRunSaysItFinished) {
    AddDrawing();
    const API_Guid list = Add("rf_list", {9, 9});
    CreateCuttingList(3);
    EXPECT_EQ(Lists(), std::vector<API_Guid>{list});
    EXPECT_EQ(ParamOf(list, "ironStringData").rows, 3);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{Finished});
}

TEST_F(CuttingListTest, TwoListsStopTheCommandWithTheMessageOfTheirKind) {
    AddDrawing();
    const API_Guid one = Add("rf_list", {9, 9});
    const API_Guid two = Add("rf_list", {9, 19});
    CreateCuttingList(3);
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{
                  "Only one visible (or selected) cutting list can be placed, when starting "
                  "optimalization!"});
    journal().reports.clear();
    host().Select({barA, one, two});
    CreateCuttingList(3);
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{"Please, select only one list object (rf_list)!"});
    EXPECT_TRUE(journal().undoSteps.empty());
}

struct LockedCase {
    int answer;
    bool rewritten;
};

class LockedLayerTest : public CuttingListTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(LockedLayerTest, TheQuestionDecidesAndTheLayerIsLockedAgain) {
    const int16_t locked = project().AddLayer("locked", true);
    const API_Guid bar = Add("rf_rebar", {0, 0}, {Param::Text("strIronID", "9")}, locked);
    const API_Guid list = Add("rf_list", {9, 9});
    hostsim::DialogAnswer answer;
    answer.resId = 32510;
    answer.item = GetParam().answer;
    host().script().AnswerDialog(answer);
    CreateCuttingList(3);
    EXPECT_EQ(project().Find(bar)->infoText, GetParam().rewritten ? u"9" : u"");
    EXPECT_EQ(ParamOf(list, "ironStringData").rows, GetParam().rewritten ? 1 : 0);
    EXPECT_TRUE(project().FindLayer(locked)->locked);
    ASSERT_EQ(journal().dialogs.size(), 1u);
    EXPECT_EQ(journal().dialogs[0].resId, 32510);
    EXPECT_EQ(journal().dialogs[0].result, GetParam().answer);
    // "Yes" opens the layer for the rewrite only; "No" touches no layer.
    EXPECT_EQ(journal().layerChanges.empty(), !GetParam().rewritten);
    for (const auto& c : journal().layerChanges)
        EXPECT_TRUE(c.inCommand);
    EXPECT_EQ(ReportTexts().size(), GetParam().rewritten ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, LockedLayerTest,
                         ::testing::Values(LockedCase{1, true}, LockedCase{2, false}));

TEST_F(CuttingListTest, ASelectedListOnItsOwnLockedLayerIsStillFilled) {
    const int16_t locked = project().AddLayer("lists", true);
    Add("rf_rebar", {0, 0});
    const API_Guid list = Add("rf_list", {9, 9}, {}, locked);
    hostsim::DialogAnswer yes;
    yes.resId = 32510;
    host().script().AnswerDialog(yes);
    CreateCuttingList(3);
    EXPECT_EQ(ParamOf(list, "ironStringData").rows, 1);
    EXPECT_TRUE(project().FindLayer(locked)->locked);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{Finished});
}

TEST_F(CuttingListTest, ACancelInAnyPhaseLeavesTheModelAsItWas) {
    AddDrawing();
    const API_Guid list = Add("rf_list", {9, 9});
    for (int check = 1;; ++check) {
        host().script().CancelProcessAt(check);
        CreateCuttingList(3);
        ASSERT_FALSE(journal().processWindows.empty());
        if (!journal().processWindows.back().cancelled) {
            // Past the last check the run goes through.
            EXPECT_GT(check, 5);
            EXPECT_EQ(journal().undoSteps.size(), 1u);
            break;
        }
        EXPECT_TRUE(journal().undoSteps.empty()) << check;
        EXPECT_EQ(Text(barA, "strIronID"), "7") << check;
        EXPECT_EQ(ParamOf(list, "ironStringData").rows, 0) << check;
        EXPECT_TRUE(ReportTexts().empty()) << check;
        ASSERT_FALSE(journal().processWindows.empty());
        EXPECT_TRUE(journal().processWindows.back().closed);
        host().script().Clear();
        journal().ClearEvents();
    }
}

TEST_F(CuttingListTest, AFailedUndoableCommandIsReportedNotCalledFinished) {
    AddDrawing();
    Add("rf_list", {9, 9});
    host().faults().Inject("UndoableCommand", 1, APIERR_GENERAL);
    CreateCuttingList(3);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Error while modifying the object!"});
    EXPECT_EQ(Text(barA, "strIronID"), "7");
}

// Host errors while the pieces or the selected list are changed: the command
// answers an error, so the host takes its undo step back; the error is
// reported once, naming the first piece that could not be changed, and the
// closing message is left out.
struct ChangeFault {
    const char* service;
    std::vector<int> calls; // k-th call from the command's start
    int piece;              // the piece named (index into the drawing's pieces), -1: the list
};

class RewriteFaultTest : public CuttingListTest,
                         public ::testing::WithParamInterface<ChangeFault> {};

TEST_P(RewriteFaultTest, IsReportedOnceWithoutTheClosingMessage) {
    AddDrawing();
    const API_Guid list = Add("rf_list", {9, 9});
    const std::vector<API_Guid> pieces{barA, barB, barC, stirrup, concrete};
    std::vector<std::string> before;
    for (const API_Guid& guid : pieces)
        before.push_back(Text(guid, "strIronID"));
    for (int k : GetParam().calls)
        host().faults().Inject(GetParam().service, k, APIERR_GENERAL);
    CreateCuttingList(3);
    const std::string named =
        GetParam().piece < 0
            ? ""
            : " " + hostsim::GuidToString(pieces[static_cast<size_t>(GetParam().piece)]);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Error while modifying the object!" + named});
    // The model is as before the command: no piece rewritten, the list empty.
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(Text(pieces[i], "strIronID"), before[i]) << i;
    EXPECT_EQ(ParamOf(list, "ironStringData").rows, 0);
    ASSERT_EQ(journal().undoSteps.size(), 1u);
    EXPECT_TRUE(journal().undoSteps[0].rolledBack);
    EXPECT_EQ(Lists(), std::vector<API_Guid>{list});
    EXPECT_EQ(host().LiveHandles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, RewriteFaultTest,
                         ::testing::Values(ChangeFault{"ChangeElement", {1}, 4},
                                           ChangeFault{"ChangeElement", {1, 2}, 4},
                                           ChangeFault{"ChangeElement", {5}, 0},
                                           ChangeFault{"ChangeElements", {6}, -1},
                                           ChangeFault{"ChangeElements", {7}, -1}));

TEST_F(CuttingListTest, AnUnlistedBarTakesInAnEqualListedOneAndTheListShowsIt) {
    const API_Guid unlisted =
        Add("rf_rebar", {0, 0}, {Param::Text("strIronID", "1"), Param::Number("bIsListing", 0)});
    const API_Guid listed = Add("rf_rebar", {1, 0}, {Param::Text("strIronID", "2")});
    const API_Guid list = Add("rf_list", {9, 9});
    CreateCuttingList(3);
    EXPECT_EQ(Text(unlisted, "strIronID"), "1");
    EXPECT_EQ(Text(listed, "strIronID"), "1");
    const Param& strings = ParamOf(list, "ironStringData");
    ASSERT_EQ(strings.rows, 1);
    EXPECT_EQ(strings.TextsUtf8()[0], "1");
    // Only the listed bar counts.
    EXPECT_DOUBLE_EQ(ParamOf(list, "ironListingData").At(0, 0),
                     ParamOf(listed, "ironListingData").At(0, 0));
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{Finished});
}

// The window is closed once, and a window the host did not open gets no
// phases, values or close.
TEST_F(CuttingListTest, TheProcessWindowIsClosedOnceAndOnlyWhenOpen) {
    AddDrawing();
    const API_Guid list = Add("rf_list", {9, 9});
    for (const bool opens : {true, false}) {
        journal().ClearEvents();
        if (!opens)
            host().faults().Inject("Interface:IPWD", 1, APIERR_GENERAL);
        CreateCuttingList(3);
        for (const std::string& line : journal().log)
            EXPECT_EQ(line.find("close with none open"), std::string::npos) << line;
        EXPECT_EQ(journal().processWindows.size(), opens ? 1u : 0u);
        EXPECT_TRUE(journal().misuse.empty()) << ::testing::PrintToString(journal().misuse);
        EXPECT_EQ(ParamOf(list, "ironStringData").rows, 3);
    }
}

TEST_F(CuttingListTest, InvalidRebarDataIsTheOnlyMessage) {
    Add("rf_rebar", {0, 0}, {Param::Numbers("ironType", 1, 4, {1, 1, 0, 0})});
    Add("rf_list", {9, 9});
    CreateCuttingList(3);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Invalid rebar data!"});
}

TEST_F(CuttingListTest, OnlyUnlistedPiecesAreRewrittenAndReported) {
    const API_Guid block = Add("rf_concrete", {0, 0}, {Param::Text("strIronID", "K")});
    host().script().AnswerPoint({1, 1, 0});
    CreateCuttingList(3);
    EXPECT_EQ(Text(block, "strIronID"), "0");
    EXPECT_TRUE(Lists().empty());
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{
                                 "All visible (or chosen) elements are non-listable elements!"});
    // Nothing to list: no click is asked for.
    EXPECT_TRUE(journal().pointInputs.empty());
    EXPECT_EQ(host().script().points.size(), 1u);
    host().script().Clear();
}

TEST_F(CuttingListTest, ADrawingWithoutObjectsSaysNothing) {
    CreateCuttingList(3);
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_TRUE(journal().undoSteps.empty());
}

// Every host service the command calls, failing at each of its calls: the
// command never misuses the host, and either does its whole job or leaves the
// model as before its undo step, or leaves out whole elements or the list,
// and says in words what failed.
class CuttingListFaultTest : public CuttingListTest {
  protected:
    // What the command decides about the model; no GUIDs, so two runs compare.
    struct Shot {
        int16_t layer;
        int32_t libInd;
        double x, y;
        std::u16string info;
        hostsim::ParamList params;
        bool operator==(const Shot& o) const {
            return layer == o.layer && libInd == o.libInd && x == o.x && y == o.y &&
                   info == o.info && params == o.params;
        }
    };
    std::vector<Shot> Snapshot() {
        std::vector<Shot> out;
        for (const auto& e : project().elements)
            out.push_back(
                {e.layer, e.object.libInd, e.object.pos.x, e.object.pos.y, e.infoText, e.params});
        return out;
    }
    bool UndoStepInEffect() {
        for (const auto& step : journal().undoSteps)
            if (!step.rolledBack)
                return true;
        return false;
    }

    // A fresh drawing with the list that the scenario names.
    void Scenario(bool newList) {
        host().ResetProject();
        BindInProcessAddOn();
        LoadLibrary();
        AddDrawing();
        if (newList)
            host().script().AnswerPoint({5.0, 6.0, 0.0});
        else
            Add("rf_list", {9, 9});
    }

    void RunEveryFault(bool newList) {
        Scenario(newList);
        CreateCuttingList(3);
        const std::vector<Shot> whole = Snapshot();
        const std::vector<std::string> wholeReports = ReportTexts();
        ASSERT_TRUE(UndoStepInEffect());
        ASSERT_TRUE(journal().misuse.empty());
        std::vector<std::pair<std::string, int>> calls;
        for (const hostsim::ServiceName& service : hostsim::ServiceNames()) {
            std::vector<std::string> names;
            if (service.codes.empty())
                names.push_back(service.name);
            for (const char* code : service.codes)
                names.push_back(std::string(service.name) + ":" + code);
            for (const std::string& name : names)
                if (Skipped().count(name) == 0 && host().faults().Calls(name) > 0)
                    calls.push_back({name, host().faults().Calls(name)});
        }
        ASSERT_FALSE(calls.empty());

        for (const auto& [service, count] : calls) {
            for (int k = 1; k <= count; ++k) {
                Scenario(newList);
                const std::vector<Shot> before = Snapshot();
                host().faults().Inject(service, k, APIERR_GENERAL);
                CreateCuttingList(3);
                const std::string where = service + " call " + std::to_string(k);
                EXPECT_TRUE(journal().misuse.empty())
                    << where << ": " << ::testing::PrintToString(journal().misuse);
                EXPECT_TRUE(host().faults().Unfired().empty()) << where;
                EXPECT_EQ(host().LiveHandles(), 0) << where;
                EXPECT_EQ(host().LiveMemos(), 0) << where;
                const std::vector<std::string> reports = ReportTexts();
                if (Snapshot() == whole && reports == wholeReports)
                    continue; // the failure did not change the outcome
                // The drawing's element list whose size the host cannot tell
                // looks like an empty drawing, which ends the run silently.
                if (service == "HandleSize" && k == 1 && reports.empty() && !UndoStepInEffect())
                    continue;
                const bool said = !reports.empty() && std::find(reports.begin(), reports.end(),
                                                                Finished) == reports.end();
                EXPECT_TRUE(said) << where << ": " << ::testing::PrintToString(reports);
                if (!UndoStepInEffect()) {
                    // The readers' own re-evaluation aside, nothing changed.
                    const std::vector<Shot> after = Snapshot();
                    ASSERT_EQ(after.size(), before.size()) << where;
                    for (std::size_t i = 0; i < after.size(); ++i) {
                        EXPECT_EQ(after[i].info, before[i].info) << where;
                        for (const char* name : {"strIronID", "ironStringData", "ironType"}) {
                            const Param* a = hostsim::FindParam(after[i].params, name);
                            const Param* b = hostsim::FindParam(before[i].params, name);
                            EXPECT_TRUE(a == b || (a && b && *a == *b)) << where << " " << name;
                        }
                    }
                }
                host().script().Clear();
            }
        }
    }

    // A failed give-back is the host's loss, not the command's; a cancel check
    // answers whether the user cancelled; a report that fails cannot be told.
    static const std::set<std::string>& Skipped() {
        static const std::set<std::string> skipped = {
            "DisposeMemo", "DisposeHandle", "Interface:CANC", "WriteReport", "DisposeParamHandle"};
        return skipped;
    }
};

TEST_F(CuttingListFaultTest, ASelectedListIsFilledWholeOrNotAtAll) {
    RunEveryFault(false);
}

TEST_F(CuttingListFaultTest, ANewListIsPlacedWholeOrNotAtAll) {
    RunEveryFault(true);
}

// Reading stops with its own message before the model is touched.
struct ReadStop {
    const char* name;
    const char* fault;  // a service failing at its first call, or none
    int32_t windowType; // the current window's database type, 0 the floor plan
    const char* message;
};

class ReadStopTest : public CuttingListTest, public ::testing::WithParamInterface<ReadStop> {};

TEST_P(ReadStopTest, SaysWhyAndChangesNothing) {
    AddDrawing();
    const API_Guid list = Add("rf_list", {9, 9});
    if (GetParam().fault != nullptr)
        host().faults().Inject(GetParam().fault, 1, APIERR_GENERAL);
    if (GetParam().windowType != 0) {
        hostsim::Database other;
        other.id = 7;
        other.type = GetParam().windowType;
        other.name = "Section";
        project().details.push_back(other);
        project().currentDatabase = other.id;
    }
    CreateCuttingList(3);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{GetParam().message});
    EXPECT_TRUE(journal().undoSteps.empty());
    EXPECT_TRUE(journal().elementChanges.empty());
    EXPECT_EQ(Text(barA, "strIronID"), "7");
    EXPECT_EQ(ParamOf(list, "ironStringData").rows, 0);
    EXPECT_EQ(ParamOf(barA, "dummy").number, 0.0);
    project().currentDatabase = hostsim::kFloorPlanDatabaseId;
}

INSTANTIATE_TEST_SUITE_P(
    Reading, ReadStopTest,
    ::testing::Values(
        ReadStop{"Stories", "Environment:GSTO", 0, "Error while collecting story information!"},
        ReadStop{"Database", "Database:GDAT", 0, "Error while connecting to database!"},
        ReadStop{"Window", nullptr, 4,
                 "This function is only available on floor plan or in detail window!"}),
    [](const ::testing::TestParamInfo<ReadStop>& info) { return info.param.name; });

// A complex element on a locked layer stops the reading at once: no question,
// no message, nothing changed.
TEST_F(CuttingListTest, AComplexElementOnALockedLayerStopsWithoutAQuestion) {
    const int16_t locked = project().AddLayer("locked", true);
    const API_Guid bar = Add("rf_rebar", {0, 0}, {Param::Text("strIronID", "9")});
    const API_Guid beam = Add("rf_beam", {5, 0}, {Param::Text("strIronID", "B1")}, locked);
    const API_Guid list = Add("rf_list", {9, 9});
    CreateCuttingList(3);
    EXPECT_TRUE(journal().dialogs.empty());
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_TRUE(journal().undoSteps.empty());
    EXPECT_EQ(project().Find(bar)->infoText, u"");
    EXPECT_EQ(Text(beam, "strIronID"), "B1");
    EXPECT_EQ(ParamOf(list, "ironStringData").rows, 0);
    EXPECT_TRUE(project().FindLayer(locked)->locked);
}

// With nothing selected, the floor plan gives the current story's pieces;
// a detail window gives all of its own, whatever their story.
TEST_F(CuttingListTest, TheFloorPlanReadsTheCurrentStoryAndADetailWindowEverything) {
    const int16_t upper = project().AddStory("Upper", 3);
    const API_Guid ground = Add("rf_rebar", {0, 0}, {Param::Text("strIronID", "4")});
    const API_Guid first = Add("rf_rebar", {1, 0}, {Param::Text("strIronID", "5")});
    project().Find(first)->story = upper;
    project().currentStory = upper;
    host().script().AnswerPoint({5, 6, 0});
    CreateCuttingList(3);
    EXPECT_EQ(project().Find(ground)->infoText, u"");
    EXPECT_EQ(project().Find(first)->infoText, u"5");
    std::vector<API_Guid> lists = Lists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(ParamOf(lists[0], "ironStringData").TextsUtf8(),
              (std::vector<std::string>{"5", "B500B"}));

    // The same two bars in a detail drawing: both read, the equal bars merge
    // under the ID that sorts first.
    hostsim::Database detail;
    detail.id = 2;
    detail.name = "D1";
    for (const API_Guid& guid : {ground, first}) {
        hostsim::Element e = *project().Find(guid);
        e.guid = project().NewGuid();
        detail.elements.push_back(e);
    }
    project().details.push_back(detail);
    project().currentDatabase = detail.id;
    journal().ClearEvents();
    host().script().AnswerPoint({7, 8, 0});
    CreateCuttingList(3);
    EXPECT_TRUE(ReportTexts().empty());
    const hostsim::Database& read = *project().FindDatabase(detail.id);
    ASSERT_EQ(read.elements.size(), 3u);
    EXPECT_EQ(read.elements[0].infoText, u"4");
    EXPECT_EQ(read.elements[1].infoText, u"4");
    EXPECT_EQ(hostsim::FindParam(read.elements[2].params, "ironStringData")->rows, 1);
    EXPECT_EQ(project().Find(ground)->infoText, u"");
    project().currentDatabase = hostsim::kFloorPlanDatabaseId;
}

// The reader sets dummy to 1 with one change outside the undo step and leaves
// it there; nothing resets it.
TEST_F(CuttingListTest, DummyIsWrittenOnceAndLeft) {
    AddDrawing();
    Add("rf_list", {9, 9});
    CreateCuttingList(3);
    for (const API_Guid& piece : {barA, barB, barC, stirrup, concrete}) {
        EXPECT_EQ(ParamOf(piece, "dummy").number, 1.0);
        int outside = 0;
        for (const auto& c : journal().elementChanges)
            outside += !c.inCommand && c.guid == piece;
        EXPECT_EQ(outside, 1);
    }
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{Finished});
}

// A piece whose box or a complex element whose parameter script the host
// cannot give stops the reading, naming the element; nothing is rewritten.
TEST_F(CuttingListTest, AFailingBoxOrParameterScriptNamesTheElement) {
    for (const char* fault : {"Database:CABO", "Goodies:RPAS"}) {
        SCOPED_TRACE(fault);
        host().ResetProject();
        BindInProcessAddOn();
        LoadLibrary();
        const bool box = std::string(fault) == "Database:CABO";
        const API_Guid named = box ? Add("rf_rebar", {0, 0}, {Param::Text("strIronID", "3")})
                                   : Add("rf_beam", {0, 0}, {Param::Text("strIronID", "B1")});
        const API_Guid list = Add("rf_list", {9, 9});
        host().faults().Inject(fault, 1, APIERR_GENERAL);
        CreateCuttingList(3);
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Error while reading the element! " +
                                                          hostsim::GuidToString(named)});
        EXPECT_TRUE(journal().undoSteps.empty());
        EXPECT_EQ(project().Find(named)->infoText, u"");
        EXPECT_EQ(ParamOf(list, "ironStringData").rows, 0);
        EXPECT_TRUE(host().faults().Unfired().empty());
    }
}

// The list's own parameter script failing: the list cannot be finished, so
// the host takes the whole step back (pieces and list as before) and the
// failure is said in words instead of the closing message.
TEST_F(CuttingListTest, AFailingListScriptTakesTheStepBackAndIsReported) {
    AddDrawing();
    const API_Guid list = Add("rf_list", {9, 9});
    const std::string idBefore = Text(barA, "strIronID");
    host().faults().Inject("Goodies:RPAS", 1, APIERR_GENERAL);
    CreateCuttingList(3);
    EXPECT_TRUE(host().faults().Unfired().empty());
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Error while modifying the object!"});
    ASSERT_EQ(journal().undoSteps.size(), 1u);
    EXPECT_TRUE(journal().undoSteps[0].rolledBack);
    EXPECT_EQ(Text(barA, "strIronID"), idBefore);
    EXPECT_EQ(ParamOf(list, "ironStringData").rows, 0);
    EXPECT_EQ(ParamOf(list, "bDataInput").number, 0.0);
}

// The object tool's default is a rebar turned on another layer: the new list
// is an rf_list with its own defaults, on the first piece's layer, unturned.
TEST_F(CuttingListTest, ANewListIsAListOnThePiecesLayerWhateverTheObjectDefault) {
    const int16_t pieces = project().AddLayer("pieces");
    const int16_t other = project().AddLayer("other");
    hostsim::ElementDefault tool;
    tool.element.type = API_ObjectID;
    tool.element.layer = other;
    tool.element.object.libInd = project().FindPart("rf_rebar")->index;
    tool.element.object.angle = 1.25;
    tool.element.params = project().FindPart("rf_rebar")->defaults;
    project().defaults.push_back(tool);
    Add("rf_rebar", {0, 0}, {Param::Text("strIronID", "2")}, pieces);
    host().script().AnswerPoint({3, 4, 0});
    CreateCuttingList(3);
    const std::vector<API_Guid> lists = Lists();
    ASSERT_EQ(lists.size(), 1u);
    const hostsim::Element& list = *project().Find(lists[0]);
    EXPECT_EQ(list.layer, pieces);
    EXPECT_EQ(list.object.angle, 0.0);
    EXPECT_DOUBLE_EQ(list.object.pos.x, 3.0);
    EXPECT_DOUBLE_EQ(list.object.pos.y, 4.0);
    EXPECT_EQ(ParamOf(lists[0], "ironStringData").TextsUtf8(),
              (std::vector<std::string>{"2", "B500B"}));
    EXPECT_EQ(hostsim::FindParam(list.params, "bOnlyOneBar"), nullptr);
    EXPECT_TRUE(ReportTexts().empty());
}

// The user cancels the click for the new list: the pieces stay rewritten in
// the step, no list is made, nothing is said and the opened layer is locked
// again.
TEST_F(CuttingListTest, ACancelledClickLeavesThePiecesRewrittenAndNoList) {
    const int16_t locked = project().AddLayer("locked", true);
    const API_Guid bar = Add("rf_rebar", {0, 0}, {Param::Text("strIronID", "6")}, locked);
    hostsim::DialogAnswer yes;
    yes.resId = 32510;
    host().script().AnswerDialog(yes);
    host().script().CancelPoint();
    CreateCuttingList(3);
    EXPECT_EQ(journal().pointInputs.size(), 1u);
    EXPECT_TRUE(Lists().empty());
    EXPECT_EQ(Text(bar, "strIronID"), "6");
    EXPECT_EQ(project().Find(bar)->infoText, u"6");
    ASSERT_EQ(journal().undoSteps.size(), 1u);
    EXPECT_FALSE(journal().undoSteps[0].rolledBack);
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_TRUE(project().FindLayer(locked)->locked);
}

} // namespace
