/*
 * Runs every registered test under a global environment that starts the sgCore kernel before the
 * tests and frees it afterwards.
 */
#include "sgcore/sgCore.h"

#include <gtest/gtest.h>

namespace {

class KernelEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { sgInitKernel(); }
    void TearDown() override { sgFreeKernel(true); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new KernelEnvironment);
    return RUN_ALL_TESTS();
}
