/*
 * Holds the in-memory model of the simulated host: parameter values, elements, detail databases,
 * layers, stories, composites, links, user data, observed guids and selection, with lookups and
 * equality for each. Lookups by guid or label go through elementIndex. It searches the top-level
 * elements and each detail database's elements as one set of lists and yields a list and a
 * position. Equality is written out field by field through the Same* helpers, so fields they do
 * not name never count. RefreshShape recomputes the values derived from an element's record:
 * polygon counts, the wall outline and offset, and 3D bodies. SetKindDefaults gives a new element
 * a starting shape.
 */
#include "hostsim/Model.h"

#include "GS/CharCode.h"
#include "model/ElementShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace hostsim {

// type is stored as given, so a Number parameter can carry any API_AddParID.
Param Param::Number(const std::string& name, double value, API_AddParID type) {
    Param p;
    p.name = name;
    p.type = type;
    p.kind = ParamKind::Number;
    p.number = value;
    return p;
}

// The text is stored in the host's string form, and TextUtf8 converts it back.
Param Param::Text(const std::string& name, const std::string& utf8) {
    Param p;
    p.name = name;
    p.type = APIParT_CString;
    p.kind = ParamKind::Text;
    p.text = GS::ConvertFromUtf8(utf8);
    return p;
}

Param Param::Numbers(const std::string& name, int32_t rows, int32_t cols,
                     const std::vector<double>& values) {
    Param p;
    p.name = name;
    p.type = APIParT_RealNum;
    p.kind = ParamKind::Numbers;
    p.rows = rows;
    p.cols = cols;
    p.numbers = values;
    // The table always holds rows × cols entries in row order. Extra values are dropped, missing
    // ones become 0, and a negative size counts as 0. For example, rows 2 and cols 3 with four
    // values gives six entries, the last two 0.
    p.numbers.resize(static_cast<std::size_t>(std::max(0, rows) * std::max(0, cols)), 0.0);
    return p;
}

Param Param::Texts(const std::string& name, int32_t rows, int32_t cols,
                   const std::vector<std::string>& utf8Values) {
    Param p;
    p.name = name;
    p.type = APIParT_CString;
    p.kind = ParamKind::Texts;
    p.rows = rows;
    p.cols = cols;
    for (const auto& s : utf8Values)
        p.texts.push_back(GS::ConvertFromUtf8(s));
    // Sized the same way as Numbers; missing texts are empty.
    p.texts.resize(static_cast<std::size_t>(std::max(0, rows) * std::max(0, cols)));
    return p;
}

std::string Param::TextUtf8() const {
    return GS::ConvertToUtf8(text);
}

std::vector<std::string> Param::TextsUtf8() const {
    std::vector<std::string> out;
    for (const auto& t : texts)
        out.push_back(GS::ConvertToUtf8(t));
    return out;
}

// Reads a cell in row order at index r × cols + c. A cell outside the size, or beyond the stored
// values, reads as 0. With rows 2 and cols 3, At(1, 2) is numbers[5] and At(2, 0) is 0.
double Param::At(int32_t r, int32_t c) const {
    if (r < 0 || c < 0 || r >= rows || c >= cols)
        return 0.0;
    const std::size_t i =
        static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c);
    return i < numbers.size() ? numbers[i] : 0.0;
}

// Doubles compare exactly, with no tolerance. Every field counts whatever the kind, so two Numbers
// parameters with equal tables but different number values differ.
bool Param::operator==(const Param& o) const {
    return name == o.name && type == o.type && kind == o.kind && number == o.number &&
           text == o.text && rows == o.rows && cols == o.cols && numbers == o.numbers &&
           texts == o.texts;
}

// Returns the first parameter whose name matches exactly, or null.
Param* FindParam(ParamList& params, const std::string& name) {
    // Searched without writing, so that only the record found is copied.
    const ParamList& shared = params;
    for (std::size_t i = 0; i < shared.size(); ++i)
        if (shared[i].name == name)
            return &params[i];
    return nullptr;
}

const Param* FindParam(const ParamList& params, const std::string& name) {
    for (const auto& p : params)
        if (p.name == name)
            return &p;
    return nullptr;
}

namespace {

// Two empty boxes are equal and an empty box never equals a set one; set boxes compare each bound
// exactly.
bool SameBox(const std::optional<API_Box3D>& a, const std::optional<API_Box3D>& b) {
    if (!a || !b)
        return !a && !b;
    return a->xMin == b->xMin && a->yMin == b->yMin && a->zMin == b->zMin && a->xMax == b->xMax &&
           a->yMax == b->yMax && a->zMax == b->zMax;
}

// Coordinates and arcs compare in order, so the same outline starting at another point counts as
// different.
bool SamePolygon(const PlanPolygon& a, const PlanPolygon& b) {
    if (a.coords.size() != b.coords.size() || a.contourEnds != b.contourEnds ||
        a.arcs.size() != b.arcs.size())
        return false;
    for (std::size_t i = 0; i < a.coords.size(); ++i)
        if (a.coords[i].x != b.coords[i].x || a.coords[i].y != b.coords[i].y)
            return false;
    for (std::size_t i = 0; i < a.arcs.size(); ++i)
        if (a.arcs[i].begIndex != b.arcs[i].begIndex || a.arcs[i].endIndex != b.arcs[i].endIndex ||
            a.arcs[i].arcAngle != b.arcs[i].arcAngle)
            return false;
    return true;
}

bool SameCoord(const API_Coord& a, const API_Coord& b) {
    return a.x == b.x && a.y == b.y;
}

// Only the counts are compared; the coordinates themselves are compared through the element's
// polygon.
bool SamePoly(const API_Polygon& a, const API_Polygon& b) {
    return a.nCoords == b.nCoords && a.nSubPolys == b.nSubPolys && a.nArcs == b.nArcs;
}

bool SameObject(const API_ObjectType& a, const API_ObjectType& b) {
    return a.libInd == b.libInd && SameCoord(a.pos, b.pos) && a.level == b.level &&
           a.angle == b.angle && a.xRatio == b.xRatio && a.yRatio == b.yRatio &&
           a.reflected == b.reflected;
}

bool SameWall(const API_WallType& a, const API_WallType& b) {
    return SameCoord(a.begC, b.begC) && SameCoord(a.endC, b.endC) && a.angle == b.angle &&
           a.thickness == b.thickness && a.height == b.height && a.bottomOffset == b.bottomOffset &&
           a.offsetFromOutside == b.offsetFromOutside && a.slantAlpha == b.slantAlpha &&
           a.slantBeta == b.slantBeta && a.referenceLineLocation == b.referenceLineLocation &&
           a.modelElemStructureType == b.modelElemStructureType && a.type == b.type &&
           a.composite == b.composite && a.flipped == b.flipped &&
           a.openingCount == b.openingCount && SamePoly(a.poly, b.poly);
}

bool SameSlab(const API_SlabType& a, const API_SlabType& b) {
    return a.level == b.level && a.offsetFromTop == b.offsetFromTop && a.thickness == b.thickness &&
           SamePoly(a.poly, b.poly);
}

bool SameRoof(const API_RoofType& a, const API_RoofType& b) {
    return a.roofClass == b.roofClass && SameCoord(a.baseLineBeg, b.baseLineBeg) &&
           SameCoord(a.baseLineEnd, b.baseLineEnd) && a.angle == b.angle &&
           a.posSign == b.posSign && a.level == b.level && a.thickness == b.thickness &&
           a.planeCount == b.planeCount && SamePoly(a.poly, b.poly);
}

bool SameSkylight(const API_SkylightType& a, const API_SkylightType& b) {
    return a.owner == b.owner && a.libInd == b.libInd && SameCoord(a.pos, b.pos) &&
           a.width == b.width && a.length == b.length && SamePoly(a.poly, b.poly);
}

bool SameBeam(const API_BeamType& a, const API_BeamType& b) {
    return SameCoord(a.begC, b.begC) && SameCoord(a.endC, b.endC) && a.level == b.level &&
           a.width == b.width && a.height == b.height;
}

bool SameColumn(const API_ColumnType& a, const API_ColumnType& b) {
    return SameCoord(a.origoPos, b.origoPos) && a.bottomOffset == b.bottomOffset &&
           a.height == b.height && a.width == b.width && a.depth == b.depth;
}

bool SameDetail(const API_DetailType& a, const API_DetailType& b) {
    return SameCoord(a.pos, b.pos) && a.angle == b.angle && a.databaseId == b.databaseId;
}

// Openings compare in order, so the same openings listed in another order differ.
bool SameOpenings(const std::vector<WallOpening>& a, const std::vector<WallOpening>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].begin != b[i].begin || a[i].width != b[i].width || a[i].sill != b[i].sill ||
            a[i].height != b[i].height)
            return false;
    return true;
}

// Planes match pairwise in order, on their three partId values, their record and their outline.
bool SamePlanes(const std::vector<RoofPlane>& a, const std::vector<RoofPlane>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!std::equal(a[i].partId, a[i].partId + 3, b[i].partId) ||
            !SameRoof(a[i].plane, b[i].plane) || !SamePolygon(a[i].outline, b[i].outline))
            return false;
    return true;
}

// Counts as the host records them: slot 0 of coords and the leading 0 of contourEnds are not
// counted. The unit square's six coordinates and ends {0, 5} give nCoords 5 and nSubPolys 1.
void SetCounts(const PlanPolygon& p, API_Polygon* poly) {
    poly->nCoords = p.coords.empty() ? 0 : static_cast<int32_t>(p.coords.size()) - 1;
    poly->nSubPolys = p.contourEnds.empty() ? 0 : static_cast<int32_t>(p.contourEnds.size()) - 1;
    poly->nArcs = static_cast<int32_t>(p.arcs.size());
}

// An element on a story the model does not have sits at level 0.
double StoryLevel(const Model& m, int16_t story) {
    const Story* s = m.FindStory(story);
    return s != nullptr ? s->level : 0.0;
}

// side is 1 when posSign is set and 0 otherwise; level adds the roof's own level to the story's.
RoofShape ShapeOfRoof(const API_RoofType& r, const PlanPolygon& outline, double storyLevel) {
    RoofShape shape;
    shape.outline = outline;
    shape.pivotBegin = r.baseLineBeg;
    shape.pivotEnd = r.baseLineEnd;
    shape.slopeAngle = r.angle;
    shape.side = r.posSign ? 1 : 0;
    shape.level = storyLevel + r.level;
    shape.thickness = r.thickness;
    return shape;
}

} // namespace

// The types whose record has a poly that RefreshShape keeps in step with a polygon.
bool Element::HasPolygon() const {
    return type == API_WallID || type == API_SlabID || type == API_RoofID || type == API_SkylightID;
}

// bodies is not compared, so two elements that differ only in their built 3D bodies are equal.
bool Element::operator==(const Element& o) const {
    return guid == o.guid && type == o.type && layer == o.layer && story == o.story &&
           label == o.label && infoText == o.infoText && SameObject(object, o.object) &&
           params == o.params && SameWall(wall, o.wall) && SameOpenings(openings, o.openings) &&
           SameSlab(slab, o.slab) && SameRoof(roof, o.roof) && SamePlanes(planes, o.planes) &&
           SameSkylight(skylight, o.skylight) && SameBeam(beam, o.beam) &&
           SameColumn(column, o.column) && SameDetail(detail, o.detail) &&
           SamePolygon(polygon, o.polygon) && SamePolygon(ownOutline, o.ownOutline) &&
           SameBox(ownBox, o.ownBox) && group == o.group;
}

bool Database::operator==(const Database& o) const {
    return id == o.id && type == o.type && name == o.name && ref == o.ref &&
           elements == o.elements && selection == o.selection && zoom == o.zoom;
}

// A new model already has layer 1 and a ground floor story at level 0.
Model::Model() {
    layers.push_back({1, "Layer 1", false, false});
    stories.push_back({0, "Ground floor", 0.0});
}

// The lists elementIndex searches: the top-level elements and the elements of each detail
// database.
ElementIndex::Lists Model::ElementLists() const {
    return ElementIndex::Lists(elements, details);
}

// Locates guid through elementIndex and returns the list holding it, with the element's position
// in *pos; null when no list holds the guid.
const ElementList* Model::ListOf(const API_Guid& guid, std::size_t* pos) const {
    const ElementIndex::Lists lists = ElementLists();
    std::size_t list = 0;
    if (!elementIndex.Locate(lists, guid, &list, pos))
        return nullptr;
    return lists[list];
}

// The const search returns a pointer into this model, which the non-const caller is allowed to
// change.
ElementList* Model::ListOf(const API_Guid& guid, std::size_t* pos) {
    return const_cast<ElementList*>(static_cast<const Model&>(*this).ListOf(guid, pos));
}

Element* Model::Find(const API_Guid& guid) {
    std::size_t pos = 0;
    ElementList* list = ListOf(guid, &pos);
    return list != nullptr ? &(*list)[pos] : nullptr;
}

const Element* Model::Find(const API_Guid& guid) const {
    std::size_t pos = 0;
    const ElementList* list = ListOf(guid, &pos);
    return list != nullptr ? &(*list)[pos] : nullptr;
}

// Finds the element through the const search, then looks it up again by guid so the pointer comes
// from the non-const path.
Element* Model::FindLabel(const std::string& label) {
    const Element* e = static_cast<const Model&>(*this).FindLabel(label);
    return e != nullptr ? Find(e->guid) : nullptr;
}

// An empty label never matches, even when elements have empty labels.
const Element* Model::FindLabel(const std::string& label) const {
    if (label.empty())
        return nullptr;
    const ElementIndex::Lists lists = ElementLists();
    std::size_t list = 0, pos = 0;
    if (!elementIndex.LocateLabel(lists, label, &list, &pos))
        return nullptr;
    return &(*lists[list])[pos];
}

Layer* Model::FindLayer(int16_t index) {
    for (auto& l : layers)
        if (l.index == index)
            return &l;
    return nullptr;
}

const Layer* Model::FindLayer(int16_t index) const {
    for (const auto& l : layers)
        if (l.index == index)
            return &l;
    return nullptr;
}

const Story* Model::FindStory(int16_t index) const {
    for (const auto& s : stories)
        if (s.index == index)
            return &s;
    return nullptr;
}

Database* Model::FindDatabase(int32_t id) {
    for (auto& d : details)
        if (d.id == id)
            return &d;
    return nullptr;
}

const Database* Model::FindDatabase(int32_t id) const {
    for (const auto& d : details)
        if (d.id == id)
            return &d;
    return nullptr;
}

const Composite* Model::FindComposite(int16_t index) const {
    for (const auto& c : composites)
        if (c.index == index)
            return &c;
    return nullptr;
}

// Returns a copy of the targets of the first link from this guid, or an empty list.
std::vector<API_Guid> Model::LinkedTo(const API_Guid& from) const {
    for (const auto& l : links)
        if (l.from == from)
            return l.to;
    return {};
}

// Targets gather under an existing entry for the same source, and a target already listed is not
// added again, so adding an existing pair changes nothing.
void Model::AddLink(const API_Guid& from, const API_Guid& to) {
    for (auto& l : links)
        if (l.from == from) {
            if (std::find(l.to.begin(), l.to.end(), to) == l.to.end())
                l.to.push_back(to);
            return;
        }
    links.push_back({from, {to}});
}

const UserData* Model::FindUserData(const API_Guid& guid) const {
    for (const auto& u : userData)
        if (u.guid == guid)
            return &u;
    return nullptr;
}

// An existing entry for guid has its version and bytes overwritten; only a guid with no entry gets
// a new one.
void Model::SetUserData(const API_Guid& guid, uint32_t version, std::vector<unsigned char> bytes) {
    for (auto& u : userData)
        if (u.guid == guid) {
            u.version = version;
            u.bytes = std::move(bytes);
            return;
        }
    userData.push_back({guid, version, std::move(bytes)});
}

bool Model::IsObserved(const API_Guid& guid) const {
    return std::find(observed.begin(), observed.end(), guid) != observed.end();
}

// Adds guid once; observing it again changes nothing.
void Model::Observe(const API_Guid& guid) {
    if (!IsObserved(guid))
        observed.push_back(guid);
}

// Returns only skylights whose owner is owner, in element order, and only from the top-level
// elements; for any other type the list is empty.
std::vector<API_Guid> Model::ConnectedTo(const API_Guid& owner, API_ElemTypeID type) const {
    std::vector<API_Guid> out;
    for (const auto& e : elements)
        if (e.type == type && type == API_SkylightID && e.skylight.owner == owner)
            out.push_back(e.guid);
    return out;
}

// Clears every reference to guid kept beside the elements: links from it and to it, its user data,
// its observation, and its place in the model's selection and in each database's selection. The
// element itself stays; RemoveElement takes it out.
void Model::ForgetElement(const API_Guid& guid) {
    links.erase(
        std::remove_if(links.begin(), links.end(), [&](const Link& l) { return l.from == guid; }),
        links.end());
    for (auto& l : links)
        l.to.erase(std::remove(l.to.begin(), l.to.end(), guid), l.to.end());
    userData.erase(std::remove_if(userData.begin(), userData.end(),
                                  [&](const UserData& u) { return u.guid == guid; }),
                   userData.end());
    observed.erase(std::remove(observed.begin(), observed.end(), guid), observed.end());
    selection.erase(std::remove(selection.begin(), selection.end(), guid), selection.end());
    for (auto& d : details)
        d.selection.erase(std::remove(d.selection.begin(), d.selection.end(), guid),
                          d.selection.end());
}

// Moves the element with this guid out of the list holding it into *gone, trying the top-level
// elements before each detail database. gone must be non-null when the guid exists; otherwise
// false is returned and *gone is left untouched.
bool Model::RemoveElement(const API_Guid& guid, Element* gone) {
    auto take = [&](ElementList& list) {
        // Searched through a const view, for the same reason as in FindParam, before Take removes
        // the element found by its index.
        const ElementList& shared = list;
        auto it = std::find_if(shared.begin(), shared.end(),
                               [&](const Element& e) { return e.guid == guid; });
        if (it == shared.end())
            return false;
        *gone = list.Take(it.index());
        return true;
    };
    if (take(elements))
        return true;
    for (auto& d : details)
        if (take(d.elements))
            return true;
    return false;
}

// elementIndex and any fields not named here are left out of the comparison.
bool Model::operator==(const Model& o) const {
    return elements == o.elements && layers == o.layers && stories == o.stories &&
           selection == o.selection && zoom == o.zoom && details == o.details && links == o.links &&
           userData == o.userData && observed == o.observed && defaults == o.defaults &&
           composites == o.composites && SameCoord(modelOffset, o.modelOffset);
}

// Rebuilds e.bodies from scratch and writes derived values back into e's record. The results
// depend on the model's stories and, for composite walls, its composites, so they go stale when
// those change.
void RefreshShape(const Model& model, Element& e) {
    e.bodies.clear();
    const double storyLevel = StoryLevel(model, e.story);
    switch (e.type) {
    case API_WallID: {
        WallShape shape;
        shape.begin = e.wall.begC;
        shape.end = e.wall.endC;
        shape.arcAngle = e.wall.angle;
        shape.thickness = e.wall.thickness;
        shape.flipped = e.wall.flipped;
        shape.refLineLocation = e.wall.referenceLineLocation;
        shape.refLineOffset = e.wall.offsetFromOutside;
        // For a composite wall, coreOffset sums the skins before the first core skin, and
        // coreThickness is that skin's thickness. Skins of 0.1, 0.2 (core) and 0.05 give an offset
        // of 0.1 and a thickness of 0.2. An unknown composite leaves both as the shape started.
        if (e.wall.modelElemStructureType == API_CompositeStructure)
            if (const Composite* c = model.FindComposite(e.wall.composite))
                for (const auto& skin : c->skins) {
                    if (skin.flags & kSkinCoreFlag) {
                        shape.coreThickness = skin.thickness;
                        break;
                    }
                    shape.coreOffset += skin.thickness;
                }
        // When no core thickness was found, as when no skin is flagged core, the summed offset is
        // dropped.
        if (shape.coreThickness == 0.0)
            shape.coreOffset = 0.0;
        shape.height = e.wall.height;
        shape.baseLevel = storyLevel + e.wall.bottomOffset;
        shape.slantAlpha = e.wall.slantAlpha;
        shape.slantBeta = e.wall.slantBeta;
        shape.openings = e.openings;
        // The host's record always holds where the reference line lies.
        e.wall.offsetFromOutside = WallOffsetFromOutside(shape);
        e.wall.openingCount = static_cast<int32_t>(e.openings.size());
        // The element's own outline, when it has coordinates, replaces the outline computed from
        // the wall line.
        e.polygon = e.ownOutline.coords.empty() ? WallOutline(shape) : e.ownOutline;
        SetCounts(e.polygon, &e.wall.poly);
        e.bodies.push_back(WallBody(shape));
        break;
    }
    case API_SlabID: {
        SlabShape shape;
        shape.outline = e.polygon;
        // The slab top is the story level plus the slab's level and its offset from top.
        shape.topLevel = storyLevel + e.slab.level + e.slab.offsetFromTop;
        shape.thickness = e.slab.thickness;
        SetCounts(e.polygon, &e.slab.poly);
        e.bodies.push_back(SlabBody(shape));
        break;
    }
    case API_RoofID:
        SetCounts(e.polygon, &e.roof.poly);
        // A polygonal roof gets one body per plane, each built from that plane's own record and
        // outline; any other roof class gets one body from the roof record and e.polygon.
        if (e.roof.roofClass == API_PolyRoofID) {
            e.roof.planeCount = static_cast<int32_t>(e.planes.size());
            for (auto& p : e.planes) {
                SetCounts(p.outline, &p.plane.poly);
                e.bodies.push_back(RoofBody(ShapeOfRoof(p.plane, p.outline, storyLevel)));
            }
        } else {
            e.bodies.push_back(RoofBody(ShapeOfRoof(e.roof, e.polygon, storyLevel)));
        }
        break;
    // Skylights get only their counts, and other types nothing, so both end with no bodies.
    case API_SkylightID:
        SetCounts(e.polygon, &e.skylight.poly);
        break;
    default:
        break;
    }
}

namespace {

// Slot 0 is a placeholder outside every contour. Slots 1 to 5 run round the square and repeat (0,
// 0) to close it, which is the layout ReadPolygonHandles accepts.
PlanPolygon UnitSquare() {
    PlanPolygon p;
    p.coords = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    p.contourEnds = {0, 5};
    return p;
}

} // namespace

// Seeds the type-specific fields of a new element; fields not set here keep their values.
// kVertical is π/2, the slant given to both wall sides.
void SetKindDefaults(Element& e) {
    constexpr double kVertical = 1.5707963267948966;
    switch (e.type) {
    case API_WallID:
        // A wall ends at (1, 0), 0.3 thick and 3 high.
        e.wall.endC = {1.0, 0.0};
        e.wall.thickness = 0.3;
        e.wall.height = 3.0;
        e.wall.slantAlpha = kVertical;
        e.wall.slantBeta = kVertical;
        break;
    case API_SlabID:
        e.slab.thickness = 0.2;
        e.polygon = UnitSquare();
        break;
    case API_RoofID:
        e.roof.baseLineEnd = {1.0, 0.0};
        e.roof.thickness = 0.2;
        e.polygon = UnitSquare();
        break;
    case API_SkylightID:
        e.polygon = UnitSquare();
        break;
    case API_ObjectID:
        e.object.xRatio = 1.0;
        e.object.yRatio = 1.0;
        break;
    default:
        break;
    }
}

} // namespace hostsim
