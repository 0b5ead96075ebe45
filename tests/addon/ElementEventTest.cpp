#include "AddonHost.h"
#include "AssociativeUpdateDouble.h"

#include "vasalas/EntryPoints.h"

namespace {

struct EventCase {
    int32_t code;
    int updates;
    int deletes;
};

class ElementEventTest : public AddonTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ElementEventTest, ReachesGenerationByItsCode) {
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

TEST_P(ElementEventTest, ThePlugInAnswersEveryEventWithoutTouchingTheModel) {
    const API_Guid wall = project().AddElement(API_WallID);
    EXPECT_EQ(host().SendElementEvent(GetParam().code, wall), NoError);
    EXPECT_TRUE(journal().elementChanges.empty());
    EXPECT_TRUE(journal().reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, ElementEventTest,
                         ::testing::Values(EventCase{3, 1, 0}, EventCase{4, 1, 0},
                                           EventCase{5, 0, 1}, EventCase{1, 0, 0},
                                           EventCase{2, 0, 0}, EventCase{6, 0, 0},
                                           EventCase{0, 0, 0}, EventCase{-1, 0, 0}));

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
