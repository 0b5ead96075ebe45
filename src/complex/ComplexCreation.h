// Creating a complex element (crowning, beam or column) from the selected
// bars, stirrups and concrete blocks: the checks, the ID dialog and point,
// the pieces renumbered under the ID, the object, its detail drawing and,
// on request, its cutting list.
#pragma once

#include "acapi/HostTypes.h"
#include "paletta/ObjectCommands.h"

#include <cstdint>
#include <string>

// What the creation hands on once the user has chosen.
struct ComplexPlacementRequest {
    const ObjectCreator* creator = nullptr;
    std::string id;
    int16_t layer = 1;
    uint8_t withList = 0; // always 0 for a crowning
    API_Coord3D point{};
};

// False when a check or the ID collection failed; true once the ID dialog
// has been shown, whether or not an element was made.
bool CreateComplexElement(ObjectCreator& creator);

// True when the complex object's undoable command ran (even when the host
// refused the element); false on a stop with a message or when reading the
// pieces failed. Nothing is changed before the object's part and defaults
// are known to exist; a refused object gets no drawing and no list.
bool PlaceComplexElement(const ComplexPlacementRequest& request);

// Undoable-command bodies; both answer 0.
struct CreateElementData {
    GSErrCode& error;
    HostElementRecord& element;
    HostElementMemo& memo;
};
GSErrCode CreateElementCommand(void* createElementData);

struct CreateListObjectData {
    GSErrCode& error;
    HostElementRecord& element;
    HostElementMemo& memo;
    bool layerWasLocked;
};
GSErrCode CreateListObjectCommand(void* createListObjectData);
