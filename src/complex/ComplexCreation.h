// Creating a complex element (crowning, beam or column) from the selected
// bars, stirrups and concrete blocks: the checks, the ID dialog and point,
// the pieces renumbered under the ID, the object, its detail drawing and,
// on request, its cutting list.
#pragma once

#include "acapi/HostTypes.h"
#include "complex/ObjectCommands.h"

#include <cstdint>
#include <string>
#include <vector>

// What the creation hands on once the user has chosen.
struct ComplexPlacementRequest {
    const ObjectCreator* creator = nullptr;
    std::string id;
    int16_t layer = 1;
    uint8_t withList = 0; // always 0 for a crowning
    API_Coord3D point{};
    std::vector<API_Guid> pieces; // the checked pieces, sorted
};

// False when a check or the ID collection failed; true once the ID dialog
// has been shown, whether or not an element was made.
bool CreateComplexElement(ObjectCreator& creator);

// Renumbers the pieces, creates the object, its drawing and, on request, its
// list in one undo step: all of it, or (after a message in words) nothing.
// True when that undoable command ran, whether or not it was taken back;
// false on a stop with a message or when reading the pieces failed.
bool PlaceComplexElement(const ComplexPlacementRequest& request);

// Undoable-command bodies, nested in the creation's command. Each reports a
// refusal in words and answers the host's code, so the whole step is taken
// back.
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
