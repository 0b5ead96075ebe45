/*
 * Turns each kind's command into creation or editing of a complex element of kind 1, 2 or 3. Each
 * one wraps the kind in an ObjectCreator or ObjectModifier and answers what creation or editing
 * answers.
 */
#include "complex/ObjectCommands.h"

#include "complex/ComplexCreation.h"
#include "complex/ComplexEditing.h"

bool CreateComplexElementOfKind(int32_t kind) {
    ObjectCreator creator(kind);
    return CreateComplexElement(creator);
}

bool EditComplexElementOfKind(int32_t kind) {
    ObjectModifier modifier(kind);
    return ModifyComplexElement(modifier);
}

bool CreateCrowning() {
    return CreateComplexElementOfKind(1);
}
bool CreateBeam() {
    return CreateComplexElementOfKind(2);
}
bool CreateColumn() {
    return CreateComplexElementOfKind(3);
}
bool EditCrowning() {
    return EditComplexElementOfKind(1);
}
bool EditBeam() {
    return EditComplexElementOfKind(2);
}
bool EditColumn() {
    return EditComplexElementOfKind(3);
}
