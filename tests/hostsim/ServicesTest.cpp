/*
 * Drives the simulated host through the FakePluginTest fixture and checks what it records. Each
 * test first arranges the host, by injecting faults, queuing scripted answers (cancels, point
 * clicks) or adding layers and objects. It then invokes plug-in menu items with InvokeMenu(100, n)
 * or calls the named-service table directly with the host's token. Results are read back from the
 * plug-in's Reports, the project's elements and parameters, and the journal's undo steps, process
 * windows, point inputs, script runs, log and misuse list. Several tests invoke item 7 first, and
 * library parts are found only after that call.
 */
#include "FakePluginFixture.h"

#include <algorithm>
#include <cstring>

using hostsim::Param;

TEST(Faults, AnswerOnTheKthCallFromNow) {
    hostsim::Faults f;
    GSErrCode code = 0;
    // Calls counts every Hit, fired or not, including this one made before any injection. Four
    // hits give 4.
    EXPECT_FALSE(f.Hit("GetElement", &code));
    // k = 2 counts from now, so the third Hit overall fires. Only that one fires: the fourth
    // passes again.
    f.Inject("GetElement", 2, APIERR_BADID);
    EXPECT_FALSE(f.Hit("GetElement", &code));
    EXPECT_TRUE(f.Hit("GetElement", &code));
    EXPECT_EQ(code, APIERR_BADID);
    EXPECT_FALSE(f.Hit("GetElement", &code));
    EXPECT_EQ(f.Calls("GetElement"), 4);
}

TEST_F(FakePluginTest, InjectedFaultReachesThePlugin) {
    SelectedRebar();
    // The fault hits only the first GetElementMemo. The second invocation runs normally and
    // reports "A".
    host.faults().Inject("GetElementMemo", 1, APIERR_MEMFULL);
    host.InvokeMenu(100, 2);
    host.InvokeMenu(100, 2);
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"memo error " + std::to_string(APIERR_MEMFULL), "A"}));
}

TEST_F(FakePluginTest, FaultsByCodeCountOnlyThatCode) {
    // A fault keyed by service and code counts only calls with that code. GLIB calls keep their
    // own count, 2 after two invocations, and the second ALIB call reports 0.
    host.faults().Inject("Environment:ALIB", 1, APIERR_MEMFULL);
    host.InvokeMenu(100, 7); // GLIB, then ALIB fails
    host.InvokeMenu(100, 7);
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"library " + std::to_string(APIERR_MEMFULL), "library 0"}));
    EXPECT_EQ(host.faults().Calls("Environment:GLIB"), 2);
}

TEST_F(FakePluginTest, NoHandleWhenNewHandleFails) {
    host.faults().Inject("NewHandle", 1, APIERR_MEMFULL);
    // A failed NewHandle hands back null and leaves no handle counted as live.
    EXPECT_EQ(host.Table().NewHandle(4), nullptr);
    EXPECT_EQ(host.LiveHandles(), 0);
}

TEST_F(FakePluginTest, UndoRollsBackACommand) {
    host.InvokeMenu(100, 7);
    // Item 3 creates one element at y = 2 inside a single undo step named "Fake".
    host.InvokeMenu(100, 3);
    ASSERT_EQ(host.project().elements.size(), 1u);
    ASSERT_EQ(host.journal().undoSteps.size(), 1u);
    const hostsim::UndoStep& step = host.journal().undoSteps[0];
    EXPECT_EQ(step.name, "Fake");
    ASSERT_EQ(step.changes.size(), 1u);
    EXPECT_EQ(step.changes[0].kind, hostsim::ChangeKind::Created);
    EXPECT_EQ(host.project().elements[0].object.pos.y, 2.0);

    EXPECT_EQ(host.Undo(), NoError);
    EXPECT_TRUE(host.project().elements.empty());
    EXPECT_TRUE(host.journal().undoSteps[0].undone);
    // The only step is already undone, so a second Undo has nothing left and answers
    // APIERR_GENERAL.
    EXPECT_EQ(host.Undo(), APIERR_GENERAL);
}

TEST_F(FakePluginTest, FailingCommandIsRolledBack) {
    host.InvokeMenu(100, 7);
    // Item 4 fails: its step is journalled but marked rolledBack, and its element is gone. A
    // rolled-back step cannot be undone.
    host.InvokeMenu(100, 4);
    EXPECT_TRUE(host.project().elements.empty());
    ASSERT_EQ(host.journal().undoSteps.size(), 1u);
    EXPECT_TRUE(host.journal().undoSteps[0].rolledBack);
    EXPECT_EQ(host.Undo(), APIERR_GENERAL);
}

TEST_F(FakePluginTest, NestedCommandsRunInlineAsOneStep) {
    host.InvokeMenu(100, 7);
    // Item 10 runs a command inside another. Both changes land in one undo step, and one Undo
    // removes both.
    host.InvokeMenu(100, 10);
    EXPECT_EQ(Reports().back(), "nested 0");
    ASSERT_EQ(host.journal().undoSteps.size(), 1u);
    EXPECT_EQ(host.journal().undoSteps[0].changes.size(), 2u);
    host.Undo();
    EXPECT_TRUE(host.project().elements.empty());
}

TEST_F(FakePluginTest, ScriptedCancelStopsAtTheGivenCheck) {
    // CancelProcessAt(3) answers "cancel" at the third check of the next process window. The
    // window still records values 1 to 3 and is closed.
    host.script().CancelProcessAt(3);
    host.InvokeMenu(100, 5);
    host.InvokeMenu(100, 5); // the cancel was used up by the first window
    EXPECT_EQ(Reports(), (std::vector<std::string>{"cancelled at 3", "done"}));
    const auto& windows = host.journal().processWindows;
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].title, "Work");
    EXPECT_TRUE(windows[0].cancelled);
    EXPECT_TRUE(windows[0].closed);
    ASSERT_EQ(windows[0].phases.size(), 1u);
    EXPECT_EQ(windows[0].phases[0].name, "Step");
    EXPECT_EQ(windows[0].phases[0].maxValue, 5);
    EXPECT_EQ(windows[0].phases[0].values, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(windows[1].cancelled);
    // The second window runs all five checks, because the scripted cancel was consumed.
    EXPECT_EQ(windows[1].cancelChecks, 5);
}

TEST_F(FakePluginTest, ACancelAtACheckCountsTheChecksOfEveryWindow) {
    // CancelCheckAt counts checks across all windows. The first window uses checks 1 to 5, so the
    // 7th is check 2 of the second window. Once fired, it is not listed as unused.
    host.script().CancelCheckAt(7);
    host.InvokeMenu(100, 5); // checks 1 to 5
    host.InvokeMenu(100, 5); // the second window's check 2 is the 7th
    host.InvokeMenu(100, 5);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"done", "cancelled at 2", "done"}));
    const auto& windows = host.journal().processWindows;
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_FALSE(windows[0].cancelled);
    EXPECT_TRUE(windows[1].cancelled);
    EXPECT_FALSE(windows[2].cancelled);
    EXPECT_TRUE(host.script().Unused().empty());
}

TEST_F(FakePluginTest, ACancelPastTheLastCheckIsListedUnused) {
    // One window has only five checks, so check 6 is never reached. The entry stays in Unused,
    // with its text starting "cancel-check".
    host.script().CancelCheckAt(6);
    host.InvokeMenu(100, 5);
    EXPECT_EQ(Reports(), std::vector<std::string>{"done"});
    ASSERT_EQ(host.script().Unused().size(), 1u);
    EXPECT_EQ(host.script().Unused()[0].rfind("cancel-check", 0), 0u);
}

TEST_F(FakePluginTest, PointInputCallsTheFeedbackAndRecordsItsLines) {
    // Queued answers are used in order: a point with two feedback positions, then a cancel. The
    // third invocation finds the queue empty and is treated as cancelled, so it reports 0 0.
    host.script().AnswerPoint({4, 5, 0}, {{0, 0, 3}, {1, 1, 3}});
    host.script().CancelPoint();
    host.InvokeMenu(100, 6);
    host.InvokeMenu(100, 6); // cancelled
    host.InvokeMenu(100, 6); // nothing queued: cancelled as well
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"point 1 4.0 5.0", "point 0 0.0 0.0", "point 0 0.0 0.0"}));
    const auto& inputs = host.journal().pointInputs;
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_EQ(inputs[0].prompt, "Click");
    ASSERT_EQ(inputs[0].lines.size(), 2u);
    ASSERT_EQ(inputs[0].lines[1].size(), 2u);
    // The second line drawn during the second feedback call. Its coordinates and draw flags are
    // checked as the journal kept them.
    const hostsim::RubberLine& l = inputs[0].lines[1][1];
    EXPECT_EQ(l.c1.x, 2.0);
    EXPECT_EQ(l.c2.y, 1.5);
    EXPECT_EQ(l.c2.z, 3.0);
    EXPECT_EQ(l.drawFlags, 1);
    EXPECT_TRUE(inputs[1].cancelled);
    // Four rubber lines in all: two per feedback call, over the two feedback calls of the first
    // input.
    EXPECT_EQ(host.journal().rubberLines.size(), 4u);
}

TEST_F(FakePluginTest, ParameterScriptRunUpdatesDerivedValues) {
    host.InvokeMenu(100, 7);
    SelectedRebar(); // 4 bars of 12 mm, 3 m
    // Item 8 runs the object's parameter script outside a command (inCommand false) with flags
    // 0x10000000. The report shows the script's result code and the derived listing value.
    host.InvokeMenu(100, 8);
    EXPECT_EQ(Reports().back(), "script 0 listing 4.000");
    ASSERT_EQ(host.journal().scriptRuns.size(), 1u);
    EXPECT_EQ(host.journal().scriptRuns[0].script, "bar");
    EXPECT_EQ(host.journal().scriptRuns[0].flags, 0x10000000);
    EXPECT_FALSE(host.journal().scriptRuns[0].inCommand);

    // With RPAS failing, the plug-in reports the injected 77. The listing value is still 4.000.
    host.faults().Inject("Goodies:RPAS", 1, 77);
    host.InvokeMenu(100, 8);
    EXPECT_EQ(Reports().back(), "script 77 listing 4.000");
}

class ElementServicesTest : public FakePluginTest {
  protected:
    // Shorthand for the host's service table, used with the host's token.
    const HostNamedServices& t() { return host.Table(); }
};

TEST_F(ElementServicesTest, ChangeRefusesRecordsThatLieAboutTheirArrays) {
    const API_Guid g = SelectedRebar();
    HostElementMemo memo{};
    ASSERT_EQ(t().GetElementMemo(host.Token(), &g, &memo, APIMemoMask_All), NoError);
    // The parameter handle holds a plain array of API_AddParType records.
    auto* recs = reinterpret_cast<API_AddParType*>(*memo.params);
    int ironType = -1;
    // The record count is the handle's byte size divided by the record size. The loop compares
    // bytes, so it stops at the last whole record.
    for (int i = 0; i * sizeof(API_AddParType) < static_cast<size_t>(t().HandleSize(memo.params));
         ++i)
        if (std::strcmp(recs[i].name, "ironType") == 0)
            ironType = i;
    ASSERT_GE(ironType, 0);
    // The handle holds no values for 50 rows, so ChangeElement refuses the whole memo with
    // APIERR_BADPARS.
    recs[ironType].dim1 = 50; // more rows than the handle holds
    EXPECT_EQ(t().ChangeElement(host.Token(), &g, nullptr, nullptr, &memo, APIMemoMask_AddPars),
              APIERR_BADPARS);
    recs[ironType].dim1 = 1;
    // A record with fewer values than it holds is accepted, and the stored numbers shrink to the
    // two given, {1, 1}.
    recs[ironType].dim2 = 2; // fewer values: accepted and shrunk
    EXPECT_EQ(t().ChangeElement(host.Token(), &g, nullptr, nullptr, &memo, APIMemoMask_AddPars),
              NoError);
    const Param* p = hostsim::FindParam(host.project().Find(g)->params, "ironType");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->numbers, (std::vector<double>{1, 1}));
    // Disposing the memo frees every handle it owns, so none stays live.
    t().DisposeMemo(&memo);
    EXPECT_EQ(host.LiveHandles(), 0);
}

TEST_F(ElementServicesTest, LockedLayerRefusesChangesAndDeletion) {
    // The second argument locks the layer. Changing or deleting any element on it answers
    // APIERR_LOCKEDLAY.
    const int16_t locked = host.project().AddLayer("Locked", true, false);
    const API_Guid g = host.project().AddObject("rf_rebar", {0, 0}, {}, locked);
    HostElementRecord rec{};
    rec.header.guid = g;
    ASSERT_EQ(t().GetElement(host.Token(), &rec), NoError);
    EXPECT_EQ(t().ChangeElement(host.Token(), &g, &rec, nullptr, nullptr, 0), APIERR_LOCKEDLAY);
    EXPECT_EQ(t().DeleteElements(host.Token(), &g, 1), APIERR_LOCKEDLAY);

    API_Attribute attr{};
    attr.typeID = API_LayerID;
    attr.index = locked;
    ASSERT_EQ(t().GetAttribute(host.Token(), &attr), NoError);
    EXPECT_EQ(attr.flags, APILay_Locked);
    // Clearing the flags through ModifyAttribute unlocks the layer, so the deletion then succeeds.
    attr.flags = 0;
    ASSERT_EQ(t().ModifyAttribute(host.Token(), &attr, 0), NoError);
    EXPECT_EQ(t().DeleteElements(host.Token(), &g, 1), NoError);
    // There is no layer at index 99, so the lookup answers APIERR_BADINDEX.
    attr.index = 99;
    EXPECT_EQ(t().GetAttribute(host.Token(), &attr), APIERR_BADINDEX);
}

TEST_F(ElementServicesTest, FilterListAndTypeFollowTheLayers) {
    // The third argument hides the layer. Filter 2 rejects elements on hidden layers, and filter 0
    // accepts them.
    const int16_t hidden = host.project().AddLayer("Hidden", false, true);
    const API_Guid shown = host.project().AddObject("rf_rebar", {0, 0});
    const API_Guid off = host.project().AddObject("rf_rebar", {0, 0}, {}, hidden);
    host.project().AddElement(API_WallID);
    EXPECT_TRUE(t().ElementFilter(host.Token(), &shown, 2));
    EXPECT_FALSE(t().ElementFilter(host.Token(), &off, 2));
    EXPECT_TRUE(t().ElementFilter(host.Token(), &off, 0));

    GSHandle list = nullptr;
    // The object list holds both objects, hidden or not, but not the wall: two GUIDs of 16 bytes
    // each.
    ASSERT_EQ(t().GetElementList(host.Token(), API_ObjectID, &list, 0, 0), NoError);
    EXPECT_EQ(t().HandleSize(list), static_cast<int64_t>(2 * sizeof(API_Guid)));
    t().DisposeHandle(list);

    HostElementRecord rec{};
    rec.header.guid = off;
    // NTOE fills the type from the GUID. A null GUID answers APIERR_BADID.
    ASSERT_EQ(t().Goodies(host.Token(), FourCC("NTOE"), &rec, nullptr), NoError);
    EXPECT_EQ(rec.header.typeID, API_ObjectID);
    rec.header.guid = APINULLGuid;
    EXPECT_EQ(t().Goodies(host.Token(), FourCC("NTOE"), &rec, nullptr), APIERR_BADID);
}

TEST_F(ElementServicesTest, LibraryPartsAreFoundOnlyOnceLoaded) {
    HostLibPartRecord part{};
    part.typeID = 4;
    std::strcpy(part.ownUnID,
                "{E4B20F60-E69B-45A4-BDBC-CA911A384ADA}-{D2B1DEEA-7310-45CE-B435-09A077239393}");
    // Before item 7 the part with this identifier is unknown. After it, the search fills index and
    // name, and looking up by that index returns the same identifier.
    EXPECT_EQ(t().SearchLibraryPart(host.Token(), &part, false, false), APIERR_BADID);
    host.InvokeMenu(100, 7);
    ASSERT_EQ(t().SearchLibraryPart(host.Token(), &part, false, false), NoError);
    EXPECT_EQ(part.index, host.project().FindPart("rf_list")->index);
    EXPECT_EQ(std::u16string(part.docu_UName), u"rf_list");
    HostLibPartRecord byIndex{};
    byIndex.index = part.index;
    ASSERT_EQ(t().GetLibraryPart(host.Token(), &byIndex), NoError);
    EXPECT_STREQ(byIndex.ownUnID, part.ownUnID);
}

TEST_F(ElementServicesTest, SuspendGroupsToggleAndQuery) {
    bool on = true;
    // ISSG reads the suspend-groups state, off at start. SUSP switches it on, and the journal
    // records the toggle.
    ASSERT_EQ(t().Environment(host.Token(), FourCC("ISSG"), &on, nullptr), NoError);
    EXPECT_FALSE(on);
    ASSERT_EQ(t().ElementTool(host.Token(), nullptr, 0, FourCC("SUSP")), NoError);
    t().Environment(host.Token(), FourCC("ISSG"), &on, nullptr);
    EXPECT_TRUE(on);
    EXPECT_EQ(host.journal().suspendToggles, std::vector<bool>{true});
}

TEST_F(ElementServicesTest, PreferencesRoundTrip) {
    int32_t version = -1, size = -1;
    ASSERT_EQ(t().GetPreferences(host.Token(), &version, &size, nullptr), NoError);
    // Nothing has been stored yet, so the size comes back 0.
    EXPECT_EQ(size, 0);
    const char data[] = "abc";
    // Only three bytes are stored, without the terminator. STREQ works because out was
    // zero-filled.
    ASSERT_EQ(t().SetPreferences(host.Token(), 3, 3, data), NoError);
    char out[8] = {};
    size = sizeof out;
    ASSERT_EQ(t().GetPreferences(host.Token(), &version, &size, out), NoError);
    EXPECT_EQ(version, 3);
    EXPECT_EQ(size, 3);
    EXPECT_STREQ(out, "abc");
}

TEST_F(ElementServicesTest, WrongTokenIsRefused) {
    char other = 0;
    HostElementRecord rec{};
    // A token other than the host's is refused and entered once in the misuse list.
    EXPECT_EQ(t().GetElement(&other, &rec), APIERR_BADID);
    EXPECT_EQ(host.journal().misuse.size(), 1u);
}

TEST_F(ElementServicesTest, OwnLocationNeedsRoom) {
    char small[4];
    // A 4-byte buffer cannot hold the location, so the call answers APIERR_BADPARS and leaves an
    // empty string.
    EXPECT_EQ(t().OwnLocation(host.Token(), small, sizeof small), APIERR_BADPARS);
    EXPECT_EQ(small[0], 0);
    host.SetOwnLocation("/tmp/x/Plugin.so");
    char buf[64];
    ASSERT_EQ(t().OwnLocation(host.Token(), buf, sizeof buf), NoError);
    EXPECT_STREQ(buf, "/tmp/x/Plugin.so");
}

TEST_F(ElementServicesTest, ShellOpenAndModelessShowAreRecorded) {
    EXPECT_EQ(t().DGShowModeless(77, 0x8000), NoError);
    EXPECT_TRUE(host.journal().FindModeless(77)->shown);
    EXPECT_EQ(t().DGShowModeless(5, 0), APIERR_BADID);
    // Per the ShellExecute convention, a result above 32 means success. The path is journalled.
    EXPECT_GT(t().ShellOpen(nullptr, "open", "/a/b.pdf", nullptr, nullptr, 10), 32);
    ASSERT_EQ(host.journal().shellOpens.size(), 1u);
    EXPECT_EQ(host.journal().shellOpens[0].path, "/a/b.pdf");
    const HostResourceModule* m = t().OwnResourceModule(host.Token());
    char16_t buf[32];
    // Resource 100, item 2 is "First". Item 4 does not exist, and 3 characters are too few to hold
    // it.
    ASSERT_EQ(m->GetString(m->context, 100, 2, buf, 32), NoError);
    EXPECT_EQ(std::u16string(buf), u"First");
    EXPECT_NE(m->GetString(m->context, 100, 4, buf, 32), NoError);
    EXPECT_NE(m->GetString(m->context, 100, 2, buf, 3), NoError);
}

// Waiting advances the host's time at once and is journalled; nothing sleeps.
TEST_F(FakePluginTest, ClockWaitsAdvanceHostTime) {
    // The Clock service is called directly through the table, not through the plug-in.
    const auto clock = host.Table().Clock;
    ASSERT_NE(clock, nullptr);
    int64_t now = -1;
    ASSERT_EQ(clock(host.Token(), FourCC("TIME"), &now), NoError);
    EXPECT_EQ(now, host.ClockMs());
    int32_t ms = 3000;
    EXPECT_EQ(clock(host.Token(), FourCC("WAIT"), &ms), NoError);
    ms = 250;
    EXPECT_EQ(clock(host.Token(), FourCC("WAIT"), &ms), NoError);
    int64_t later = 0;
    ASSERT_EQ(clock(host.Token(), FourCC("TIME"), &later), NoError);
    // The two waits add their milliseconds to host time at once: 3000 + 250 = 3250.
    EXPECT_EQ(later - now, 3250);
    const auto& log = host.journal().log;
    EXPECT_NE(std::find(log.begin(), log.end(), "waited 3000 ms"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "waited 250 ms"), log.end());

    // Refused: a negative wait, no parameter, an unknown code, a wrong token.
    ms = -1;
    EXPECT_EQ(clock(host.Token(), FourCC("WAIT"), &ms), APIERR_BADPARS);
    EXPECT_EQ(clock(host.Token(), FourCC("WAIT"), nullptr), APIERR_BADPARS);
    EXPECT_EQ(clock(host.Token(), FourCC("TIME"), nullptr), APIERR_BADPARS);
    EXPECT_EQ(clock(host.Token(), FourCC("NOON"), &ms), APIERR_BADID);
    char other = 0;
    ms = 5;
    EXPECT_EQ(clock(&other, FourCC("WAIT"), &ms), APIERR_BADID);
    // None of the refused calls moved the host's time.
    EXPECT_EQ(host.ClockMs() - now, 3250);
}
