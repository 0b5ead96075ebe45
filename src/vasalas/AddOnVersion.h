// The add-on's version number as the library objects know it.
#pragma once

constexpr int AddOnVersionNumber = 312;
