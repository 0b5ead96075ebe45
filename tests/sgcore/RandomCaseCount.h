// How many random cases a randomized kernel test runs: SGCORE_RANDOM_CASES
// from the environment when set, else the build's default.
#pragma once

#include <cstdlib>

#ifndef SGCORE_RANDOM_CASES_DEFAULT
#define SGCORE_RANDOM_CASES_DEFAULT 100
#endif

namespace sgtest {

inline int RandomCaseCount() {
    if (const char* text = std::getenv("SGCORE_RANDOM_CASES")) {
        const int n = std::atoi(text);
        if (n > 0)
            return n;
    }
    return SGCORE_RANDOM_CASES_DEFAULT;
}

} // namespace sgtest
