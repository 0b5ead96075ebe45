// The "Define object ID" dialog through the stand-in host: the IDs in use,
// the refusals, and the preferences it starts from and writes.
#include "ComplexDialogFixture.h"

#include "DG/DG.h"
#include "complex/ComplexElementPreferences.h"
#include "complex/ObjectIdDialog.h"
#include "host/HostCalls.h"

#include <cstring>

namespace {

class ObjectIdDialogTest : public ComplexDialogTest {
  protected:
    int16_t RunDialog(ObjectIdDialogData& data) {
        return DGModalDialog(HostOwnResourceModule(), ObjectIdDialogResId, ObjectIdDialogHandler,
                             reinterpret_cast<DGUserData>(&data));
    }
};

// The IDs come from objects on shown layers of the current story only.
TEST_F(ObjectIdDialogTest, CollectsTheIdsOfVisibleObjects) {
    const int16_t hidden = project().AddLayer("hidden", false, true);
    project().AddStory("First floor", 3.0);
    AddComplex("rf_beam", "B1", 0);
    AddComplex("rf_column", "K1", 5);
    AddComplex("rf_beam", "HIDDEN", 10, hidden);
    AddComplex("rf_beam", "UPSTAIRS", 15, 1, 1);
    ObjectIdDialogData data;
    ASSERT_TRUE(CollectIronIds(data));
    ASSERT_EQ(data.IDs.GetItemCount(), 2u);
    EXPECT_STREQ(data.IDs[0], "B1");
    EXPECT_STREQ(data.IDs[1], "K1");
}

TEST_F(ObjectIdDialogTest, ACancelledCollectionAnswersFalse) {
    AddComplex("rf_beam", "B1", 0);
    AddComplex("rf_beam", "B2", 5);
    Queue("cancel-process 2");
    ObjectIdDialogData data;
    EXPECT_FALSE(CollectIronIds(data));
    EXPECT_EQ(journal().processWindows.size(), 1u);
}

// An empty ID gets the alert; an object's ID, a detail's name "<ID> beam" or
// its reference show the warning; case counts. The accepted ID is appended
// and the choices are stored.
TEST_F(ObjectIdDialogTest, RefusesIdsInUseAndAcceptsANewOne) {
    AddComplex("rf_beam", "C1", 0);
    hostsim::Database detail;
    detail.id = 5;
    detail.name = "B1 beam";
    detail.ref = "R7";
    project().details.push_back(detail);
    Queue(R"(
dialog 32511
  expect dialog-item 5 visible off
  click 1
  expect dialog-item 5 visible off
  type 4 "C1"
  click 1
  expect dialog-item 5 visible on
  type 4 "B1"
  click 1
  expect dialog-item 5 visible on
  type 4 "R7"
  click 1
  expect dialog-item 5 visible on
  type 4 "c1"
  click 1
end
)");
    ObjectIdDialogData data;
    data.kind = 2;
    ASSERT_TRUE(CollectIronIds(data));
    EXPECT_EQ(RunDialog(data), DG_OK);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"ID must be at least 1 character long!"});
    ASSERT_EQ(data.IDs.GetItemCount(), 2u);
    EXPECT_STREQ(data.LastId(), "c1");
    EXPECT_EQ(project().preferencesVersion, 256);
    EXPECT_EQ(project().preferences, (std::vector<char>{1, 0, 0, 0, 1, 0, 0, 0}));
}

// The layer and the choice are kept; the reserved bytes are zeros; the next
// dialog starts from them.
TEST_F(ObjectIdDialogTest, KeepsLayerAndChoiceInThePreferences) {
    const int16_t second = project().AddLayer("second");
    Queue(R"(
dialog 32511
  expect dialog-item 6 value 1
  expect dialog-item 7 value 1
  type 4 "B9"
  pick 6 )" +
          std::to_string(second) +
          R"(
  tick 7 off
  click 1
end
dialog 32511
  expect dialog-item 6 value )" +
          std::to_string(second) + R"(
  expect dialog-item 7 value 0
  click 2
end
)");
    StorePreferences(0, {});
    project().preferences.assign(8, static_cast<char>(0xAB)); // garbage of another version
    project().preferencesVersion = 7;
    ObjectIdDialogData data;
    data.kind = 2;
    EXPECT_EQ(RunDialog(data), DG_OK);
    EXPECT_EQ(data.layer, second);
    EXPECT_EQ(data.withCuttingList, 0);
    EXPECT_EQ(project().preferences,
              (std::vector<char>{0, 0, 0, 0, static_cast<char>(second), 0, 0, 0}));
    ObjectIdDialogData again;
    again.kind = 2;
    EXPECT_EQ(RunDialog(again), DG_CANCEL);
}

struct StoredCase {
    const char* what;
    int32_t version;
    std::vector<char> bytes;
    uint16_t sign;
    int32_t layer; // what the dialog starts with
    int32_t box;
};

// How a stored record is read: its version, size, sign and layer.
TEST_F(ObjectIdDialogTest, StartsFromTheStoredRecordOnlyWhenItFits) {
    const int16_t second = project().AddLayer("second");
    const int16_t hidden = project().AddLayer("hidden", false, true);
    const char s = static_cast<char>(second), h = static_cast<char>(hidden);
    const StoredCase cases[] = {
        {"valid", 256, {0, 9, 9, 9, s, 0, 0, 0}, 0x5757, second, 0},
        {"big-endian writer", 256, {1, 0, 0, 0, 0, 0, 0, s}, 0x4D4D, second, 1},
        {"layer 0", 256, {0, 0, 0, 0, 0, 0, 0, 0}, 0x5757, 1, 0},
        {"hidden layer", 256, {0, 0, 0, 0, h, 0, 0, 0}, 0x5757, 1, 0},
        {"missing layer", 256, {0, 0, 0, 0, 99, 0, 0, 0}, 0x5757, 1, 0},
        {"version 255", 255, {0, 0, 0, 0, s, 0, 0, 0}, 0x5757, 1, 1},
        {"size 12", 256, {0, 0, 0, 0, s, 0, 0, 0, 0, 0, 0, 0}, 0x5757, 1, 1},
        {"nothing stored", 0, {}, 0x5757, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StorePreferences(c.version, c.bytes, c.sign);
        int16_t layer = 0;
        bool box = false;
        StartingPreferences(&layer, &box);
        EXPECT_EQ(layer, c.layer);
        EXPECT_EQ(box ? 1 : 0, c.box);
    }
}

// A crowning's dialog hides the box and writes the stored choice back.
TEST_F(ObjectIdDialogTest, ACrowningKeepsTheStoredChoice) {
    StorePreferences(256, {0, 0, 0, 0, 1, 0, 0, 0});
    Queue(R"(
dialog 32511
  expect dialog-item 7 visible off
  type 4 "K1"
  click 1
end
)");
    ObjectIdDialogData data;
    data.kind = 1;
    EXPECT_EQ(RunDialog(data), DG_OK);
    EXPECT_EQ(project().preferences, (std::vector<char>{0, 0, 0, 0, 1, 0, 0, 0}));
}

// The edit command's copies refuse the element's own ID.
TEST_F(ObjectIdDialogTest, TheEditCopiesRefuseTheCurrentId) {
    AddComplex("rf_column", "K1", 0);
    Queue(R"(
dialog 32511
  type 4 "K1"
  click 1
  expect dialog-item 5 visible on
  click 2
end
)");
    ObjectIdDialogData data;
    data.kind = 3;
    ASSERT_TRUE(CollectIronIdsForEdit(data));
    EXPECT_EQ(DGModalDialog(HostOwnResourceModule(), ObjectIdDialogResId,
                            ObjectIdDialogHandlerForEdit, reinterpret_cast<DGUserData>(&data)),
              DG_CANCEL);
    EXPECT_EQ(data.IDs.GetItemCount(), 1u);
}

} // namespace
