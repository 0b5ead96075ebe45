/*
 * Each public function makes a creator or modifier for one complex-element kind (1, 2 or 3), hands
 * it to the palette seam and returns the seam's answer.
 */
#include "paletta/ObjectCommands.h"

#include "paletta/CommandSeams.h"

namespace {

bool Create(int32_t kind) {
    ObjectCreator creator(kind);
    return PaletteSeam::CreateComplexElement(creator);
}

bool Edit(int32_t kind) {
    ObjectModifier modifier(kind);
    return PaletteSeam::ModifyComplexElement(modifier);
}

} // namespace

bool CreateCrowning() {
    return Create(1);
}
bool CreateBeam() {
    return Create(2);
}
bool CreateColumn() {
    return Create(3);
}
bool EditCrowning() {
    return Edit(1);
}
bool EditBeam() {
    return Edit(2);
}
bool EditColumn() {
    return Edit(3);
}
