// Editing complex elements through the stand-in host: the selected ones under
// the ID typed, or those of the ID picked from the "Edit object" list; one
// undo step, the list updated or placed, the drawing matched.
#include "ComplexDialogFixture.h"

#include "complex/ComplexCreation.h"
#include "complex/ComplexEditing.h"
#include "host/HostCalls.h"
#include "hostsim/ParamScripts.h"

#include <algorithm>
#include <cstring>

namespace {

using hostsim::Param;

class ComplexEditingTest : public ComplexDialogTest {
  protected:
    std::string Id(const API_Guid& guid) { return ParamOf(guid, "strIronID").TextUtf8(); }

    // A fresh project with the library and the beam's five pieces; returns the pieces.
    std::vector<API_Guid> FreshBeamPieces() {
        host().ResetProject();
        BindInProcessAddOn();
        LoadLibrary();
        return BeamPieces();
    }

    // A fresh project with the beam's five pieces and the beams B7 and B6
    // after them, all selected; returns the selection.
    std::vector<API_Guid> SelectPiecesAndTwoBeams() {
        std::vector<API_Guid> selection = FreshBeamPieces();
        selection.push_back(AddComplex("rf_beam", "B7", 30));
        selection.push_back(AddComplex("rf_beam", "B6", 40));
        project().Select(selection);
        return selection;
    }
};

// The selected beam takes the new ID and the pieces' summary in one undo step;
// its place stays, and a drawing is made for the new ID.
TEST_F(ComplexEditingTest, ASelectedBeamTakesTheNewIdInOneStep) {
    std::vector<API_Guid> selection = BeamPieces();
    const API_Guid beam = AddComplex("rf_beam", "B7", 30);
    const API_Guid column = AddComplex("rf_column", "K1", 40);
    selection.push_back(beam);
    selection.push_back(column);
    project().Select(selection);
    Queue("dialog 32511\n  type 4 \"B8\"\n  tick 7 off\n  click 1\nend\n");
    ObjectModifier edit(2);
    EXPECT_TRUE(ModifyComplexElement(edit));

    EXPECT_EQ(Id(beam), "B8");
    EXPECT_EQ(project().Find(beam)->infoText, u"B8");
    EXPECT_DOUBLE_EQ(project().Find(beam)->object.pos.x, 30.0);
    EXPECT_EQ(ParamOf(beam, "ironID").rows, 5);
    EXPECT_EQ(Id(column), "K1"); // not of the command's kind
    ASSERT_EQ(journal().undoSteps.size(), 1u);
    EXPECT_EQ(journal().undoSteps[0].name, "[morvex] Reinforcement");
    ASSERT_EQ(project().details.size(), 1u);
    EXPECT_EQ(project().details[0].name, "B8 beam");
    EXPECT_TRUE(Objects("rf_list").empty());
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_EQ(host().Undo(), NoError);
    EXPECT_EQ(Id(beam), "B7");
    EXPECT_EQ(host().LiveHandles(), 0);
}

// A selected list is rewritten where it stands: no point is asked.
TEST_F(ComplexEditingTest, ASelectedListIsUpdatedInPlace) {
    std::vector<API_Guid> selection = BeamPieces();
    const API_Guid beam = AddComplex("rf_beam", "B7", 30);
    const API_Guid list = Add("rf_list", {50, 50});
    selection.push_back(beam);
    selection.push_back(list);
    project().Select(selection);
    Queue("dialog 32511\n  type 4 \"B9\"\n  tick 7 on\n  click 1\nend\n");
    ObjectModifier edit(2);
    EXPECT_TRUE(ModifyComplexElement(edit));
    EXPECT_EQ(Objects("rf_list"), std::vector<API_Guid>{list});
    EXPECT_DOUBLE_EQ(project().Find(list)->object.pos.x, 50.0);
    EXPECT_EQ(ParamOf(list, "ironListName").TextUtf8(), "B9");
    EXPECT_EQ(ParamOf(list, "ironListType").number, 12.0);
    EXPECT_EQ(ParamOf(list, "bDataInput").number, 1.0);
    EXPECT_EQ(journal().undoSteps.size(), 1u);
}

// With only pieces selected, the ID picked from the "Edit object" list
// rewrites every beam of that ID, and a new list is placed.
TEST_F(ComplexEditingTest, TheChosenIdRewritesEveryBeamOfIt) {
    project().Select(BeamPieces());
    const API_Guid a = AddComplex("rf_beam", "B1", 30);
    const API_Guid b = AddComplex("rf_beam", "B2", 40);
    const API_Guid c = AddComplex("rf_beam", "B2", 50);
    Queue("dialog 32512\n  select 4 2\n  tick 5 on\n  click 1\nend\n");
    host().script().AnswerPoint({60.0, 0.0, 0.0});
    ObjectModifier edit(2);
    EXPECT_TRUE(ModifyComplexElement(edit));
    EXPECT_EQ(ParamOf(a, "ironID").rows, 0); // untouched
    EXPECT_EQ(ParamOf(b, "ironID").rows, 5);
    EXPECT_EQ(ParamOf(c, "ironID").rows, 5);
    const std::vector<API_Guid> lists = Objects("rf_list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_DOUBLE_EQ(project().Find(lists[0])->object.pos.x, 60.0);
    EXPECT_EQ(ParamOf(lists[0], "ironListName").TextUtf8(), "B2");
    EXPECT_EQ(journal().undoSteps.size(), 1u);
}

std::vector<API_Guid> GuidsOf(const hostsim::ElementList& elements) {
    std::vector<API_Guid> out;
    for (const auto& e : elements)
        out.push_back(e.guid);
    std::sort(out.begin(), out.end(), [](const API_Guid& a, const API_Guid& b) {
        return std::memcmp(&a, &b, sizeof a) < 0;
    });
    return out;
}

// A beam made from five bars and a stirrup, edited under its own ID with one
// bar fewer: that bar's copy goes, the others stay. Edited again under a new
// ID: a new drawing is made and the old one is left as it was.
TEST_F(ComplexEditingTest, TheDrawingFollowsThePiecesAndANewIdMakesANewOne) {
    std::vector<API_Guid> pieces = BeamPieces();
    pieces.push_back(Add("rf_rebar", {9.0, 3.0},
                         {Param::Number("bOnlyOneBar", 1, APIParT_Boolean),
                          Param::Number("iPosition", 1, APIParT_Integer)}));
    project().Select(pieces);
    Queue("dialog 32511\n  type 4 \"B7\"\n  tick 7 off\n  click 1\nend\n");
    host().script().AnswerPoint({20.0, 10.0, 0.0});
    ObjectCreator create(2);
    ASSERT_TRUE(CreateComplexElement(create));
    ASSERT_EQ(project().details.size(), 1u);
    ASSERT_EQ(project().details[0].elements.size(), 6u);
    const std::vector<API_Guid> copiesBefore = GuidsOf(project().details[0].elements);

    pieces.pop_back();
    project().Select(pieces);
    Queue("dialog 32512\n  select 4 1\n  tick 5 off\n  click 1\nend\n");
    ObjectModifier edit(2);
    ASSERT_TRUE(ModifyComplexElement(edit));
    ASSERT_EQ(project().details.size(), 1u);
    const std::vector<API_Guid> copiesAfter = GuidsOf(project().details[0].elements);
    ASSERT_EQ(copiesAfter.size(), 5u);
    EXPECT_TRUE(std::includes(
        copiesBefore.begin(), copiesBefore.end(), copiesAfter.begin(), copiesAfter.end(),
        [](const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof a) < 0; }));

    const API_Guid beam = Objects("rf_beam").at(0);
    pieces.push_back(beam);
    project().Select(pieces);
    Queue("dialog 32511\n  type 4 \"B9\"\n  tick 7 off\n  click 1\nend\n");
    ASSERT_TRUE(ModifyComplexElement(edit));
    ASSERT_EQ(project().details.size(), 2u);
    EXPECT_EQ(project().details[1].name, "B9 beam");
    EXPECT_EQ(project().details[1].elements.size(), 5u);
    EXPECT_EQ(GuidsOf(project().details[0].elements), copiesAfter);
    EXPECT_EQ(Id(beam), "B9");
    EXPECT_TRUE(ReportTexts().empty());
}

// A drawing whose copies cannot be read whole is never taken as one without
// them: the detail databases not listed, or a copy's record not read, stop
// the edit of the same ID and take its step back, so no second drawing of
// the name and no second copy of a piece appear.
TEST_F(ComplexEditingTest, AnUnreadDrawingGetsNoSecondDrawingOrCopies) {
    for (const char* fault : {"Database:GDDI", "GetElementUserData"}) {
        SCOPED_TRACE(fault);
        host().ResetProject();
        LoadLibrary();
        const std::vector<API_Guid> pieces = BeamPieces();
        project().Select(pieces);
        Queue("dialog 32511\n  type 4 \"B7\"\n  tick 7 off\n  click 1\nend\n");
        host().script().AnswerPoint({20.0, 10.0, 0.0});
        ObjectCreator create(2);
        ASSERT_TRUE(CreateComplexElement(create));
        ASSERT_EQ(project().details.size(), 1u);
        const std::vector<API_Guid> copies = GuidsOf(project().details[0].elements);
        ASSERT_EQ(copies.size(), 5u);
        const hostsim::Model before = project().model();
        journal().undoSteps.clear();

        project().Select(pieces);
        Queue("dialog 32512\n  select 4 1\n  tick 5 off\n  click 1\nend\n");
        // (An element without user data answers APIERR_GENERAL.)
        host().faults().Inject(fault, 1, APIERR_MEMFULL);
        ObjectModifier edit(2);
        EXPECT_TRUE(ModifyComplexElement(edit));
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Error while modifying the object!"});
        ASSERT_EQ(project().details.size(), 1u);
        EXPECT_EQ(GuidsOf(project().details[0].elements), copies);
        ASSERT_EQ(journal().undoSteps.size(), 1u);
        EXPECT_TRUE(journal().undoSteps[0].rolledBack);
        EXPECT_TRUE(project().model() == before);
        journal().reports.clear();
    }
}

// A crowning edited under a new ID: its bars keep their own geometry and
// the crowning holds it; no list is asked for.
TEST_F(ComplexEditingTest, ACrowningKeepsItsBarsGeometry) {
    std::vector<API_Guid> selection;
    for (const std::vector<double>& data : {std::vector<double>{12, 4, 3.0}, {12, 2, 2.5}})
        selection.push_back(Add("rf_rebar", {static_cast<double>(selection.size()), 0.0},
                                {Param::Number("bOnlyOneBar", 1, APIParT_Boolean),
                                 Param::Number("iPosition", 2, APIParT_Integer),
                                 Param::Numbers("ironData", 1, 3, data)}));
    const API_Guid crowning = AddComplex("rf_crowning", "K1", 30);
    selection.push_back(crowning);
    project().Select(selection);
    Queue("dialog 32511\n  type 4 \"K2\"\n  click 1\nend\n");
    ObjectModifier edit(1);
    EXPECT_TRUE(ModifyComplexElement(edit));
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_EQ(Id(crowning), "K2");
    EXPECT_EQ(ParamOf(selection[0], "ironData").numbers, (std::vector<double>{12, 4, 3.0}));
    EXPECT_EQ(ParamOf(selection[1], "ironData").numbers, (std::vector<double>{12, 2, 2.5}));
    EXPECT_EQ(Id(selection[0]), "K2 - 1");
    EXPECT_EQ(Id(selection[1]), "K2 - 1");
    const hostsim::Param& data = ParamOf(crowning, "ironData");
    ASSERT_EQ(data.rows, 2);
    EXPECT_EQ(data.At(0, 2) + data.At(1, 2), 5.5);
    EXPECT_EQ(ParamOf(crowning, "ironID").TextsUtf8(),
              (std::vector<std::string>{"K2 - 1", "K2 - 1"}));
    EXPECT_TRUE(Objects("rf_list").empty());
    EXPECT_TRUE(journal().pointInputs.empty());
    ASSERT_EQ(project().details.size(), 1u);
    EXPECT_EQ(project().details[0].name, "K2 crowning");
    EXPECT_EQ(journal().undoSteps.size(), 1u);
}

// A column edited with a list: the list placed is a column's, of the new ID.
TEST_F(ComplexEditingTest, AColumnGetsAColumnList) {
    std::vector<API_Guid> selection;
    for (int i = 0; i < 4; ++i)
        selection.push_back(Add("rf_rebar", {1.0 + i, 1.0},
                                {Param::Number("bOnlyOneBar", 1, APIParT_Boolean),
                                 Param::Number("iPosition", 2, APIParT_Integer)}));
    selection.push_back(
        Add("rf_stirrup", {1.0, 1.0}, {Param::Number("iPosition", 1, APIParT_Integer)}));
    const API_Guid column = AddComplex("rf_column", "S1", 30);
    selection.push_back(column);
    project().Select(selection);
    Queue("dialog 32511\n  type 4 \"S2\"\n  tick 7 on\n  click 1\nend\n");
    host().script().AnswerPoint({60.0, 0.0, 0.0});
    ObjectModifier edit(3);
    EXPECT_TRUE(ModifyComplexElement(edit));
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_EQ(Id(column), "S2");
    EXPECT_EQ(ParamOf(column, "ironID").rows, 5);
    EXPECT_EQ(ParamOf(column, "ironListingData").rows, 5);
    const std::vector<API_Guid> lists = Objects("rf_list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(ParamOf(lists[0], "ironListType").number, 13.0);
    EXPECT_EQ(ParamOf(lists[0], "ironListName").TextUtf8(), "S2");
    EXPECT_EQ(ParamOf(lists[0], "ironStringData").rows, 2);
    ASSERT_EQ(project().details.size(), 1u);
    EXPECT_EQ(project().details[0].name, "S2 column");
    EXPECT_EQ(journal().undoSteps.size(), 1u);
}

// Picked from the "Edit object" list, an ID whose elements lie partly on a
// locked layer is edited all or nothing: the whole step is taken back and
// said in words.
TEST_F(ComplexEditingTest, AChosenIdWithAnElementOnALockedLayerChangesNothing) {
    const std::vector<API_Guid> pieces = BeamPieces();
    project().Select(pieces);
    const int16_t locked = project().AddLayer("locked", true);
    const API_Guid open = AddComplex("rf_beam", "B2", 30);
    const API_Guid shut = AddComplex("rf_beam", "B2", 40, locked);
    // Their boxes as the previews store them.
    for (const API_Guid& beam : {open, shut})
        hostsim::RunParamScript("complex", *project().Find(beam));
    const hostsim::Model before = project().model();
    Queue("dialog 32512\n  select 4 1\n  tick 5 on\n  click 1\nend\n");
    ObjectModifier edit(2);
    EXPECT_TRUE(ModifyComplexElement(edit));
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{
                  "Error: the selected element is not editable (maybe on locked layer)."});
    EXPECT_EQ(ParamOf(open, "ironID").rows, 0);
    EXPECT_EQ(ParamOf(shut, "ironID").rows, 0);
    EXPECT_EQ(Id(pieces[0]), "");
    EXPECT_TRUE(project().details.empty());
    EXPECT_TRUE(Objects("rf_list").empty());
    EXPECT_TRUE(journal().pointInputs.empty());
    ASSERT_EQ(journal().undoSteps.size(), 1u);
    EXPECT_TRUE(journal().undoSteps[0].rolledBack);
    EXPECT_TRUE(project().model() == before);
}

// The refusals before any dialog: nothing changes.
TEST_F(ComplexEditingTest, RefusalsChangeNothing) {
    const struct {
        const char* what;
        bool mesh;
        bool beams;
        const char* message;
    } cases[] = {
        {"a mesh selected", true, true, "Do not highlight any of the mesh elements!"},
        {"no beam on visible layers", false, false, "Cannot find beam object on visible layers!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host().ResetProject();
        LoadLibrary();
        std::vector<API_Guid> selection = BeamPieces();
        if (c.mesh)
            selection.push_back(Add("rf_mesh", {0, 0}));
        if (c.beams)
            AddComplex("rf_beam", "B1", 30);
        project().Select(selection);
        ObjectModifier edit(2);
        EXPECT_FALSE(ModifyComplexElement(edit));
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(journal().undoSteps.empty());
        journal().reports.clear();
    }
}

// A cancelled ID collection would leave the in-use check a partial list: the
// edit stops before the dialog.
TEST_F(ComplexEditingTest, ACancelledIdCollectionStopsTheEdit) {
    std::vector<API_Guid> selection = BeamPieces();
    const API_Guid beam = AddComplex("rf_beam", "B7", 30);
    AddComplex("rf_beam", "B8", 40);
    selection.push_back(beam);
    project().Select(selection);
    Queue("cancel-process 2");
    ObjectModifier edit(2);
    EXPECT_FALSE(ModifyComplexElement(edit));
    // The pieces were read silently; the one window is the collection's.
    ASSERT_EQ(journal().processWindows.size(), 1u);
    EXPECT_TRUE(journal().processWindows[0].cancelled);
    EXPECT_TRUE(journal().undoSteps.empty());
    EXPECT_EQ(Id(beam), "B7");
}

// A beam that cannot be read is never changed from a cleared record: it is
// skipped and reported, the other beam and the pieces are rewritten in the
// step.
TEST_F(ComplexEditingTest, AnUnreadableElementIsSkippedAndReported) {
    // The selection check, the reading and the ID list read the seven objects
    // 28 times, the pieces' rewrite five: the 34th read is the first beam's.
    for (const int unreadable : {0, 1}) {
        SCOPED_TRACE(unreadable);
        const std::vector<API_Guid> selection = SelectPiecesAndTwoBeams();
        const API_Guid beams[2] = {selection.end()[-2], selection.end()[-1]};
        Queue("dialog 32511\n  type 4 \"B8\"\n  tick 7 off\n  click 1\nend\n");
        host().faults().Inject("GetElement", 34 + unreadable, APIERR_GENERAL);
        ObjectModifier edit(2);
        EXPECT_TRUE(ModifyComplexElement(edit));

        EXPECT_TRUE(host().faults().Unfired().empty());
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Error while modifying the object!"});
        EXPECT_EQ(Id(beams[unreadable]), unreadable == 0 ? "B7" : "B6");
        EXPECT_EQ(project().Find(beams[unreadable])->infoText, u"");
        EXPECT_EQ(ParamOf(beams[unreadable], "ironID").rows, 0);
        EXPECT_EQ(Id(beams[1 - unreadable]), "B8");
        EXPECT_EQ(project().Find(beams[1 - unreadable])->infoText, u"B8");
        EXPECT_EQ(ParamOf(beams[1 - unreadable], "ironID").rows, 5);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(Id(selection[i]).rfind("B8 - ", 0), 0u) << Id(selection[i]);
        ASSERT_EQ(journal().undoSteps.size(), 1u);
        EXPECT_FALSE(journal().undoSteps[0].rolledBack);
        ASSERT_EQ(project().details.size(), 1u);
        EXPECT_EQ(project().details[0].name, "B8 beam");
        EXPECT_TRUE(journal().misuse.empty()) << ::testing::PrintToString(journal().misuse);
        EXPECT_EQ(host().LiveHandles(), 0);
    }
}

// The object IDs in use are read from every object of the plan before the ID
// dialog: an object that cannot be read stops the edit with a message before
// its undo step, instead of letting an ID in use through.
TEST_F(ComplexEditingTest, AnUnreadableObjectWhileListingIdsStopsTheEdit) {
    // The selection check and the reading read the objects 21 times; the
    // next seven reads are the ID list's.
    for (int k = 22; k <= 28; ++k) {
        SCOPED_TRACE(k);
        const std::vector<API_Guid> selection = SelectPiecesAndTwoBeams();
        const API_Guid beams[2] = {selection.end()[-2], selection.end()[-1]};
        host().faults().Inject("GetElement", k, APIERR_GENERAL);
        ObjectModifier edit(2);
        ModifyComplexElement(edit);

        EXPECT_TRUE(host().faults().Unfired().empty());
        ASSERT_EQ(ReportTexts().size(), 1u);
        EXPECT_EQ(ReportTexts()[0].rfind("Error while reading the element! {", 0), 0u)
            << ReportTexts()[0];
        EXPECT_TRUE(journal().undoSteps.empty());
        EXPECT_EQ(Id(beams[0]), "B7");
        EXPECT_EQ(Id(beams[1]), "B6");
        EXPECT_TRUE(project().details.empty());
        EXPECT_TRUE(journal().misuse.empty()) << ::testing::PrintToString(journal().misuse);
        EXPECT_EQ(host().LiveHandles(), 0);
        host().script().Clear();
    }
}

// A renaming the host refuses part-way leaves the beam and its pieces as they
// were and says so in words: a drawing that cannot be brought in line, an
// undo step the host does not open, a beam on a locked layer.
TEST_F(ComplexEditingTest, ARefusedRenamingLeavesTheBeamAsItWas) {
    struct Case {
        const char* service;
        int call;
        GSErrCode code;
        const char* message;
        bool stepRun; // the host opened the step, so it must be taken back
    };
    const Case cases[] = {
        {"Automate:CHWD", 1, APIERR_GENERAL, "Error while modifying the object!", true},
        {"UndoableCommand", 1, APIERR_GENERAL, "Error while modifying the object!", false},
        // The reading hands every piece back twice; the 11th change is the beam's.
        {"ChangeElements", 11, APIERR_LOCKEDLAY,
         "Error: the selected element is not editable (maybe on locked layer).", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        std::vector<API_Guid> selection = FreshBeamPieces();
        const API_Guid beam = AddComplex("rf_beam", "B7", 30);
        selection.push_back(beam);
        project().Select(selection);
        Queue("dialog 32511\n  type 4 \"B8\"\n  tick 7 off\n  click 1\nend\n");
        host().faults().Inject(c.service, c.call, c.code);
        ObjectModifier edit(2);
        EXPECT_TRUE(ModifyComplexElement(edit));
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(host().faults().Unfired().empty());
        if (c.stepRun) {
            ASSERT_EQ(journal().undoSteps.size(), 1u);
            EXPECT_TRUE(journal().undoSteps[0].rolledBack);
        }
        EXPECT_EQ(Id(beam), "B7");
        EXPECT_EQ(Id(selection[0]), "");
        EXPECT_TRUE(project().details.empty());
        journal().reports.clear();
        journal().undoSteps.clear();
    }
}

} // namespace
