#include "paletta/PaletteIdentity.h"

int32_t ComputePaletteRefId(const GS::Guid& guid) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 4; ++i)
        sum += guid.GetWord(i); // unsigned: a carry out of the top bit is dropped
    return static_cast<int32_t>(sum);
}

const GS::Guid PaletteGuid("{C7E2A9F4-5B1D-4E83-9A6C-F0D4B8E31A57}");
const int32_t PaletteRefId = ComputePaletteRefId(PaletteGuid);
