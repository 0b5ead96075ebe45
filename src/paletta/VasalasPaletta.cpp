#include "paletta/VasalasPaletta.h"

#include "vasalas/PaletteIdentity.h"

namespace {

VasalasPaletta* gPalette = nullptr;

} // namespace

VasalasPaletta::VasalasPaletta() : DG::ModelessBase(PaletteRefId) {}

VasalasPaletta::~VasalasPaletta() = default;

void CreateVasalasPaletta() {
    if (gPalette == nullptr)
        gPalette = new VasalasPaletta();
}

VasalasPaletta* GetVasalasPaletta() {
    return gPalette;
}

void DestroyVasalasPaletta() {
    delete gPalette;
    gPalette = nullptr;
}
