#include "paletta/PaletteControl.h"

#include "host/BestEffort.h"
#include "host/CallbackGuard.h"
#include "host/HostCalls.h"
#include "paletta/PaletteEntries.h"
#include "paletta/PaletteIdentity.h"
#include "paletta/VasalasPaletta.h"

namespace {

// The argument of DG::ModelessBase::Show the palette is shown with (a 16-bit
// value, only its top bit set).
constexpr int32_t ShowFlags = 0x8000;
// The window-type flags (151) the palette is registered with; the host keeps
// them with the window.
constexpr uint32_t PaletteWindowFlags = 0x97;

enum PaletteMessage : int32_t {
    Close = 1,
    Hide = 2,
    ShowAgain = 3,
    DisableBegin = 4,
    DisableEnd = 5,
    Open = 6,
    IsVisible = 7,
};

void Handle(int32_t message, int64_t param) {
    VasalasPaletta* palette = GetVasalasPaletta();
    switch (message) {
    case Close:
        if (palette != nullptr) {
            palette->Hide();
            DestroyVasalasPaletta();
        }
        break;
    case Hide:
        if (palette != nullptr && palette->IsVisible())
            palette->Hide();
        break;
    case ShowAgain:
        if (palette != nullptr && !palette->IsVisible())
            // The host's own re-show; the menu opens the palette again and tells.
            BestEffort(palette->Show(ShowFlags));
        break;
    case DisableBegin:
        if (palette != nullptr && palette->IsVisible())
            palette->DisableBegin();
        break;
    case DisableEnd:
        if (palette != nullptr && palette->IsVisible())
            palette->DisableEnd();
        break;
    case Open:
        OpenVasalasPaletta();
        break;
    case IsVisible:
        // The host hands the address of its answer byte.
        if (auto* answer = reinterpret_cast<char*>(static_cast<intptr_t>(param)))
            *answer = palette != nullptr && palette->IsVisible() ? 1 : 0;
        break;
    default:
        break;
    }
}

// The selection entry's type decides which entries can run: one that works
// on a type wants that type, the others anything; the cutting list always
// can.
void SetStatesFor(VasalasPaletta& palette, const API_Neig& neig) {
    API_ElemTypeID type = API_ZombieElemID;
    const bool none = neig.neigID == 0;
    if (!none) {
        HostElementRecord elem{};
        elem.header.guid = neig.guid;
        // An entry whose type cannot be read leaves only the entries that
        // take any type on.
        if (HostGoodies(FourCC("NTOE"), &elem) == NoError)
            type = elem.header.typeID;
    }
    palette.SetCuttingListButtonStatus(true);
    for (std::size_t i = 0; i < PaletteEntryCount; ++i) {
        if (i == CuttingListEntry)
            continue;
        const API_ElemTypeID wanted = PaletteEntryKinds[i].type;
        palette.SetEntryStatus(i, !none && (wanted == API_ZombieElemID || type == wanted));
    }
}

} // namespace

GSErrCode PaletteControlCallback(int32_t refId, int32_t message, int64_t param) {
    return GuardedCall(
        [&] {
            if (refId == PaletteRefId)
                Handle(message, param);
            return NoError;
        },
        NoError);
}

GSErrCode RegisterPaletteWindow(const PaletteCommands& commands) {
    SetVasalasPalettaCommands(commands);
    const API_Guid guid = PaletteGuid.ToAPIGuid();
    return HostRegisterModelessWindow(PaletteRefId, PaletteControlCallback, PaletteWindowFlags,
                                      &guid);
}

GSErrCode SelectionChangeHandler(const API_Neig* selection) {
    return GuardedCall(
        [&] {
            VasalasPaletta* palette = GetVasalasPaletta();
            if (palette != nullptr && selection != nullptr)
                SetStatesFor(*palette, *selection);
            return NoError;
        },
        NoError);
}
