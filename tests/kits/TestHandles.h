// Host memory handles for kit tests: a table whose handle services keep
// count of the live handles, and can be told to refuse new ones.
#pragma once

#include "KitsHost.h"

#include <gtest/gtest.h>

class TestHandles {
  public:
    TestHandles();
    ~TestHandles();
    TestHandles(const TestHandles&) = delete;
    TestHandles& operator=(const TestHandles&) = delete;

    static int Live();
    // The next `n` allocations succeed, the ones after fail; -1: all succeed.
    static void FailAfter(int n);

  private:
    HostServiceTable table_{};
};
