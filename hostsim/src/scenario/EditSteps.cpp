// The user's edits of elements (change, move, rotate, flip, reshape, delete)
// and the expectations on links, user data and databases.
#include "../Internals.h"
#include "../ParamJson.h"
#include "../ProjectJsonElements.h"
#include "../Text.h"
#include "../UserEdit.h"
#include "ScenarioSteps.h"

#include <cmath>
#include <utility>

namespace hostsim {

namespace {

// --- Where an element lies in the plan ---

// Calls f on every plan point of the element.
template <typename F> void EachPoint(Element& e, F&& f) {
    // Polygon points are visited from index 1 on; coords[0] is never passed to f.
    auto polygon = [&](PlanPolygon& p) {
        for (std::size_t i = 1; i < p.coords.size(); ++i)
            f(p.coords[i]);
    };
    switch (e.type) {
    case API_WallID:
        f(e.wall.begC);
        f(e.wall.endC);
        break;
    case API_SlabID:
        polygon(e.polygon);
        break;
    case API_RoofID:
        polygon(e.polygon);
        f(e.roof.baseLineBeg);
        f(e.roof.baseLineEnd);
        // Each roof plane adds its outline and its own base line to the roof's polygon and base
        // line.
        for (auto& plane : e.planes) {
            polygon(plane.outline);
            f(plane.plane.baseLineBeg);
            f(plane.plane.baseLineEnd);
        }
        break;
    case API_SkylightID:
        polygon(e.polygon);
        f(e.skylight.pos);
        break;
    case API_BeamID:
        f(e.beam.begC);
        f(e.beam.endC);
        break;
    case API_ColumnID:
        f(e.column.origoPos);
        break;
    case API_DetailID:
        f(e.detail.pos);
        break;
    // Objects and every type not listed above are placed by object.pos.
    default:
        f(e.object.pos);
        break;
    }
}

// The point an element is placed by: a wall's begin, a polygon's first vertex,
// an object's position.
API_Coord ReferencePoint(Element& e) {
    // The first point EachPoint visits wins, so a wall from (1,2) to (5,2) gives (1,2). A polygon
    // element with nothing past coords[0] gives (0,0).
    bool found = false;
    API_Coord at{0, 0};
    EachPoint(e, [&](API_Coord& c) {
        if (!found)
            at = c;
        found = true;
    });
    return at;
}

// Shifts every plan point by the same amount; angles and other fields are untouched.
void Move(Element& e, double dx, double dy) {
    EachPoint(e, [&](API_Coord& c) {
        c.x += dx;
        c.y += dy;
    });
}

void Rotate(Element& e, double angle, API_Coord about) {
    // Turns each point counterclockwise by angle radians about `about`: (1,0) turned by pi/2 about
    // (0,0) lands on (0,1).
    const double co = std::cos(angle), si = std::sin(angle);
    EachPoint(e, [&](API_Coord& c) {
        const double x = c.x - about.x, y = c.y - about.y;
        c = {about.x + co * x - si * y, about.y + si * x + co * y};
    });
    // A detail's angle and, for the types that EachPoint places by object.pos, the object's angle
    // turn along with the points; the other types keep only their turned points.
    if (e.type == API_DetailID)
        e.detail.angle += angle;
    else if (e.type != API_WallID && e.type != API_SlabID && e.type != API_RoofID &&
             e.type != API_SkylightID && e.type != API_BeamID && e.type != API_ColumnID)
        e.object.angle += angle;
}

// --- Typed number fields (`change <el> <field> <value>`) ---

struct NumberField {
    // Rows tagged API_ObjectID also serve any type that has no rows of its own, as FindField
    // shows.
    API_ElemTypeID type; // API_ObjectID: objects and the kinds without fields of their own
    const char* name;
    // Returns a reference into the element, so one entry serves both reading and writing the
    // field.
    double& (*at)(Element&);
};

// The same name may appear under several types ("thickness", "level"); the element's type picks
// the row.
const NumberField NumberFields[] = {
    {API_WallID, "thickness", [](Element& e) -> double& { return e.wall.thickness; }},
    {API_WallID, "height", [](Element& e) -> double& { return e.wall.height; }},
    {API_WallID, "baseOffset", [](Element& e) -> double& { return e.wall.bottomOffset; }},
    {API_WallID, "arcAngle", [](Element& e) -> double& { return e.wall.angle; }},
    {API_WallID, "refLineOffset", [](Element& e) -> double& { return e.wall.offsetFromOutside; }},
    {API_WallID, "slantAlpha", [](Element& e) -> double& { return e.wall.slantAlpha; }},
    {API_WallID, "slantBeta", [](Element& e) -> double& { return e.wall.slantBeta; }},
    {API_SlabID, "level", [](Element& e) -> double& { return e.slab.level; }},
    {API_SlabID, "offsetFromTop", [](Element& e) -> double& { return e.slab.offsetFromTop; }},
    {API_SlabID, "thickness", [](Element& e) -> double& { return e.slab.thickness; }},
    {API_RoofID, "slope", [](Element& e) -> double& { return e.roof.angle; }},
    {API_RoofID, "level", [](Element& e) -> double& { return e.roof.level; }},
    {API_RoofID, "thickness", [](Element& e) -> double& { return e.roof.thickness; }},
    {API_SkylightID, "width", [](Element& e) -> double& { return e.skylight.width; }},
    {API_SkylightID, "length", [](Element& e) -> double& { return e.skylight.length; }},
    {API_BeamID, "level", [](Element& e) -> double& { return e.beam.level; }},
    {API_BeamID, "width", [](Element& e) -> double& { return e.beam.width; }},
    {API_BeamID, "height", [](Element& e) -> double& { return e.beam.height; }},
    {API_ColumnID, "baseOffset", [](Element& e) -> double& { return e.column.bottomOffset; }},
    {API_ColumnID, "height", [](Element& e) -> double& { return e.column.height; }},
    {API_ColumnID, "width", [](Element& e) -> double& { return e.column.width; }},
    {API_ColumnID, "depth", [](Element& e) -> double& { return e.column.depth; }},
    {API_DetailID, "angle", [](Element& e) -> double& { return e.detail.angle; }},
    {API_ObjectID, "level", [](Element& e) -> double& { return e.object.level; }},
    {API_ObjectID, "angle", [](Element& e) -> double& { return e.object.angle; }},
    {API_ObjectID, "a", [](Element& e) -> double& { return e.object.xRatio; }},
    {API_ObjectID, "b", [](Element& e) -> double& { return e.object.yRatio; }},
};

// False for API_ObjectID itself and for any type without rows, which then falls back to the object
// rows.
bool HasOwnFields(API_ElemTypeID type) {
    for (const auto& f : NumberFields)
        if (f.type == type && type != API_ObjectID)
            return true;
    return false;
}

// A type with no rows of its own, asked for "a", gets the object's xRatio row. A wall asked for
// "level" gets null, because only wall rows are searched.
const NumberField* FindField(API_ElemTypeID type, const std::string& name) {
    const API_ElemTypeID kind = HasOwnFields(type) ? type : API_ObjectID;
    for (const auto& f : NumberFields)
        if (f.type == kind && name == f.name)
            return &f;
    return nullptr;
}

// Matches a name under any type, so `change` can accept the word before it knows the element.
bool IsFieldName(const std::string& name) {
    for (const auto& f : NumberFields)
        if (name == f.name)
            return true;
    return false;
}

// Lists names in table order, e.g. for a column "baseOffset, height, width, depth".
std::string FieldsOf(API_ElemTypeID type) {
    const API_ElemTypeID kind = HasOwnFields(type) ? type : API_ObjectID;
    std::string out;
    for (const auto& f : NumberFields)
        if (f.type == kind)
            out += (out.empty() ? "" : ", ") + std::string(f.name);
    return out;
}

// --- Steps ---

// The element a step names, or null.
const Element* Named(StepContext& c, const std::string& name) {
    API_Guid g;
    // Null when the name does not resolve or its guid is no longer in the project.
    return c.Resolve(name, &g) ? std::as_const(c.host()->project()).Find(g) : nullptr;
}

std::string Unknown(const std::string& name) {
    return "unknown element " + Quoted(name);
}

// Looks up the element first, then runs edit through UserEdit with its guid, the step's words as
// the label and the event code; edit answers "" or why it failed.
std::string Edit(StepContext& c, const Words& w, int32_t code,
                 const std::function<std::string(Element&)>& edit) {
    const Element* e = Named(c, w[1]);
    if (e == nullptr)
        return Unknown(w[1]);
    return UserEdit(InternalsOf(*c.host()), e->guid, "user " + ShowWords(w), code, edit);
}

// Called with e null during a checking run; it returns before e is used.
std::string ChangeParam(StepContext& c, Element* e, const Words& w) {
    // A text parameter takes the word as it is, even when it looks like a
    // number; the others read it as a number or JSON rows.
    picojson::value json(w[4]), rows;
    // A word starting with '[' or '{' is parsed as JSON even when only checking, so malformed JSON
    // fails early.
    const bool looksJson = !w[4].empty() && (w[4][0] == '[' || w[4][0] == '{');
    if (looksJson)
        if (const std::string why = ReadJson(w[4], &rows); !why.empty())
            return c.Bad(why);
    if (c.Checking())
        return "";
    Param* old = FindParam(e->params, w[3]);
    if (old == nullptr)
        return ("element " + w[1] + " has no parameter " + w[3]);
    // For a non-text parameter, JSON rows or a number replace the raw word. A word that is neither
    // keeps the string value, and only a Number parameter fails at this point.
    if (old->kind != ParamKind::Text) {
        double number = 0;
        const std::string why = looksJson ? "" : ReadNumber(w[4], &number);
        if (looksJson)
            json = rows;
        else if (why.empty())
            json = picojson::value(number);
        else if (old->kind == ParamKind::Number)
            return c.Bad(why);
    }
    Param p;
    std::string perr;
    if (!ParamFromValue(w[3], json, &p, &perr))
        return c.Bad(perr);
    // A zero-row list of either list kind is taken for any list parameter and keeps the old column
    // count; other kind differences are refused.
    const bool empty = (p.kind == ParamKind::Numbers || p.kind == ParamKind::Texts) &&
                       (old->kind == ParamKind::Numbers || old->kind == ParamKind::Texts) &&
                       p.rows == 0;
    if (p.kind != old->kind && !empty)
        return ("parameter " + w[3] + " of " + w[1] + " does not hold that kind of value");
    // The stored kind and type stay those of the existing parameter, and only the value from
    // ParamFromValue replaces it.
    p.kind = old->kind;
    p.type = old->type;
    if (empty)
        p.cols = old->cols;
    *old = p;
    return "";
}

std::string Change(StepContext& c, const Words& w) {
    if (w.size() < 4)
        return c.Expects();
    const std::string& what = w[2];
    const bool known = what == "param" || what == "layer" || what == "pos" || IsFieldName(what);
    // `param` and `pos` take five words, e.g. `change w1 pos 100 200`; the other forms take four.
    const std::size_t want = what == "param" || what == "pos" ? 5 : 4;
    if (!known || w.size() != want)
        return c.Expects();
    double v = 0, v2 = 0;
    int32_t layer = 0;
    std::string why;
    // The layer is read over the whole int32 range here; its range and existence are checked
    // against the project inside the edit.
    if (what == "layer")
        why = ReadInt32(w[3], INT32_MIN, INT32_MAX, &layer);
    else if (what != "param")
        why = ReadNumber(w[3], &v);
    if (why.empty() && what == "pos")
        why = ReadNumber(w[4], &v2);
    if (!why.empty())
        return c.Bad(why);
    if (c.Checking())
        return what == "param" ? ChangeParam(c, nullptr, w) : "";
    if (Named(c, w[1]) == nullptr)
        return Unknown(w[1]);
    return Edit(c, w, kEventChanged, [&](Element& e) -> std::string {
        if (what == "param")
            return ChangeParam(c, &e, w);
        if (what == "layer") {
            if (layer < 1 || layer > INT16_MAX ||
                c.host()->project().FindLayer(static_cast<int16_t>(layer)) == nullptr)
                return "unknown layer " + w[3];
            e.layer = static_cast<int16_t>(layer);
            return "";
        }
        if (what == "pos") {
            // `pos` moves the whole element so its reference point lands on (v, v2): a wall
            // beginning at (1,2) with `pos 4 6` has every point shifted by (3,4).
            const API_Coord at = ReferencePoint(e);
            Move(e, v - at.x, v2 - at.y);
            return "";
        }
        // The field is looked up for the element's real type, so a name that is valid for another
        // type fails here with the list of this type's fields.
        const NumberField* f = FindField(e.type, what);
        if (f == nullptr)
            return w[1] + " has no field " + what + " (its fields: " + FieldsOf(e.type) + ")";
        f->at(e) = v;
        return "";
    });
}

std::string MoveStep(StepContext& c, const Words& w) {
    if (w.size() != 4)
        return c.Expects();
    double dx = 0, dy = 0;
    std::string why = ReadNumber(w[2], &dx);
    if (why.empty())
        why = ReadNumber(w[3], &dy);
    // A checking run stops after the words are read, before any element is looked up.
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    return Edit(c, w, kEventEdited, [&](Element& e) {
        Move(e, dx, dy);
        return std::string();
    });
}

std::string RotateStep(StepContext& c, const Words& w) {
    // Either `rotate <el> <angle>` or `rotate <el> <angle> about <x> <y>`; the angle goes to
    // std::cos and std::sin, so it is in radians.
    if (!(w.size() == 3 || (w.size() == 6 && w[3] == "about")))
        return c.Expects();
    double angle = 0, x = 0, y = 0;
    std::string why = ReadNumber(w[2], &angle);
    if (why.empty() && w.size() == 6)
        why = ReadNumber(w[4], &x);
    if (why.empty() && w.size() == 6)
        why = ReadNumber(w[5], &y);
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    return Edit(c, w, kEventEdited, [&](Element& e) {
        // Without `about` the element turns about its own reference point, which therefore stays
        // in place.
        Rotate(e, angle, w.size() == 6 ? API_Coord{x, y} : ReferencePoint(e));
        return std::string();
    });
}

std::string FlipStep(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    if (c.Checking())
        return "";
    return Edit(c, w, kEventEdited, [&](Element& e) -> std::string {
        // Each allowed type just toggles one flag, so flipping twice brings the element back to
        // its first state.
        if (e.type == API_WallID)
            e.wall.flipped = !e.wall.flipped;
        else if (e.type == API_ObjectID)
            e.object.reflected = !e.object.reflected;
        else if (e.type == API_RoofID && e.roof.roofClass == API_PlaneRoofID)
            e.roof.posSign = !e.roof.posSign;
        else
            return w[1] + " cannot be flipped (walls, objects and single-plane roofs can)";
        return "";
    });
}

std::string ReshapeStep(StepContext& c, const Words& w) {
    // Reading w[2] only when present keeps short steps from indexing past the end.
    const std::string what = w.size() > 2 ? w[2] : "";
    const bool point = (what == "begin" || what == "end") && w.size() == 5;
    if (!point && !(what == "polygon" && w.size() == 4))
        return c.Expects();
    double x = 0, y = 0;
    PlanPolygon polygon;
    std::string why;
    if (point) {
        why = ReadNumber(w[3], &x);
        if (why.empty())
            why = ReadNumber(w[4], &y);
    } else {
        picojson::value v;
        why = ReadJson(w[3], &v);
        if (why.empty())
            why = ReadPolygonValue(v, &polygon);
    }
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    return Edit(c, w, kEventEdited, [&](Element& e) -> std::string {
        // `begin` and `end` move a single endpoint of a wall or beam; `polygon` replaces the whole
        // outline.
        if (point && e.type == API_WallID)
            (what == "begin" ? e.wall.begC : e.wall.endC) = {x, y};
        else if (point && e.type == API_BeamID)
            (what == "begin" ? e.beam.begC : e.beam.endC) = {x, y};
        else if (!point && (e.type == API_SlabID || e.type == API_SkylightID ||
                            (e.type == API_RoofID && e.roof.roofClass == API_PlaneRoofID)))
            e.polygon = polygon;
        else
            return w[1] + " has no " + what +
                   (point ? " (walls and beams have)"
                          : " (slabs, single-plane roofs and "
                            "skylights have)");
        return "";
    });
}

std::string Delete(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    if (c.Checking())
        return "";
    const Element* e = Named(c, w[1]);
    if (e == nullptr)
        return Unknown(w[1]);
    // The element is resolved before deleting, so an unknown name fails with that message instead
    // of reaching UserDelete.
    return UserDelete(InternalsOf(*c.host()), e->guid, "user " + ShowWords(w));
}

// --- Expectations ---

std::string Linked(StepContext& c, const Words& w) {
    if (w.size() < 4)
        return c.Expects();
    if (c.Checking())
        return "";
    API_Guid from;
    if (!c.Resolve(w[2], &from))
        return Unknown(w[2]);
    std::vector<API_Guid> want;
    // A lone "none" leaves want empty, so it expects no links.
    if (!(w.size() == 4 && w[3] == "none"))
        for (std::size_t i = 3; i < w.size(); ++i) {
            API_Guid g;
            if (!c.Resolve(w[i], &g))
                return Unknown(w[i]);
            want.push_back(g);
        }
    const Project& p = c.host()->project();
    std::vector<API_Guid> got;
    // Links whose target is no longer in the project are dropped, then the lists are compared in
    // order, so the same elements listed in another order do not match.
    for (const auto& g : p.LinkedTo(from))
        if (p.Find(g) != nullptr)
            got.push_back(g);
    if (got == want)
        return "";
    std::string names;
    for (const auto& g : got)
        names += " " + InternalsOf(*c.host()).Label(g);
    return w[2] + " is linked to" + (names.empty() ? " nothing" : names) + ", expected " +
           ShowWords(Words(w.begin() + 3, w.end()));
}

std::string UserDataOf(StepContext& c, const Words& w) {
    const bool none = w.size() == 4 && w[3] == "none";
    if (w.size() != 5 && !none)
        return c.Expects();
    int64_t version = 0;
    std::vector<unsigned char> bytes;
    if (!none) {
        // The version is read as 0..UINT32_MAX into a wider integer and compared after a cast to
        // uint32_t.
        std::string why = ReadInt(w[3], 0, UINT32_MAX, &version);
        std::string problem;
        if (why.empty() && !BytesFromHex(w[4], &bytes, &problem))
            why = Quoted(w[4]) + " is not hex bytes: " + problem;
        if (!why.empty())
            return c.Bad(why);
    }
    if (c.Checking())
        return "";
    API_Guid g;
    if (!c.Resolve(w[2], &g))
        return Unknown(w[2]);
    const UserData* u = c.host()->project().FindUserData(g);
    if (none)
        return u == nullptr ? "" : w[2] + " has user data";
    if (u == nullptr)
        return w[2] + " has no user data";
    if (u->version == static_cast<uint32_t>(version) && u->bytes == bytes)
        return "";
    char word[16];
    // Shows the stored version as eight hex digits, e.g. 42 prints as 0x0000002a.
    std::snprintf(word, sizeof word, "0x%08x", u->version);
    return w[2] + " has user data " + word + " " + BytesToHex(u->bytes) + ", expected " + w[3] +
           " " + w[4];
}

std::string CurrentDatabase(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    int32_t id = 0;
    // Ids below 1 are refused while the words are read.
    if (const std::string why = ReadInt32(w[2], 1, INT32_MAX, &id); !why.empty() || c.Checking())
        return c.Bad(why);
    const int32_t got = c.host()->project().currentDatabase;
    return got == id ? "" : "the current database is " + std::to_string(got) + ", expected " + w[2];
}

} // namespace

const std::vector<StepForm>& EditSteps() {
    // Each entry is the step word, the shape of its other words and its handler.
    static const std::vector<StepForm> steps = {
        {"change",
         "<el> param <name> <value> | <el> layer <n> | <el> pos <x> <y> | <el> <field> <value>",
         &Change},
        {"move", "<el> <dx> <dy>", &MoveStep},
        {"rotate", "<el> <angle> [about <x> <y>]", &RotateStep},
        {"flip", "<el>", &FlipStep},
        {"reshape", "<el> begin|end <x> <y> | <el> polygon <JSON contours>", &ReshapeStep},
        {"delete", "<el>", &Delete},
    };
    return steps;
}

const std::vector<StepForm>& ModelExpectSteps() {
    // The names are two words, since every expectation step begins with `expect`.
    static const std::vector<StepForm> steps = {
        {"expect linked", "<el> <el2> ... | <el> none", &Linked},
        {"expect user-data", "<el> <version> <hex> | <el> none", &UserDataOf},
        {"expect current-database", "<id>", &CurrentDatabase},
    };
    return steps;
}

} // namespace hostsim
