// The element ID text a host element carries in its memo.
#pragma once

#include "acapi/HostTypes.h"

#include "GS/UniString.h"

// Replaces the memo's element ID text with text8 (an 8-bit text); false,
// leaving it as it was, when the host cannot make or size the handle.
bool SetElementInfoText(HostElementMemo& memo, const char* text8);
// The same with the text already converted.
bool SetElementInfoText(HostElementMemo& memo, const GS::UniString& text);
