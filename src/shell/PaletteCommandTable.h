// The commands the add-on's palette runs.
#pragma once

#include "paletta/PaletteCommands.h"

PaletteCommands AddOnPaletteCommands();
