#include "hostsim/ProjectJson.h"

#include "ParamJson.h"
#include "hostsim/Host.h"

#include <cmath>
#include <filesystem>
#include <picojson.h>

namespace hostsim {

namespace {

struct TypeName {
    const char* name;
    API_ElemTypeID id;
};
const TypeName ElemTypes[] = {
    {"wall", API_WallID},     {"column", API_ColumnID},       {"beam", API_BeamID},
    {"window", API_WindowID}, {"door", API_DoorID},           {"object", API_ObjectID},
    {"lamp", API_LampID},     {"slab", API_SlabID},           {"roof", API_RoofID},
    {"mesh", API_MeshID},     {"dimension", API_DimensionID}, {"text", API_TextID},
    {"line", API_LineID},     {"detail", API_DetailID},       {"shell", API_ShellID},
};

bool TypeFromName(const std::string& s, API_ElemTypeID* id) {
    for (const auto& t : ElemTypes)
        if (s == t.name) {
            *id = t.id;
            return true;
        }
    return false;
}

std::string NameOfType(API_ElemTypeID id) {
    for (const auto& t : ElemTypes)
        if (t.id == id)
            return t.name;
    return std::to_string(static_cast<int>(id));
}

bool Fail(std::string* error, const std::string& text) {
    if (error)
        *error = "project: " + text;
    return false;
}

const picojson::value* Get(const picojson::object& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

bool Number(const picojson::object& o, const char* key, double* out) {
    const picojson::value* v = Get(o, key);
    if (v == nullptr)
        return true;
    if (!v->is<double>() || !std::isfinite(v->get<double>()))
        return false;
    *out = v->get<double>();
    return true;
}

bool Flag(const picojson::object& o, const char* key, bool* out) {
    const picojson::value* v = Get(o, key);
    if (v == nullptr)
        return true;
    if (!v->is<bool>())
        return false;
    *out = v->get<bool>();
    return true;
}

bool Text(const picojson::object& o, const char* key, std::string* out) {
    const picojson::value* v = Get(o, key);
    if (v == nullptr)
        return true;
    if (!v->is<std::string>())
        return false;
    *out = v->get<std::string>();
    return true;
}

bool ReadElement(const picojson::object& o, Project& p, std::string* error) {
    std::string label, typeName = "object", part, guidText;
    double layer = 1, story = 0, level = 0, angle = 0;
    if (!Text(o, "label", &label) || !Text(o, "type", &typeName) || !Text(o, "part", &part) ||
        !Text(o, "guid", &guidText) || !Number(o, "layer", &layer) || !Number(o, "story", &story) ||
        !Number(o, "level", &level) || !Number(o, "angle", &angle))
        return Fail(error, "element " + label + ": a field has the wrong JSON type");
    if (std::fabs(layer) > 32767 || std::fabs(story) > 32767)
        return Fail(error, "element " + label + ": layer or story out of range");
    API_ElemTypeID type;
    if (!TypeFromName(typeName, &type))
        return Fail(error, "element " + label + ": unknown type " + typeName);
    if (!label.empty() && p.FindLabel(label) != nullptr)
        return Fail(error, "element label " + label + " used twice");
    if (p.FindLayer(static_cast<int16_t>(layer)) == nullptr)
        return Fail(error, "element " + label + ": unknown layer");
    API_Coord pos{0, 0};
    if (const picojson::value* v = Get(o, "pos")) {
        if (!v->is<picojson::array>() || v->get<picojson::array>().size() != 2 ||
            !v->get<picojson::array>()[0].is<double>() ||
            !v->get<picojson::array>()[1].is<double>())
            return Fail(error, "element " + label + ": pos must be [x, y]");
        pos = {v->get<picojson::array>()[0].get<double>(),
               v->get<picojson::array>()[1].get<double>()};
    }
    API_Guid guid;
    if (type == API_ObjectID) {
        ParamList overrides;
        if (const picojson::value* v = Get(o, "params")) {
            if (v->is<picojson::array>()) {
                for (const auto& item : v->get<picojson::array>()) {
                    Param prm;
                    std::string perr;
                    if (!ParamFromJson(item, &prm, &perr))
                        return Fail(error, "element " + label + ": " + perr);
                    overrides.push_back(prm);
                }
            } else if (v->is<picojson::object>()) {
                for (const auto& kv : v->get<picojson::object>()) {
                    Param prm;
                    std::string perr;
                    if (!ParamFromValue(kv.first, kv.second, &prm, &perr))
                        return Fail(error, "element " + label + ": " + perr);
                    overrides.push_back(prm);
                }
            } else {
                return Fail(error, "element " + label + ": params must be an object or array");
            }
        }
        if (p.FindPart(part) == nullptr)
            return Fail(error, "element " + label + ": unknown library part \"" + part + "\"");
        guid = p.AddObject(part, pos, overrides, static_cast<int16_t>(layer),
                           static_cast<int16_t>(story), label);
    } else {
        guid = p.AddElement(type, static_cast<int16_t>(layer), static_cast<int16_t>(story), label);
    }
    Element* e = p.Find(guid);
    e->object.level = level;
    e->object.angle = angle;
    if (type != API_ObjectID)
        e->object.pos = pos;
    if (!guidText.empty()) {
        API_Guid g;
        if (!GuidFromString(guidText, &g) || (p.Find(g) != nullptr && p.Find(g) != e))
            return Fail(error, "element " + label + ": bad or repeated guid");
        e->guid = g;
    }
    return true;
}

} // namespace

bool ParseProjectJson(const std::string& text, Host& host, const std::string& baseDir,
                      std::string* error) {
    picojson::value root;
    const std::string err = picojson::parse(root, text);
    if (!err.empty())
        return Fail(error, err);
    if (!root.is<picojson::object>())
        return Fail(error, "the top level must be an object");
    const auto& o = root.get<picojson::object>();
    host.ResetProject();
    Project& p = host.project();

    if (const picojson::value* v = Get(o, "layers")) {
        if (!v->is<picojson::array>())
            return Fail(error, "layers must be an array");
        p.layers.clear();
        for (const auto& lv : v->get<picojson::array>()) {
            if (!lv.is<picojson::object>())
                return Fail(error, "a layer must be an object");
            const auto& lo = lv.get<picojson::object>();
            Layer l;
            double index = 0;
            if (!Number(lo, "index", &index) || !Text(lo, "name", &l.name) ||
                !Flag(lo, "locked", &l.locked) || !Flag(lo, "hidden", &l.hidden) || index < 1 ||
                index > 32767 || p.FindLayer(static_cast<int16_t>(index)) != nullptr)
                return Fail(error, "bad layer");
            l.index = static_cast<int16_t>(index);
            p.layers.push_back(l);
        }
    }
    if (const picojson::value* v = Get(o, "stories")) {
        if (!v->is<picojson::array>())
            return Fail(error, "stories must be an array");
        p.stories.clear();
        for (const auto& sv : v->get<picojson::array>()) {
            if (!sv.is<picojson::object>())
                return Fail(error, "a story must be an object");
            const auto& so = sv.get<picojson::object>();
            Story s;
            double index = 0;
            if (!Number(so, "index", &index) || !Text(so, "name", &s.name) ||
                !Number(so, "level", &s.level) || std::fabs(index) > 32767)
                return Fail(error, "bad story");
            s.index = static_cast<int16_t>(index);
            p.stories.push_back(s);
        }
    }
    if (const picojson::value* v = Get(o, "libraries")) {
        if (!v->is<picojson::array>())
            return Fail(error, "libraries must be an array of paths");
        for (const auto& lv : v->get<picojson::array>()) {
            if (!lv.is<std::string>())
                return Fail(error, "libraries must be an array of paths");
            std::filesystem::path path(lv.get<std::string>());
            if (path.is_relative())
                path = std::filesystem::path(baseDir) / path;
            std::string lerr;
            if (!p.ReadLibraryFile(path.string(), true, &lerr))
                return Fail(error, lerr);
        }
    }
    if (!Flag(o, "suspendGroups", &p.suspendGroups))
        return Fail(error, "suspendGroups must be true or false");
    if (const picojson::value* v = Get(o, "elements")) {
        if (!v->is<picojson::array>())
            return Fail(error, "elements must be an array");
        for (const auto& ev : v->get<picojson::array>()) {
            if (!ev.is<picojson::object>())
                return Fail(error, "an element must be an object");
            if (!ReadElement(ev.get<picojson::object>(), p, error))
                return false;
        }
    }
    if (const picojson::value* v = Get(o, "selection")) {
        if (!v->is<picojson::array>())
            return Fail(error, "selection must be an array");
        for (const auto& sv : v->get<picojson::array>()) {
            if (!sv.is<std::string>())
                return Fail(error, "selection entries are labels or GUIDs");
            const std::string& s = sv.get<std::string>();
            API_Guid g;
            if (Element* e = p.FindLabel(s))
                p.selection.push_back(e->guid);
            else if (GuidFromString(s, &g) && p.Find(g) != nullptr)
                p.selection.push_back(g);
            else
                return Fail(error, "selection names an unknown element " + s);
        }
    }
    return true;
}

std::string WriteProjectJson(const Project& p) {
    picojson::object root;
    picojson::array layers, stories, libraries, elements, selection;
    for (const auto& l : p.layers) {
        picojson::object o;
        o["index"] = picojson::value(static_cast<double>(l.index));
        o["name"] = picojson::value(l.name);
        o["locked"] = picojson::value(l.locked);
        o["hidden"] = picojson::value(l.hidden);
        layers.emplace_back(o);
    }
    for (const auto& s : p.stories) {
        picojson::object o;
        o["index"] = picojson::value(static_cast<double>(s.index));
        o["name"] = picojson::value(s.name);
        o["level"] = picojson::value(s.level);
        stories.emplace_back(o);
    }
    for (const auto& l : p.libraryList)
        libraries.emplace_back(l);
    for (const auto& e : p.elements) {
        picojson::object o;
        o["guid"] = picojson::value(GuidToString(e.guid));
        if (!e.label.empty())
            o["label"] = picojson::value(e.label);
        o["type"] = picojson::value(NameOfType(e.type));
        o["layer"] = picojson::value(static_cast<double>(e.layer));
        o["story"] = picojson::value(static_cast<double>(e.story));
        if (e.type == API_ObjectID) {
            const LibPart* part = p.FindPartByIndex(e.object.libInd);
            o["part"] = picojson::value(part ? part->name : std::string());
            o["pos"] = picojson::value(
                picojson::array{picojson::value(e.object.pos.x), picojson::value(e.object.pos.y)});
            o["level"] = picojson::value(e.object.level);
            o["angle"] = picojson::value(e.object.angle);
            picojson::array params;
            for (const auto& prm : e.params)
                params.push_back(ParamToJson(prm));
            o["params"] = picojson::value(params);
        }
        elements.emplace_back(o);
    }
    for (const auto& g : p.selection) {
        const Element* e = p.Find(g);
        selection.emplace_back(e ? LabelOrGuid(*e) : GuidToString(g));
    }
    root["layers"] = picojson::value(layers);
    root["stories"] = picojson::value(stories);
    root["libraries"] = picojson::value(libraries);
    root["elements"] = picojson::value(elements);
    root["selection"] = picojson::value(selection);
    root["suspendGroups"] = picojson::value(p.suspendGroups);
    return picojson::value(root).serialize(true);
}

} // namespace hostsim
