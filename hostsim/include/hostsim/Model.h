// The stand-in host's model: everything an undo step takes back, as one value.
// Undo copies it before a step and restores it whole (the copy shares each
// element until the model writes it); the project file reads and writes it
// whole. What undo does not touch (preferences, the library,
// the current database, suspend groups) lives in Project, outside it.
#pragma once

#include "acapi/HostTypes.h"
#include "hostsim/ElementGeometry.h"
#include "hostsim/ElementIndex.h"
#include "hostsim/ElementList.h"
#include "hostsim/ParamList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hostsim {

// First parameter with exactly this name, or null.
Param* FindParam(ParamList& params, const std::string& name);
const Param* FindParam(const ParamList& params, const std::string& name);

// One plane of a multi-plane roof, handed out as a single-plane roof.
struct RoofPlane {
    uint32_t partId[3] = {0, 0, 0}; // stable while the roof lives
    API_RoofType plane{};           // roofClass single-plane, its own pivot line and slope
    PlanPolygon outline;
};

// One host element: header fields, the record member of its type, its memo
// parts and the 3D bodies the host builds from them.
struct Element {
    API_Guid guid = APINULLGuid;
    API_ElemTypeID type = API_ObjectID;
    int16_t layer = 1;
    int16_t story = 0;
    // The group the element belongs to; null for none.
    API_Guid group = APINULLGuid;
    std::string label;       // the project file's name for the element (may be empty)
    std::u16string infoText; // the element ID text kept in the memo
    API_ObjectType object{}; // objects: library index, position, level, angle
    ParamList params;        // objects: parameter records in their order
    API_WallType wall{};
    std::vector<WallOpening> openings; // walls
    API_SlabType slab{};
    API_RoofType roof{};
    std::vector<RoofPlane> planes; // multi-plane roofs
    API_SkylightType skylight{};
    API_BeamType beam{};
    API_ColumnType column{};
    API_DetailType detail{};
    // The memo polygon: given for slabs, roofs and skylights, made from the
    // record for walls (see RefreshShape).
    PlanPolygon polygon;
    // A wall's own plan outline (the host's after joins: mitred ends, more
    // corners), used as its memo polygon instead of the one made from the
    // record; empty for none.
    PlanPolygon ownOutline;
    // An object's own 3D box (smallest x, y, z, largest x, y, z), answered
    // instead of the one made from its position and symbol; none when unset.
    std::optional<API_Box3D> ownBox;
    // Made from the record and polygon: one body per wall, slab or
    // single-plane roof, one per plane of a multi-plane roof. In plan
    // coordinates: the host hands them out less the model offset.
    std::vector<ElementBody> bodies;

    bool HasPolygon() const;
    // The fields the host stores; bodies are derived and not compared.
    bool operator==(const Element& other) const;
    bool operator!=(const Element& other) const { return !(*this == other); }
};

struct Layer {
    int16_t index = 0;
    std::string name;
    bool locked = false;
    bool hidden = false;
    bool operator==(const Layer& o) const {
        return index == o.index && name == o.name && locked == o.locked && hidden == o.hidden;
    }
};

struct Story {
    int16_t index = 0;
    std::string name;
    double level = 0.0;
    bool operator==(const Story& o) const {
        return index == o.index && name == o.name && level == o.level;
    }
};

struct Zoom {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool operator==(const Zoom& o) const {
        return xMin == o.xMin && yMin == o.yMin && xMax == o.xMax && yMax == o.yMax;
    }
};

constexpr int32_t kFloorPlanDatabaseType = 1;
constexpr int32_t kDetailDatabaseType = 3;
constexpr int32_t kFloorPlanDatabaseId = 1;

// A detail database: its own elements, selection and zoom.
struct Database {
    int32_t id = 0;
    int32_t type = kDetailDatabaseType;
    std::string name;
    std::string ref;
    ElementList elements;
    std::vector<API_Guid> selection;
    Zoom zoom;
    bool operator==(const Database& o) const;
};

// The elements linked to one element, in the order they were linked.
struct Link {
    API_Guid from = APINULLGuid;
    std::vector<API_Guid> to;
    bool operator==(const Link& o) const { return from == o.from && to == o.to; }
};

// An element's user-data block: the version word (platform sign in the high
// half) and its bytes.
struct UserData {
    API_Guid guid = APINULLGuid;
    uint32_t version = 0;
    std::vector<unsigned char> bytes;
    bool operator==(const UserData& o) const {
        return guid == o.guid && version == o.version && bytes == o.bytes;
    }
};

// A tool's default element: per element type, for objects per library part
// (libInd 0: the object tool itself).
struct ElementDefault {
    API_ElemTypeID type = API_ObjectID;
    int32_t libInd = 0;
    Element element; // the record fields and parameters; no GUID
    bool operator==(const ElementDefault& o) const {
        return type == o.type && libInd == o.libInd && element == o.element;
    }
};

// The core flag of a composite skin's flag word.
constexpr uint16_t kSkinCoreFlag = 2;

struct Skin {
    double thickness = 0.0;
    uint16_t flags = 0;
    bool operator==(const Skin& o) const { return thickness == o.thickness && flags == o.flags; }
};

// A composite attribute (attribute type 5): its skins from the outside face in.
struct Composite {
    int16_t index = 0;
    std::string name;
    std::vector<Skin> skins;
    bool operator==(const Composite& o) const {
        return index == o.index && name == o.name && skins == o.skins;
    }
};

struct Model {
    ElementList elements;       // the floor plan's
    std::vector<Layer> layers;  // a new model has layer 1 "Layer 1"
    std::vector<Story> stories; // a new model has story 0 "Ground floor"
    std::vector<API_Guid> selection;
    Zoom zoom;                      // the floor plan's
    std::vector<Database> details;  // detail databases
    std::vector<Link> links;        // element -> linked elements
    std::vector<UserData> userData; // at most one block per element
    std::vector<API_Guid> observed; // elements under observation
    std::vector<ElementDefault> defaults;
    std::vector<Composite> composites;
    // Added to body coordinates to give plan coordinates.
    API_Coord modelOffset{12.5, -7.25};
    // Where elements lie by GUID; not part of the value (see ElementIndex).
    mutable ElementIndex elementIndex;

    Model();

    // Finds in the floor plan and then in every detail database. The
    // non-const one is for writing: it copies the element first when an undo
    // step still shares it.
    Element* Find(const API_Guid& guid);
    const Element* Find(const API_Guid& guid) const;
    // The list that holds the element and its place there; null when none does.
    ElementList* ListOf(const API_Guid& guid, std::size_t* pos);
    const ElementList* ListOf(const API_Guid& guid, std::size_t* pos) const;
    Element* FindLabel(const std::string& label);
    const Element* FindLabel(const std::string& label) const;
    Layer* FindLayer(int16_t index);
    const Layer* FindLayer(int16_t index) const;
    const Story* FindStory(int16_t index) const;
    Database* FindDatabase(int32_t id);
    const Database* FindDatabase(int32_t id) const;
    const Composite* FindComposite(int16_t index) const;

    // Links, user data and observation of one element.
    std::vector<API_Guid> LinkedTo(const API_Guid& from) const;
    void AddLink(const API_Guid& from, const API_Guid& to);
    const UserData* FindUserData(const API_Guid& guid) const;
    void SetUserData(const API_Guid& guid, uint32_t version, std::vector<unsigned char> bytes);
    bool IsObserved(const API_Guid& guid) const;
    void Observe(const API_Guid& guid);
    // Elements of the type whose record names owner (skylights of a roof).
    std::vector<API_Guid> ConnectedTo(const API_Guid& owner, API_ElemTypeID type) const;
    // Takes out what refers to an element that is gone.
    void ForgetElement(const API_Guid& guid);
    // Removes the element from its database into *gone; false when there is none.
    bool RemoveElement(const API_Guid& guid, Element* gone);

    bool operator==(const Model& other) const;
    bool operator!=(const Model& other) const { return !(*this == other); }

  private:
    // The element lists in search order: the floor plan's, then each detail database's.
    ElementIndex::Lists ElementLists() const;
};

// Remakes an element's derived parts from its record: a wall's memo polygon,
// the polygon counts in its record, and the bodies of walls, slabs and roofs.
// Throws std::invalid_argument, naming what is wrong, when the record and
// polygon make no shape (a wall of no length, a slab of no thickness, ...).
void RefreshShape(const Model& model, Element& e);
// The record values of a new element of its type: a vertical wall 1 long, a
// slab and roof on the unit square, unit object ratios.
void SetKindDefaults(Element& e);

} // namespace hostsim
