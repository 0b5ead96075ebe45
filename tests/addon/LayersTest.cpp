/*
 * Tests the layer helpers against the project's layer table. Each test adds layers through
 * project(), then checks that IsLayerLocked and IsLayerShown read the two flags separately and
 * that LockLayer and UnlockLayer change only the lock. A layer index that does not exist reads as
 * neither locked nor shown, and locking it creates nothing. OpenedLayer unlocks a layer for its
 * scope, puts the lock back at the end of the scope, and reports when that relock fails.
 */
#include "AddonHost.h"

#include "host/Layers.h"

namespace {

class LayersTest : public AddonTest {};

TEST_F(LayersTest, ReadsLockAndVisibility) {
    const int16_t locked = project().AddLayer("locked", true, false);
    const int16_t hidden = project().AddLayer("hidden", false, true);
    // Layer 1 is expected to exist, unlocked and shown, before any layer is added.
    EXPECT_FALSE(IsLayerLocked(1));
    EXPECT_TRUE(IsLayerShown(1));
    EXPECT_TRUE(IsLayerLocked(locked));
    EXPECT_TRUE(IsLayerShown(locked));
    EXPECT_FALSE(IsLayerLocked(hidden));
    EXPECT_FALSE(IsLayerShown(hidden));
}

TEST_F(LayersTest, AMissingLayerIsNeitherLockedNorShown) {
    EXPECT_FALSE(IsLayerLocked(77));
    EXPECT_FALSE(IsLayerShown(77));
    // Locking an absent index must not add a layer.
    LockLayer(77);
    EXPECT_EQ(project().FindLayer(77), nullptr);
}

TEST_F(LayersTest, LockAndUnlockChangeOnlyTheLock) {
    const int16_t hidden = project().AddLayer("hidden", false, true);
    LockLayer(hidden);
    EXPECT_TRUE(project().FindLayer(hidden)->locked);
    EXPECT_TRUE(project().FindLayer(hidden)->hidden);
    UnlockLayer(hidden);
    EXPECT_FALSE(project().FindLayer(hidden)->locked);
    EXPECT_TRUE(project().FindLayer(hidden)->hidden);
    EXPECT_EQ(project().FindLayer(hidden)->name, "hidden");
}

// A lock taken off for a command and not put back is told; one put back is not.
TEST_F(LayersTest, ALockThatCannotBePutBackIsTold) {
    const int16_t locked = project().AddLayer("locked", true, false);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "relock fails" : "relock works");
        journal().reports.clear();
        if (fails) // the second write from now: the relock
            host().faults().Inject("ModifyAttribute", 2, APIERR_GENERAL);
        {
            // The unlock happens on construction, and the relock happens when the block ends.
            OpenedLayer open(locked);
            EXPECT_FALSE(project().FindLayer(locked)->locked);
        }
        // When the relock write fails, the layer stays unlocked.
        EXPECT_EQ(project().FindLayer(locked)->locked, !fails);
        EXPECT_EQ(ReportTexts(), fails ? std::vector<std::string>{"Error: a layer unlocked for the "
                                                                  "command could not be locked "
                                                                  "again, please lock it yourself."}
                                       : std::vector<std::string>{});
        // An empty Unfired list shows that a second attribute write really happened, so the
        // injected fault was consumed.
        EXPECT_TRUE(host().faults().Unfired().empty());
        project().FindLayer(locked)->locked = true;
    }
}

} // namespace
