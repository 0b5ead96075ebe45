// The add-on's two menus.
#pragma once

#include <cstdint>

constexpr int32_t MainMenuResId = 32510;
constexpr int32_t SecondMenuResId = 32515;

void RunMenuCommand(int32_t menuResId, int32_t itemIndex);
