/*
 * Reads and writes the JSON form of model elements, plus a few related values. ReadElement checks
 * the keys common to every element and picks the kind from its "type" name. It then sets kind
 * defaults and hands the rest to ReadKind, which rejects unexpected keys before reading each field
 * and reports the first problem through JsonFields with the element's place. WriteElement builds
 * the matching picojson object, while AppendElementJson streams library-part objects straight into
 * JsonText in the key order the pretty printer would use and pretty-prints every other kind.
 * Polygons travel as lists of contours and are stored in PlanPolygon's closed layout, whose vertex
 * indices start at 1.
 */
#include "ProjectJsonElements.h"

#include "model/PolygonCheck.h"

#include "GS/CharCode.h"
#include "ParamJson.h"
#include "project/JsonPretty.h"

#include <cmath>
#include <utility>

namespace hostsim {

namespace {

struct TypeName {
    const char* name;
    API_ElemTypeID id;
};
// Searched linearly in both directions; ElementTypeName returns the first name listed for an id,
// and TypeFromName the first id listed for a name.
const TypeName ElemTypes[] = {
    {"wall", API_WallID},         {"column", API_ColumnID},       {"beam", API_BeamID},
    {"window", API_WindowID},     {"door", API_DoorID},           {"object", API_ObjectID},
    {"lamp", API_LampID},         {"slab", API_SlabID},           {"roof", API_RoofID},
    {"mesh", API_MeshID},         {"dimension", API_DimensionID}, {"text", API_TextID},
    {"line", API_LineID},         {"detail", API_DetailID},       {"shell", API_ShellID},
    {"skylight", API_SkylightID},
};

// Leaves *id untouched when s matches no name, so failure shows only in the return value; names
// match case-sensitively, so "Wall" is unknown.
bool TypeFromName(const std::string& s, API_ElemTypeID* id) {
    for (const auto& t : ElemTypes)
        if (s == t.name) {
            *id = t.id;
            return true;
        }
    return false;
}

// Indexed by modelElemStructureType: ReadWall stores the position of the matching name, and
// WriteKind writes the name at that position, falling back to "basic" for any value outside 0..2.
const char* StructureNames[] = {"basic", "composite", "profile"};

picojson::value Num(double d) {
    return picojson::value(d);
}

// Writes a coordinate as the two-number array [x, y], the same shape JsonFields::Coord is given
// for coordinates elsewhere in this file.
picojson::value Pair(const API_Coord& c) {
    return picojson::value(picojson::array{Num(c.x), Num(c.y)});
}

// A polygon as a list of contours (the outline first, then holes), each a
// list of its vertices without the closing repeat; a vertex [x, y, a] starts
// an arc of signed angle a to the next vertex.
bool ReadPolygon(JsonFields& f, const char* key, PlanPolygon* out) {
    // An absent key leaves *out as it was and succeeds, so an optional polygon keeps whatever
    // default the element already had.
    const picojson::array* contours = nullptr;
    if (!f.Array(key, &contours))
        return false;
    if (contours == nullptr)
        return true;
    PlanPolygon p;
    // Index 0 holds a placeholder vertex and contourEnds starts at 0, so contour k spans coords
    // contourEnds[k-1]+1 through contourEnds[k]. A single triangle A, B, C becomes coords
    // [placeholder, A, B, C, A] and contourEnds [0, 4].
    p.coords.push_back({0, 0});
    p.contourEnds.push_back(0);
    int k = 0;
    for (const auto& cv : *contours) {
        ++k;
        const std::string contour = "contour " + std::to_string(k);
        // A contour of two vertices or fewer fails here, before PolygonProblem sees the polygon;
        // the message counts contours from 1.
        if (!cv.is<picojson::array>() || cv.get<picojson::array>().size() < 3)
            return f.Fail(key, contour + " must be an array of at least 3 vertices");
        const int32_t first = static_cast<int32_t>(p.coords.size());
        int n = 0;
        for (const auto& vv : cv.get<picojson::array>()) {
            ++n;
            const std::string vertex = contour + " vertex " + std::to_string(n);
            if (!vv.is<picojson::array>())
                return f.Fail(key,
                              vertex + " must be [x, y] or [x, y, arc angle], not " + JsonKind(vv));
            const auto& a = vv.get<picojson::array>();
            if (a.size() != 2 && a.size() != 3)
                return f.Fail(key, vertex + " must be [x, y] or [x, y, arc angle]");
            for (const auto& c : a)
                if (!c.is<double>())
                    return f.Fail(key, vertex + " must hold numbers, not " + JsonKind(c));
            const int32_t index = static_cast<int32_t>(p.coords.size());
            p.coords.push_back({a[0].get<double>(), a[1].get<double>()});
            // The arc runs from this vertex to the next stored one. For a contour's last vertex
            // that is the closing repeat added below, so the arc closes the contour. A zero angle
            // is kept as a straight edge and stores no arc.
            if (a.size() == 3 && a[2].get<double>() != 0.0)
                p.arcs.push_back({index, index + 1, a[2].get<double>()});
        }
        // Repeats the contour's first vertex to close it, and records that repeat's index as the
        // contour's end.
        p.coords.push_back(p.coords[static_cast<std::size_t>(first)]);
        p.contourEnds.push_back(static_cast<int32_t>(p.coords.size()) - 1);
    }
    // A host never holds a crossing outline or a stray hole.
    if (const std::string problem = PolygonProblem(p); !problem.empty())
        return f.Fail(key, problem);
    *out = std::move(p);
    return true;
}

picojson::value WritePolygon(const PlanPolygon& p) {
    picojson::array contours;
    // Walks contour k from just after the previous end to just before its own end, which drops
    // both the placeholder and the closing repeat that ReadPolygon adds. An empty PlanPolygon
    // writes [].
    for (std::size_t k = 1; k < p.contourEnds.size(); ++k) {
        picojson::array contour;
        for (int32_t i = p.contourEnds[k - 1] + 1; i < p.contourEnds[k]; ++i) {
            const API_Coord& c = p.coords[static_cast<std::size_t>(i)];
            picojson::array v{Num(c.x), Num(c.y)};
            // Scans every arc for each vertex, so the cost grows with vertices times arcs; a
            // vertex that starts no arc keeps the two-number form.
            for (const auto& a : p.arcs)
                if (a.begIndex == i)
                    v.push_back(Num(a.arcAngle));
            contour.emplace_back(v);
        }
        contours.emplace_back(contour);
    }
    return picojson::value(contours);
}

// Unlike ReadPolygon, an absent key is an error here; it is reported against the element rather
// than through the key.
bool NeedPolygon(JsonFields& f, const char* key, PlanPolygon* out) {
    if (!f.Has(key))
        return f.Fail("needs a \"" + std::string(key) + "\"");
    return ReadPolygon(f, key, out);
}

// A NaN fails as well, since it is not >= 0; on failure the result is whatever Fail returns.
bool NotNegative(JsonFields& f, const char* key, double value) {
    return value >= 0 || f.Fail(key, "must not be negative");
}

// The parameters given for an object: each must be one of the part's, of the
// same kind and, for arrays, of the same column count.
bool ReadParams(JsonFields& f, const LibPart& part, ParamList* params) {
    // No "params" key keeps the part defaults already in *params.
    const picojson::value* v = f.Get("params");
    if (v == nullptr)
        return true;
    ParamList given;
    std::string perr;
    // The array form holds whole parameter records read by ParamFromJson; the object form maps
    // each name to a value read by ParamFromValue.
    if (v->is<picojson::array>()) {
        for (const auto& item : v->get<picojson::array>()) {
            Param prm;
            if (!ParamFromJson(item, &prm, &perr))
                return f.Fail("params", perr);
            given.push_back(std::move(prm));
        }
    } else if (v->is<picojson::object>()) {
        for (const auto& kv : v->get<picojson::object>()) {
            Param prm;
            if (!ParamFromValue(kv.first, kv.second, &prm, &perr))
                return f.Fail("params", perr);
            given.push_back(std::move(prm));
        }
    } else {
        return f.Fail("params", "must be an object or array, not " + JsonKind(*v));
    }
    // Each given value is matched by name against the part's list. A name given twice is written
    // twice, so the later value wins. Records replaced before a failure stay replaced in *params.
    for (auto& g : given) {
        // Found without writing: the record is replaced whole, never copied first.
        const ParamList& list = *params;
        std::size_t at = 0;
        while (at < list.size() && list[at].name != g.name)
            ++at;
        const Param* have = at < list.size() ? &list[at] : nullptr;
        if (have == nullptr)
            return f.Fail("params",
                          "names \"" + g.name + "\", which part " + part.name + " does not have");
        const bool haveArray = have->kind == ParamKind::Numbers || have->kind == ParamKind::Texts;
        const bool givenArray = g.kind == ParamKind::Numbers || g.kind == ParamKind::Texts;
        // An empty array parses with no rows and a kind of its own, so it takes the part's array
        // kind and column count: [] for a text-array parameter becomes an empty Texts list with
        // the part's columns.
        if (haveArray && givenArray && g.rows == 0) // [] is empty of either kind
            g.kind = have->kind, g.cols = have->cols;
        // Indexed by the ParamKind value cast to int, so these texts must follow the order of
        // ParamKind's kinds.
        const char* kinds[] = {"a number", "a text", "an array of numbers", "an array of texts"};
        if (g.kind != have->kind)
            return f.Fail("params", "\"" + g.name + "\" must be " +
                                        kinds[static_cast<int>(have->kind)] + ", not " +
                                        kinds[static_cast<int>(g.kind)]);
        // A part whose column count is 0 accepts an array of any width.
        if (haveArray && have->cols != 0 && g.cols != have->cols)
            return f.Fail("params", "\"" + g.name + "\" must have " + std::to_string(have->cols) +
                                        " columns, not " + std::to_string(g.cols));
        g.type = have->type; // a value keeps the part's parameter type
        params->Replace(at, std::move(g));
    }
    return true;
}

// The keys every element has, and those of one roof plane.
#define ELEMENT_KEYS "label", "type", "guid", "info", "layer", "story", "group"
// Used by OnlyKindKeys for a single-plane roof and for each entry of a multi-plane roof's
// "planes", since ReadRoofPlane reads both.
#define ROOF_PLANE_KEYS "pivotBegin", "pivotEnd", "slope", "side", "level", "thickness", "polygon"

bool ReadObject(JsonFields& f, const Project& project, Element* e) {
    std::string partName;
    // Readers leave their targets as they are when a key is absent, so missing fields keep the
    // values set before ReadKind.
    if (!f.Text("part", &partName) || !f.Coord("pos", &e->object.pos) ||
        !f.Number("level", &e->object.level) || !f.Number("angle", &e->object.angle) ||
        !f.Number("a", &e->object.xRatio) || !f.Number("b", &e->object.yRatio) ||
        !f.Flag("reflected", &e->object.reflected))
        return false;
    const picojson::array* box = nullptr;
    if (!f.Array("box", &box))
        return false;
    if (box != nullptr) {
        // The six numbers are min x, y, z, then max x, y, z. A flat box with equal minimum and
        // maximum passes, while [0, 0, 0, 1, 1, -1] fails because zMin 0 exceeds zMax -1.
        double v[6] = {};
        bool ok = box->size() == 6;
        for (std::size_t i = 0; ok && i < 6; ++i) {
            ok = (*box)[i].is<double>();
            v[i] = ok ? (*box)[i].get<double>() : 0.0;
        }
        if (!ok || v[0] > v[3] || v[1] > v[4] || v[2] > v[5])
            return f.Fail("box", "must be [xMin, yMin, zMin, xMax, yMax, zMax], each minimum "
                                 "at most its maximum");
        e->ownBox = API_Box3D{v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    // The part is looked up only after every other field is read, so a field error is reported
    // ahead of an unknown part.
    const LibPart* part = project.FindPart(partName);
    if (part == nullptr)
        return f.Fail("part", "names an unknown library part \"" + partName + "\"");
    e->object.libInd = part->index;
    // Starting from the part's defaults means params not named in the JSON keep their default
    // values.
    e->params = part->defaults;
    if (!ReadParams(f, *part, &e->params))
        return false;
    // A value given as the part's default stays one record with it.
    e->params.ShareEqual(part->defaults);
    return true;
}

bool ReadWall(JsonFields& f, const Model& m, Element* e) {
    API_WallType& w = e->wall;
    // structure defaults to "basic". refLine and geometry start from the wall's current values, so
    // absent keys keep them.
    std::string structure = StructureNames[0];
    int64_t refLine = w.referenceLineLocation, geometry = w.type;
    const picojson::array* openings = nullptr;
    // refLine is limited to 0..5 and geometry to 0..2 while still 64-bit, so the int32 casts below
    // cannot overflow.
    if (!f.Coord("begin", &w.begC) || !f.Coord("end", &w.endC) || !f.Number("arcAngle", &w.angle) ||
        !f.Number("thickness", &w.thickness) || !f.Number("height", &w.height) ||
        !f.Number("baseOffset", &w.bottomOffset) || !f.Flag("flipped", &w.flipped) ||
        !f.Int("refLine", 0, 5, &refLine) || !f.Number("refLineOffset", &w.offsetFromOutside) ||
        !f.Number("slantAlpha", &w.slantAlpha) || !f.Number("slantBeta", &w.slantBeta) ||
        !f.Text("structure", &structure) || !f.Int16("composite", 0, &w.composite) ||
        !f.Int("geometry", 0, 2, &geometry) || !f.Array("openings", &openings) ||
        !ReadPolygon(f, "outline", &e->ownOutline))
        return false;
    if (!NotNegative(f, "thickness", w.thickness) || !NotNegative(f, "height", w.height))
        return false;
    // Exact comparison only: ends that differ by any amount pass.
    if (w.begC.x == w.endC.x && w.begC.y == w.endC.y)
        return f.Fail("end", "must differ from \"begin\"");
    w.referenceLineLocation = static_cast<int32_t>(refLine);
    w.type = static_cast<int32_t>(geometry);
    w.modelElemStructureType = -1;
    for (int i = 0; i < 3; ++i)
        if (structure == StructureNames[i])
            w.modelElemStructureType = i;
    if (w.modelElemStructureType < 0)
        return f.Fail("structure",
                      "must be \"basic\", \"composite\" or \"profile\", not \"" + structure + "\"");
    // The composite index is checked against the model only for composite walls; other structures
    // keep whatever number was given.
    if (w.modelElemStructureType == API_CompositeStructure &&
        m.FindComposite(w.composite) == nullptr)
        return f.Fail("composite", "names no composite (" + std::to_string(w.composite) + ")");
    int k = 0;
    // A missing "openings" iterates an empty array. Each entry gets its own JsonFields whose place
    // names the opening from 1, and f.Take(o) carries that entry's error back to the wall.
    for (const auto& ov : openings ? *openings : picojson::array()) {
        JsonFields o(ov, f.Place() + " opening #" + std::to_string(++k));
        if (!o.IsObject())
            return f.Fail("openings", "entries must be objects, not " + JsonKind(ov));
        WallOpening op;
        if (!o.OnlyKeys({"begin", "width", "sill", "height"}) || !o.Number("begin", &op.begin) ||
            !o.Number("width", &op.width) || !o.Number("sill", &op.sill) ||
            !o.Number("height", &op.height) || !NotNegative(o, "width", op.width) ||
            !NotNegative(o, "height", op.height))
            return f.Take(o);
        e->openings.push_back(op);
    }
    return true;
}

bool ReadRoofPlane(JsonFields& f, API_RoofType* r, PlanPolygon* outline) {
    // Reads straight into *r, so on failure it may already hold some new values; the element being
    // read is then dropped by ReadElement.
    if (!f.Coord("pivotBegin", &r->baseLineBeg) || !f.Coord("pivotEnd", &r->baseLineEnd) ||
        !f.Number("slope", &r->angle) || !f.Flag("side", &r->posSign) ||
        !f.Number("level", &r->level) || !f.Number("thickness", &r->thickness) ||
        !NotNegative(f, "thickness", r->thickness) || !NeedPolygon(f, "polygon", outline))
        return false;
    // Written as a negated range so that a NaN slope also fails; the bound is pi/2, so a slope of
    // exactly pi/2 is rejected.
    if (!(r->angle >= 0 && r->angle < 1.5707963267948966))
        return f.Fail("slope", "must lie in [0, pi/2)");
    if (r->baseLineBeg.x == r->baseLineEnd.x && r->baseLineBeg.y == r->baseLineEnd.y)
        return f.Fail("pivotEnd", "must differ from \"pivotBegin\"");
    return true;
}

bool ReadRoof(JsonFields& f, Element* e) {
    // A roof without "class" is read as single-plane.
    std::string roofClass = "single";
    if (!f.Text("class", &roofClass))
        return false;
    if (roofClass != "single" && roofClass != "multi")
        return f.Fail("class", "must be \"single\" or \"multi\", not \"" + roofClass + "\"");
    e->roof.roofClass = roofClass == "multi" ? API_PolyRoofID : API_PlaneRoofID;
    // A single-plane roof keeps its plane fields on the element object itself, beside "class", and
    // its polygon goes to e->polygon.
    if (e->roof.roofClass == API_PlaneRoofID)
        return ReadRoofPlane(f, &e->roof, &e->polygon);
    const picojson::array* planes = nullptr;
    if (!f.Number("level", &e->roof.level) || !f.Number("thickness", &e->roof.thickness) ||
        !NeedPolygon(f, "polygon", &e->polygon) || !f.Array("planes", &planes))
        return false;
    // A multi-plane roof needs at least one plane; an absent or empty "planes" fails.
    if (planes == nullptr || planes->empty())
        return f.Fail("planes", "must list the planes of a multi-plane roof");
    int k = 0;
    for (const auto& pv : *planes) {
        JsonFields pf(pv, f.Place() + " plane #" + std::to_string(++k));
        if (!pf.IsObject())
            return f.Fail("planes", "entries must be objects, not " + JsonKind(pv));
        RoofPlane plane;
        plane.plane.roofClass = API_PlaneRoofID;
        if (!pf.OnlyKeys({"id", ROOF_PLANE_KEYS}))
            return f.Take(pf);
        const picojson::value* id = pf.Get("id");
        // Each id word must be a whole number in the unsigned 32-bit range, e.g. [1, 2, 3]; 1.5 or
        // -1 fails, and so does a list of two.
        bool idOk =
            id != nullptr && id->is<picojson::array>() && id->get<picojson::array>().size() == 3;
        for (int i = 0; idOk && i < 3; ++i) {
            const picojson::value& w = id->get<picojson::array>()[static_cast<std::size_t>(i)];
            idOk = w.is<double>() && w.get<double>() >= 0 && w.get<double>() <= 4294967295.0 &&
                   w.get<double>() == std::floor(w.get<double>());
            if (idOk)
                plane.partId[i] = static_cast<uint32_t>(w.get<double>());
        }
        if (!idOk)
            return pf.Fail("id", "must be three whole numbers 0 to 4294967295"), f.Take(pf);
        // Compares only with planes accepted so far, so of two planes with equal ids the second is
        // the one reported.
        for (const auto& other : e->planes)
            if (std::equal(other.partId, other.partId + 3, plane.partId))
                return pf.Fail("id", "is used by another plane"), f.Take(pf);
        if (!ReadRoofPlane(pf, &plane.plane, &plane.outline))
            return f.Take(pf);
        e->planes.push_back(std::move(plane));
    }
    return true;
}

// Only the keys an element of its kind has; a typo names itself.
bool OnlyKindKeys(JsonFields& f, const Element& e) {
    // Every kind allows ELEMENT_KEYS plus its own list. Kinds without a case of their own share
    // pos, level and angle, which is what ReadKind's default case reads.
    switch (e.type) {
    case API_ObjectID:
        return f.OnlyKeys({ELEMENT_KEYS}, {"part", "pos", "level", "angle", "a", "b", "reflected",
                                           "params", "box"});
    case API_WallID:
        return f.OnlyKeys({ELEMENT_KEYS},
                          {"begin", "end", "arcAngle", "thickness", "height", "baseOffset",
                           "flipped", "refLine", "refLineOffset", "slantAlpha", "slantBeta",
                           "structure", "composite", "geometry", "openings", "outline"});
    case API_SlabID:
        return f.OnlyKeys({ELEMENT_KEYS}, {"level", "offsetFromTop", "thickness", "polygon"});
    case API_RoofID: {
        // Runs before ReadRoof checks "class", so any value but the string "multi" gets the
        // single-plane key set. A misspelled class given with "planes" is reported as an
        // unexpected key before the class itself.
        const picojson::value* c = f.Get("class");
        if (c != nullptr && c->is<std::string>() && c->get<std::string>() == "multi")
            return f.OnlyKeys({ELEMENT_KEYS}, {"class", "level", "thickness", "polygon", "planes"});
        return f.OnlyKeys({ELEMENT_KEYS}, {"class", ROOF_PLANE_KEYS});
    }
    case API_SkylightID:
        return f.OnlyKeys({ELEMENT_KEYS}, {"roof", "pos", "width", "length", "polygon"});
    case API_BeamID:
        return f.OnlyKeys({ELEMENT_KEYS}, {"begin", "end", "level", "width", "height"});
    case API_ColumnID:
        return f.OnlyKeys({ELEMENT_KEYS}, {"pos", "baseOffset", "height", "width", "depth"});
    case API_DetailID:
        return f.OnlyKeys({ELEMENT_KEYS}, {"pos", "angle", "database"});
    default:
        return f.OnlyKeys({ELEMENT_KEYS}, {"pos", "level", "angle"});
    }
}

bool ReadKind(JsonFields& f, const Project& project, const Model& m, Element* e,
              std::string* roof) {
    // Key checking comes first, so an unexpected key is reported before any bad value.
    if (!OnlyKindKeys(f, *e))
        return false;
    switch (e->type) {
    case API_ObjectID:
        return ReadObject(f, project, e);
    case API_WallID:
        return ReadWall(f, m, e);
    case API_SlabID:
        return f.Number("level", &e->slab.level) &&
               f.Number("offsetFromTop", &e->slab.offsetFromTop) &&
               f.Number("thickness", &e->slab.thickness) &&
               NotNegative(f, "thickness", e->slab.thickness) &&
               NeedPolygon(f, "polygon", &e->polygon);
    case API_RoofID:
        return ReadRoof(f, e);
    case API_SkylightID:
        // The roof is handed back as text in *roof rather than resolved here; turning it into an
        // element is the caller's step.
        if (!f.Text("roof", roof) || !f.Coord("pos", &e->skylight.pos) ||
            !f.Number("width", &e->skylight.width) || !f.Number("length", &e->skylight.length) ||
            !NeedPolygon(f, "polygon", &e->polygon))
            return false;
        // An absent or empty "roof" fails, with a message given without a key, as in NeedPolygon.
        return !roof->empty() || f.Fail("needs the \"roof\" it sits in");
    case API_BeamID:
        return f.Coord("begin", &e->beam.begC) && f.Coord("end", &e->beam.endC) &&
               f.Number("level", &e->beam.level) && f.Number("width", &e->beam.width) &&
               f.Number("height", &e->beam.height);
    case API_ColumnID:
        return f.Coord("pos", &e->column.origoPos) &&
               f.Number("baseOffset", &e->column.bottomOffset) &&
               f.Number("height", &e->column.height) && f.Number("width", &e->column.width) &&
               f.Number("depth", &e->column.depth);
    case API_DetailID:
        return f.Coord("pos", &e->detail.pos) && f.Number("angle", &e->detail.angle) &&
               f.Int32("database", &e->detail.databaseId);
    default:
        return f.Coord("pos", &e->object.pos) && f.Number("level", &e->object.level) &&
               f.Number("angle", &e->object.angle);
    }
}

// Without withParams an object's "params" is left empty for the caller to write.
void WriteKind(const Element& e, const Project& project, const Model& m, bool withParams,
               picojson::object& o) {
    // Each case writes only keys that OnlyKindKeys allows for its kind.
    switch (e.type) {
    case API_ObjectID: {
        const LibPart* part = project.FindPartByIndex(e.object.libInd);
        // A library index that matches no part writes an empty name.
        o["part"] = picojson::value(part ? part->name : std::string());
        o["pos"] = Pair(e.object.pos);
        o["level"] = Num(e.object.level);
        o["angle"] = Num(e.object.angle);
        o["a"] = Num(e.object.xRatio);
        o["b"] = Num(e.object.yRatio);
        o["reflected"] = picojson::value(e.object.reflected);
        picojson::array params;
        if (withParams)
            for (const auto& prm : e.params)
                params.push_back(ParamToJson(prm));
        o["params"] = picojson::value(std::move(params));
        // Written only when the element has its own box, as ReadObject sets ownBox only when "box"
        // is given.
        if (e.ownBox)
            o["box"] = picojson::value(picojson::array{Num(e.ownBox->xMin), Num(e.ownBox->yMin),
                                                       Num(e.ownBox->zMin), Num(e.ownBox->xMax),
                                                       Num(e.ownBox->yMax), Num(e.ownBox->zMax)});
        break;
    }
    case API_WallID: {
        const API_WallType& w = e.wall;
        o["begin"] = Pair(w.begC);
        o["end"] = Pair(w.endC);
        o["arcAngle"] = Num(w.angle);
        o["thickness"] = Num(w.thickness);
        o["height"] = Num(w.height);
        o["baseOffset"] = Num(w.bottomOffset);
        o["flipped"] = picojson::value(w.flipped);
        o["refLine"] = Num(w.referenceLineLocation);
        o["refLineOffset"] = Num(w.offsetFromOutside);
        o["slantAlpha"] = Num(w.slantAlpha);
        o["slantBeta"] = Num(w.slantBeta);
        o["structure"] = picojson::value(
            std::string(StructureNames[w.modelElemStructureType >= 0 && w.modelElemStructureType < 3
                                           ? w.modelElemStructureType
                                           : 0]));
        o["composite"] = Num(w.composite);
        o["geometry"] = Num(w.type);
        picojson::array openings;
        for (const auto& op : e.openings) {
            picojson::object oo;
            oo["begin"] = Num(op.begin);
            oo["width"] = Num(op.width);
            oo["sill"] = Num(op.sill);
            oo["height"] = Num(op.height);
            openings.emplace_back(oo);
        }
        o["openings"] = picojson::value(openings);
        // An absent outline reads back as an empty PlanPolygon, so empty coords means none was
        // given and the key is left out.
        if (!e.ownOutline.coords.empty())
            o["outline"] = WritePolygon(e.ownOutline);
        break;
    }
    case API_SlabID:
        o["level"] = Num(e.slab.level);
        o["offsetFromTop"] = Num(e.slab.offsetFromTop);
        o["thickness"] = Num(e.slab.thickness);
        o["polygon"] = WritePolygon(e.polygon);
        break;
    case API_RoofID: {
        // Shared by the single-plane form, which writes onto the element object itself, and by
        // each entry of a multi-plane roof.
        auto plane = [](const API_RoofType& r, const PlanPolygon& outline, picojson::object& po) {
            po["pivotBegin"] = Pair(r.baseLineBeg);
            po["pivotEnd"] = Pair(r.baseLineEnd);
            po["slope"] = Num(r.angle);
            po["side"] = picojson::value(r.posSign);
            po["level"] = Num(r.level);
            po["thickness"] = Num(r.thickness);
            po["polygon"] = WritePolygon(outline);
        };
        if (e.roof.roofClass == API_PolyRoofID) {
            o["class"] = picojson::value(std::string("multi"));
            o["level"] = Num(e.roof.level);
            o["thickness"] = Num(e.roof.thickness);
            o["polygon"] = WritePolygon(e.polygon);
            picojson::array planes;
            for (const auto& p : e.planes) {
                picojson::object po;
                po["id"] = picojson::value(
                    picojson::array{Num(p.partId[0]), Num(p.partId[1]), Num(p.partId[2])});
                plane(p.plane, p.outline, po);
                planes.emplace_back(po);
            }
            o["planes"] = picojson::value(planes);
        } else {
            o["class"] = picojson::value(std::string("single"));
            plane(e.roof, e.polygon, o);
        }
        break;
    }
    case API_SkylightID: {
        // A roof found in the model is named by its label or GUID; otherwise the owner GUID is
        // written as text.
        const Element* roof = m.Find(e.skylight.owner);
        o["roof"] = picojson::value(roof ? LabelOrGuid(*roof) : GuidToString(e.skylight.owner));
        o["pos"] = Pair(e.skylight.pos);
        o["width"] = Num(e.skylight.width);
        o["length"] = Num(e.skylight.length);
        o["polygon"] = WritePolygon(e.polygon);
        break;
    }
    case API_BeamID:
        o["begin"] = Pair(e.beam.begC);
        o["end"] = Pair(e.beam.endC);
        o["level"] = Num(e.beam.level);
        o["width"] = Num(e.beam.width);
        o["height"] = Num(e.beam.height);
        break;
    case API_ColumnID:
        o["pos"] = Pair(e.column.origoPos);
        o["baseOffset"] = Num(e.column.bottomOffset);
        o["height"] = Num(e.column.height);
        o["width"] = Num(e.column.width);
        o["depth"] = Num(e.column.depth);
        break;
    case API_DetailID:
        o["pos"] = Pair(e.detail.pos);
        o["angle"] = Num(e.detail.angle);
        o["database"] = Num(e.detail.databaseId);
        break;
    default:
        o["pos"] = Pair(e.object.pos);
        o["level"] = Num(e.object.level);
        o["angle"] = Num(e.object.angle);
        break;
    }
}

// Returns 0..15 for a hex digit in either case, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// An id missing from ElemTypes is written as its number, e.g. an id of value 99 becomes "99",
// which TypeFromName would not accept.
std::string ElementTypeName(API_ElemTypeID type) {
    for (const auto& t : ElemTypes)
        if (t.id == type)
            return t.name;
    return std::to_string(static_cast<int>(type));
}

// Names an element in messages by its label when that is a non-empty string that IsOutOfRange
// accepts, else by the number n the caller passes.
std::string ElementPlace(const picojson::value& v, int n) {
    if (v.is<picojson::object>()) {
        auto it = v.get<picojson::object>().find("label");
        if (it != v.get<picojson::object>().end() && it->second.is<std::string>() &&
            !IsOutOfRange(it->second) && !it->second.get<std::string>().empty())
            return "element \"" + it->second.get<std::string>() + "\"";
    }
    return "element #" + std::to_string(n);
}

bool ReadElement(const picojson::value& v, const std::string& place, const Project& project,
                 const Model& m, Element* out, std::string* roof, std::string* error) {
    // fail copies the first error recorded on f into *error.
    JsonFields f(v, place);
    auto fail = [&]() {
        *error = f.Error();
        return false;
    };
    // The object check runs before any field is read; its message is built here from place.
    if (!f.IsObject()) {
        *error = place + " must be an object, not " + JsonKind(v);
        return false;
    }
    Element e;
    // type defaults to "object" when absent; guid, info and group stay empty, which later steps
    // treat as unset.
    std::string typeName = "object", guidText, info, groupText;
    // layer and story are read as 16-bit numbers, with 1 and -32768 as the lower limits given to
    // Int16.
    if (!f.Text("label", &e.label) || !f.Text("type", &typeName) || !f.Text("guid", &guidText) ||
        !f.Text("group", &groupText) || !f.Text("info", &info) || !f.Int16("layer", 1, &e.layer) ||
        !f.Int16("story", -32768, &e.story))
        return fail();
    // Checks run in the order type, layer, story, guid, group, so only the first failing one is
    // reported.
    if (!TypeFromName(typeName, &e.type))
        return f.Fail("type", "names an unknown element type \"" + typeName + "\""), fail();
    if (m.FindLayer(e.layer) == nullptr)
        return f.Fail("layer", "names no layer of the project (" + std::to_string(e.layer) + ")"),
               fail();
    if (m.FindStory(e.story) == nullptr)
        return f.Fail("story", "names no story of the project (" + std::to_string(e.story) + ")"),
               fail();
    if (!guidText.empty() && !GuidFromString(guidText, &e.guid))
        return f.Fail("guid", "is not a GUID: \"" + guidText + "\""), fail();
    if (!groupText.empty() && !GuidFromString(groupText, &e.group))
        return f.Fail("group", "is not a GUID: \"" + groupText + "\""), fail();
    // info arrives as UTF-8 and is stored through GS::ConvertFromUtf8.
    e.infoText = GS::ConvertFromUtf8(info);
    // Kind defaults are set once the type is known and before ReadKind, so every kind field absent
    // from the JSON keeps its default.
    SetKindDefaults(e);
    if (!ReadKind(f, project, m, &e, roof))
        return fail();
    *out = std::move(e);
    return true;
}

namespace {

picojson::value WriteElementFields(const Element& e, const Project& project, const Model& m,
                                   bool withParams) {
    // picojson::object is a sorted map, so the pretty form lists keys alphabetically;
    // ObjectFieldsWriter reproduces that order.
    picojson::object o;
    // guid, type, layer and story are always written. label, info and group are written only when
    // set, matching the empty values ReadElement treats as unset.
    o["guid"] = picojson::value(GuidToString(e.guid));
    if (!e.label.empty())
        o["label"] = picojson::value(e.label);
    o["type"] = picojson::value(ElementTypeName(e.type));
    o["layer"] = Num(e.layer);
    o["story"] = Num(e.story);
    if (!e.infoText.empty())
        o["info"] = picojson::value(GS::ConvertToUtf8(e.infoText));
    if (e.group != APINULLGuid)
        o["group"] = picojson::value(GuidToString(e.group));
    WriteKind(e, project, m, withParams, o);
    return picojson::value(std::move(o));
}

} // namespace

picojson::value WriteElement(const Element& e, const Project& project, const Model& m) {
    // Objects carry their params in full here, unlike the streamed path of AppendElementJson.
    return WriteElementFields(e, project, m, true);
}

namespace {

// Writes an object's fields as picojson's pretty form of WriteElement's object
// would, without building it: the keys in their sorted order.
class ObjectFieldsWriter {
  public:
    // depth is the nesting of the object itself; its keys go one level deeper and array items two.
    ObjectFieldsWriter(int depth, JsonText& text) : depth_(depth), text_(text) {}

    // The first key opens the object and later ones are preceded by a comma. Keys must therefore
    // be written in their final sorted order, with End called once after the last.
    template <std::size_t N> void Key(const char (&key)[N]) {
        text_.Put(first_ ? '{' : ',');
        first_ = false;
        text_.Key(depth_ + 1, key);
    }
    template <std::size_t N> void Number(const char (&key)[N], double d) {
        Key(key);
        text_.Number(d);
    }
    template <std::size_t N, typename T> void Text(const char (&key)[N], const T& s) {
        Key(key);
        text_.String(s);
    }
    template <std::size_t N>
    void Numbers(const char (&key)[N], std::initializer_list<double> values) {
        // Each number goes on its own line at depth+2, and the closing bracket returns to depth+1.
        Key(key);
        text_.Put('[');
        bool first = true;
        for (double d : values) {
            if (!first)
                text_.Put(',');
            first = false;
            text_.Line(depth_ + 2);
            text_.Number(d);
        }
        text_.Line(depth_ + 1);
        text_.Put(']');
    }
    void End() {
        text_.Line(depth_);
        text_.Put('}');
    }

  private:
    int depth_;
    JsonText& text_;
    // Tells Key whether the opening brace is still to be written.
    bool first_ = true;
};

void AppendObjectJson(const Element& e, const Project& project, int depth, SharedParamTexts* shared,
                      JsonText& text) {
    // A missing part writes an empty name, as WriteKind does.
    const LibPart* part = project.FindPartByIndex(e.object.libInd);
    ObjectFieldsWriter w(depth, text);
    // Calls follow sorted key order: a, angle, b, box, group, guid, info, label, layer, level,
    // params, part, pos, reflected, story, type. A new key must go in at its sorted place.
    w.Number("a", e.object.xRatio);
    w.Number("angle", e.object.angle);
    w.Number("b", e.object.yRatio);
    if (e.ownBox)
        w.Numbers("box", {e.ownBox->xMin, e.ownBox->yMin, e.ownBox->zMin, e.ownBox->xMax,
                          e.ownBox->yMax, e.ownBox->zMax});
    if (e.group != APINULLGuid)
        w.Text("group", std::string_view(GuidToString(e.group)));
    w.Text("guid", std::string_view(GuidToString(e.guid)));
    if (!e.infoText.empty())
        w.Text("info", e.infoText);
    if (!e.label.empty())
        w.Text("label", std::string_view(e.label));
    w.Number("layer", e.layer);
    w.Number("level", e.object.level);
    w.Key("params");
    text.Put('[');
    // params are written by hand. With shared, SharedParamTexts appends each record; otherwise
    // each record is formatted by AppendParamJson.
    for (std::size_t i = 0; i < e.params.size(); ++i) {
        if (i != 0)
            text.Put(',');
        text.Line(depth + 2);
        if (shared != nullptr)
            shared->Append(e.params, i, depth + 2, text);
        else
            AppendParamJson(e.params[i], depth + 2, text);
    }
    // An empty list stays [] on one line; a non-empty one closes on its own line at depth+1.
    if (!e.params.empty())
        text.Line(depth + 1);
    text.Put(']');
    w.Text("part", std::string_view(part ? part->name : std::string()));
    w.Numbers("pos", {e.object.pos.x, e.object.pos.y});
    w.Key("reflected");
    text.Put(e.object.reflected ? "true" : "false");
    w.Number("story", e.story);
    w.Text("type", std::string_view(ElementTypeName(e.type)));
    w.End();
}

} // namespace

void AppendElementJson(const Element& e, const Project& project, const Model& m, int depth,
                       JsonText& text, SharedParamTexts* shared) {
    // Objects are streamed field by field, with no picojson copy of their params. Every other kind
    // is built as a value and pretty-printed, with withParams false, which only objects read.
    if (e.type == API_ObjectID) {
        AppendObjectJson(e, project, depth, shared, text);
        return;
    }
    AppendPrettyJson(WriteElementFields(e, project, m, false), depth, text);
}

bool ReadZoom(JsonFields& f, Zoom* out) {
    // An absent "zoom" leaves *out unchanged and succeeds; no order between minimum and maximum is
    // checked.
    const picojson::array* z = nullptr;
    if (!f.Array("zoom", &z))
        return false;
    if (z == nullptr)
        return true;
    if (z->size() != 4)
        return f.Fail("zoom", "must be [xMin, yMin, xMax, yMax]");
    for (const auto& c : *z)
        if (!c.is<double>())
            return f.Fail("zoom", "must hold numbers, not " + JsonKind(c));
    *out = {(*z)[0].get<double>(), (*z)[1].get<double>(), (*z)[2].get<double>(),
            (*z)[3].get<double>()};
    return true;
}

picojson::value WriteZoom(const Zoom& z) {
    return picojson::value(picojson::array{Num(z.xMin), Num(z.yMin), Num(z.xMax), Num(z.yMax)});
}

bool BytesFromHex(const std::string& text, std::vector<unsigned char>* out, std::string* problem) {
    // Odd length fails before anything is written. Otherwise out is cleared first, and on a bad
    // digit it keeps the bytes decoded before it.
    if (text.size() % 2 != 0) {
        *problem = "must hold two hex digits per byte";
        return false;
    }
    out->clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // Each pair makes one byte, high digit first: "4F" gives 4*16+15 = 79. The 1-based
        // position reported is the pair's first character even when the second is bad, so "0g"
        // fails at 1.
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            *problem = "holds a character that is no hex digit at " + std::to_string(i + 1);
            return false;
        }
        out->push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

bool BytesFromBase64(const std::string& text, std::vector<unsigned char>* out,
                     std::string* problem) {
    static const std::string kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Empty text passes and yields no bytes.
    if (text.size() % 4 != 0) {
        *problem = "must be base64 in groups of four characters";
        return false;
    }
    out->clear();
    for (std::size_t i = 0; i < text.size(); i += 4) {
        uint32_t group = 0;
        int pad = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            std::size_t value = 0;
            // '=' is allowed only in the last group, as its third or fourth character, and after
            // one any other character fails: "AB=C" fails at 4 and "A===" fails at 2.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++pad;
            } else if (pad > 0 || (value = kAlphabet.find(c)) == std::string::npos) {
                *problem = "holds a character that is not base64 at " + std::to_string(i + j + 1);
                return false;
            }
            // A padding character adds six zero bits, so each group stays 24 bits. For "TWE=",
            // group is 19<<18 | 22<<12 | 4<<6, which gives the bytes 77 and 97, with the third
            // byte dropped for the padding.
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        out->push_back(static_cast<unsigned char>(group >> 16));
        // One '=' drops the group's last byte and two drop its last two.
        if (pad < 2)
            out->push_back(static_cast<unsigned char>((group >> 8) & 0xFF));
        if (pad < 1)
            out->push_back(static_cast<unsigned char>(group & 0xFF));
    }
    return true;
}

std::string BytesToHex(const std::vector<unsigned char>& bytes) {
    // Lowercase, high nibble first: 171 becomes "ab"; an empty vector gives an empty string.
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xF]);
    }
    return out;
}

std::string ReadPolygonValue(const picojson::value& contours, PlanPolygon* out) {
    // Wraps the bare contour list in an object under "polygon" so ReadPolygon and its messages
    // serve here too. Success returns an empty string and failure the error text.
    const picojson::value holder(picojson::object{{"polygon", contours}});
    JsonFields f(holder, "the polygon");
    if (!ReadPolygon(f, "polygon", out))
        return f.Error();
    return "";
}

} // namespace hostsim
