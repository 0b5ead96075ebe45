// The add-on's version, as the library objects and the update check know it.
#pragma once

#include <cstdint>

constexpr int32_t AddOnVersionMajor = 3;
constexpr int32_t AddOnVersionMinor = 1;
constexpr int32_t AddOnVersionPatch = 2;

constexpr int AddOnVersionNumber = 312;

static_assert(AddOnVersionNumber ==
                  AddOnVersionMajor * 100 + AddOnVersionMinor * 10 + AddOnVersionPatch,
              "the version number spells the version");
