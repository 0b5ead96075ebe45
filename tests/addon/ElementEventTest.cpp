/*
 * Tests ElementEventHandler, whose calls into generation are recorded as LinkedCalls with a kind
 * and a guid. Each code in EventCases runs twice: once by calling the handler directly, and once
 * through the simulated host after HostCatchElementEvents installs it. An exception thrown from a
 * linked call must become APIERR_GENERAL plus one report prefixed "Unexpected error:".
 */
#include "AddonHost.h"
#include "AssociativeUpdateDouble.h"

#include "host/HostCalls.h"
#include "paletta/PaletteIdentity.h"
#include "shell/EntryPoints.h"

#include <string>
#include <vector>

namespace {

// Expected number of update and delete calls for notification code.
struct EventCase {
    int32_t code;
    int updates;
    int deletes;
};

class ElementEventTest : public AddonTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ElementEventTest, ReachesGenerationByItsCode) {
    // LinkedCalls is cleared after AddElement so that only the handler's own calls are counted.
    const API_Guid wall = project().AddElement(API_WallID);
    LinkedCalls().clear();
    API_NotifyElementType event{};
    event.notifID = GetParam().code;
    event.guid = wall;
    event.typeID = API_WallID;
    EXPECT_EQ(ElementEventHandler(&event), NoError);

    int updates = 0;
    int deletes = 0;
    for (const LinkedCall& call : LinkedCalls()) {
        EXPECT_EQ(call.guid, wall);
        (call.kind == LinkedCall::Update ? updates : deletes) += 1;
    }
    EXPECT_EQ(updates, GetParam().updates);
    EXPECT_EQ(deletes, GetParam().deletes);
}

// The host's events are delivered to this program's handler, whose calls into
// generation are recorded; the plug-in's own handlers come back afterwards.
class HostElementEventTest : public ElementEventTest {
  protected:
    void SetUp() override {
        ElementEventTest::SetUp();
        // LinkedCalls is cleared after installing the handler, so the test body sees only calls
        // caused by its own event.
        ASSERT_EQ(HostCatchElementEvents(ElementEventHandler), NoError);
        LinkedCalls().clear();
    }
    void TearDown() override {
        (void)HostUnregisterModelessWindow(PaletteRefId); // registered or not
        EXPECT_EQ(host().EntryRecord().initialize(host().Token()), NoError);
        ElementEventTest::TearDown();
    }
};

// Unlike the direct test, this one also checks order: all updates come before any delete. An empty
// journal means no code, known or unknown, produces a report.
TEST_P(HostElementEventTest, ReachGenerationByTheirCode) {
    const API_Guid wall = project().AddElement(API_WallID);
    EXPECT_EQ(host().SendElementEvent(GetParam().code, wall), NoError);
    std::vector<LinkedCall::Kind> expected(GetParam().updates, LinkedCall::Update);
    expected.insert(expected.end(), GetParam().deletes, LinkedCall::Delete);
    std::vector<LinkedCall::Kind> kinds;
    for (const LinkedCall& call : LinkedCalls()) {
        EXPECT_EQ(call.guid, wall);
        kinds.push_back(call.kind);
    }
    EXPECT_EQ(kinds, expected);
    EXPECT_TRUE(journal().reports.empty());
}

// Code 3 would normally give one update; the throw stops it before it is recorded, and the host
// receives the error.
TEST_F(HostElementEventTest, AFailingUpdateIsAnsweredToTheHost) {
    const API_Guid wall = project().AddElement(API_WallID);
    ThrowOnNextLinkedCall("linked objects unreadable");
    EXPECT_EQ(host().SendElementEvent(3, wall), APIERR_GENERAL);
    EXPECT_TRUE(LinkedCalls().empty());
    EXPECT_EQ(journal().ReportTexts(),
              (std::vector<std::string>{"Unexpected error: linked objects unreadable"}));
}

// Codes 3 and 4 update, 5 deletes; 0, 1, 2, 6 and -1 must pass without any call or error.
const EventCase EventCases[] = {{3, 1, 0}, {4, 1, 0}, {5, 0, 1}, {1, 0, 0},
                                {2, 0, 0}, {6, 0, 0}, {0, 0, 0}, {-1, 0, 0}};

INSTANTIATE_TEST_SUITE_P(Codes, ElementEventTest, ::testing::ValuesIn(EventCases));
INSTANTIATE_TEST_SUITE_P(Codes, HostElementEventTest, ::testing::ValuesIn(EventCases));

// A bare event with code 5 reaches the throwing linked call; the exception is caught in the
// handler and shown to the user as an alert.
TEST_F(AddonTest, AnExceptionInAHandlerIsReportedAndStaysInside) {
    ThrowOnNextLinkedCall("linked objects unreadable");
    API_NotifyElementType event{};
    event.notifID = 5;
    EXPECT_EQ(ElementEventHandler(&event), APIERR_GENERAL);
    EXPECT_EQ(journal().ReportTexts(),
              (std::vector<std::string>{"Unexpected error: linked objects unreadable"}));
    ASSERT_EQ(journal().reports.size(), 1u);
    EXPECT_TRUE(journal().reports[0].alert);
}

} // namespace
