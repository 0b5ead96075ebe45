/*
 * Loads a project from JSON text into a Host's project, and writes a project back out as JSON.
 * ParseProjectJson scans the text once and parses each top-level field from its span, but keeps
 * the floor plan's element array as spans. It then hands over to ReadProject, which resets the
 * host's project, reads libraries and lets ModelReader build a fresh Model; that Model replaces
 * the project's model only when every part was read. ModelReader works in a fixed order: layers,
 * stories and composites, then elements, then whole-model checks that give missing GUIDs and
 * resolve skylight roofs, then defaults and the parts that name elements by label or GUID. Writing
 * builds a picojson object for every section but the floor plan's elements, which WriteRoot
 * streams one at a time through a buffer flushed past 64 KiB.
 */
#include "hostsim/ProjectJson.h"

#include "JsonFields.h"
#include "ParamJson.h"
#include "ParamPool.h"
#include "ProjectJsonElements.h"
#include "hostsim/Host.h"
#include "project/JsonPretty.h"
#include "project/PreferencesJson.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <picojson.h>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace hostsim {

namespace {

// The floor plan's element list and every detail database's.
std::vector<ElementList*> AllLists(Model* m) {
    // The floor plan's list comes first and the databases' lists follow in their order, matching
    // the element order CheckElements uses. The pointers are into m->details, so they hold only
    // while that vector is not resized.
    std::vector<ElementList*> lists{&m->elements};
    for (auto& d : m->details)
        lists.push_back(&d.elements);
    return lists;
}

// The floor plan's elements left unparsed in the project's text.
struct ElementTexts {
    // Both members are references: the text and the spans into it must outlive this struct and
    // every ReadElementTexts call that uses it.
    const std::string& text;
    const std::vector<JsonSpan>& items;
};

// Reads the model part by part into a fresh Model; the project takes it only
// when every part was sound.
class ModelReader {
  public:
    // source is the prefix of every error message, so a message reads as "<source>: <what went
    // wrong>".
    ModelReader(Project& project, std::string source) : p_(project), source_(std::move(source)) {}

    // Each element's part of the document is dropped once it is read. With
    // elements, the floor plan's elements are parsed one at a time from
    // those places of the text instead of taken from the root.
    bool Read(picojson::object& root, const ElementTexts* elements, Model* m);
    const std::string& Error() const { return error_; }

  private:
    // Only the latest failure is kept. Returning false lets every reader end with "return
    // Fail(...)" and pass the failure straight up.
    bool Fail(const std::string& text) {
        error_ = source_ + ": " + text;
        return false;
    }
    bool Fail(const JsonFields& f) { return Fail(f.Error()); }
    bool ReadLayers(const picojson::value& v, Model* m);
    bool ReadStories(const picojson::value& v, Model* m);
    bool ReadComposites(const picojson::value& v, Model* m);
    bool ReadElements(picojson::value& v, const std::string& where, ElementList* out, Model* m);
    bool ReadElementTexts(const ElementTexts& texts, Model* m);
    bool ReadOneElement(const picojson::value& v, int n, const std::string& where, ElementList* out,
                        Model* m);
    bool ReadDatabases(picojson::value& v, Model* m);
    bool ReadDefaults(const picojson::value& v, Model* m);
    bool ReadLinks(const picojson::value& v, Model* m);
    bool ReadUserData(const picojson::value& v, Model* m);
    bool ReadGuidList(const picojson::value& v, const std::string& what, const Model& m,
                      std::vector<API_Guid>* out);
    bool Resolve(const Model& m, const std::string& name, const std::string& where, API_Guid* out);
    bool CheckElements(Model* m);

    // Given to ReadElement as context, and the source of new GUIDs for elements that have none.
    Project& p_;
    std::string source_;
    std::string error_;
    // Parameter values many elements give alike, held once.
    ParamPool params_;
    // Floor-plan skylights (by position) and the roof each names.
    std::vector<std::pair<std::size_t, std::string>> skylightRoofs_;
};

// Any layers already in the model are dropped first, so the array replaces them. A duplicate is
// found by FindLayer against the layers pushed so far. For example, [{"index":1},{"index":1}]
// fails at layer #2 with "index 1 used twice".
bool ModelReader::ReadLayers(const picojson::value& v, Model* m) {
    if (!v.is<picojson::array>())
        return Fail("\"layers\" must be an array, not " + JsonKind(v));
    m->layers.clear();
    int n = 0;
    for (const auto& lv : v.get<picojson::array>()) {
        JsonFields f(lv, "layer #" + std::to_string(++n));
        if (!f.IsObject())
            return Fail(f.Place() + " must be an object, not " + JsonKind(lv));
        Layer l;
        if (!f.OnlyKeys({"index", "name", "locked", "hidden"}))
            return Fail(f);
        // The separate Has check is what makes "index" required here; stories and composites have
        // no such check.
        if (!f.Has("index"))
            return Fail(f.Place() + ": needs an \"index\"");
        if (!f.Int16("index", 1, &l.index) || !f.Text("name", &l.name) ||
            !f.Flag("locked", &l.locked) || !f.Flag("hidden", &l.hidden))
            return Fail(f);
        if (m->FindLayer(l.index) != nullptr)
            return Fail(f.Place() + ": index " + std::to_string(l.index) + " used twice");
        m->layers.push_back(l);
    }
    return true;
}

// Unlike layers, a story's index may be zero or negative, down to -32768, and no Has check
// requires it. A story with no "index" keeps Story's default, and a second such story trips the
// duplicate check below.
bool ModelReader::ReadStories(const picojson::value& v, Model* m) {
    if (!v.is<picojson::array>())
        return Fail("\"stories\" must be an array, not " + JsonKind(v));
    m->stories.clear();
    int n = 0;
    for (const auto& sv : v.get<picojson::array>()) {
        JsonFields f(sv, "story #" + std::to_string(++n));
        if (!f.IsObject())
            return Fail(f.Place() + " must be an object, not " + JsonKind(sv));
        Story s;
        if (!f.OnlyKeys({"index", "name", "level"}))
            return Fail(f);
        if (!f.Int16("index", -32768, &s.index) || !f.Text("name", &s.name) ||
            !f.Number("level", &s.level))
            return Fail(f);
        if (m->FindStory(s.index) != nullptr)
            return Fail(f.Place() + ": index " + std::to_string(s.index) + " used twice");
        m->stories.push_back(s);
    }
    return true;
}

// The composites are appended without clearing, which is enough because Read is only ever given a
// fresh Model. Index 0 and a reused index both fail, with the same message.
bool ModelReader::ReadComposites(const picojson::value& v, Model* m) {
    if (!v.is<picojson::array>())
        return Fail("\"composites\" must be an array, not " + JsonKind(v));
    int n = 0;
    for (const auto& cv : v.get<picojson::array>()) {
        JsonFields f(cv, "composite #" + std::to_string(++n));
        if (!f.IsObject())
            return Fail(f.Place() + " must be an object, not " + JsonKind(cv));
        Composite c;
        const picojson::array* skins = nullptr;
        if (!f.OnlyKeys({"index", "name", "skins"}) || !f.Int16("index", 1, &c.index) ||
            !f.Text("name", &c.name) || !f.Array("skins", &skins))
            return Fail(f);
        if (c.index == 0 || m->FindComposite(c.index) != nullptr)
            return Fail(f.Place() + ": needs an \"index\" of its own");
        int k = 0;
        // With no "skins" key the pointer stays null and the loop runs over an empty array, so the
        // composite has no skins.
        for (const auto& sv : skins ? *skins : picojson::array()) {
            JsonFields s(sv, f.Place() + " skin #" + std::to_string(++k));
            if (!s.IsObject())
                return Fail(s.Place() + " must be an object, not " + JsonKind(sv));
            Skin skin;
            int64_t flags = 0;
            // flags is limited to 0..0xFFFF, so the cast to uint16_t below never loses bits.
            if (!s.OnlyKeys({"thickness", "flags"}) || !s.Number("thickness", &skin.thickness) ||
                !s.Int("flags", 0, 0xFFFF, &flags))
                return Fail(s);
            if (skin.thickness < 0)
                return Fail(s.Place() + ": field \"thickness\" must not be negative");
            skin.flags = static_cast<uint16_t>(flags);
            c.skins.push_back(skin);
        }
        m->composites.push_back(std::move(c));
    }
    return true;
}

// v is taken non-const so that each element's JSON can be released as soon as it is read; where is
// appended to each element's place in messages, e.g. " in database 5".
bool ModelReader::ReadElements(picojson::value& v, const std::string& where, ElementList* out,
                               Model* m) {
    if (!v.is<picojson::array>())
        return Fail("\"elements\"" + where + " must be an array, not " + JsonKind(v));
    int n = 0;
    // skylightRoofs_ keeps positions, not pointers, so it stays valid when this reserve or a later
    // push_back moves the list.
    out->reserve(out->size() + v.get<picojson::array>().size());
    for (auto& ev : v.get<picojson::array>()) {
        if (!ReadOneElement(ev, ++n, where, out, m))
            return false;
        // The element is read: its part of the document is not needed again.
        ev = picojson::value();
    }
    return true;
}

// One picojson value is reused, and each span's parse overwrites the element before it, so only
// one floor-plan element is held parsed at a time. The spans come from ScanJsonText in
// ParseProjectJson, which checked the text as a whole first.
bool ModelReader::ReadElementTexts(const ElementTexts& texts, Model* m) {
    m->elements.reserve(m->elements.size() + texts.items.size());
    picojson::value ev;
    int n = 0;
    for (const JsonSpan& span : texts.items) {
        ParseJsonSpan(texts.text, span, &ev);
        if (!ReadOneElement(ev, ++n, "", &m->elements, m))
            return false;
    }
    return true;
}

// The shared path for elements from the root array and from text spans. ReadElement fills the
// element and, for a skylight, the name of its roof.
bool ModelReader::ReadOneElement(const picojson::value& v, int n, const std::string& where,
                                 ElementList* out, Model* m) {
    Element e;
    std::string roof, error;
    if (!ReadElement(v, ElementPlace(v, n) + where, p_, *m, &e, &roof, &error))
        return Fail(error);
    // Keeping skylights in m->elements alone is what lets CheckElements index m->elements by the
    // positions saved in skylightRoofs_.
    if (e.type == API_SkylightID && out != &m->elements)
        return Fail(ElementPlace(v, n) + where + ": skylights sit in floor-plan roofs only");
    // Lets elements with equal parameter values share one copy held in params_.
    params_.Share(e.params);
    out->push_back(std::move(e));
    // The roof cannot be resolved yet: it may come later in the list, or have no GUID until
    // CheckElements gives one, so only its name and the skylight's position are saved.
    if (!roof.empty())
        skylightRoofs_.emplace_back(out->size() - 1, roof);
    return true;
}

// Each database is pushed before its elements are read, so ReadElements fills
// m->details.back().elements in place. The database's "selection" is left for Read, which resolves
// it once every element exists.
bool ModelReader::ReadDatabases(picojson::value& v, Model* m) {
    if (!v.is<picojson::array>())
        return Fail("\"databases\" must be an array, not " + JsonKind(v));
    int n = 0;
    for (auto& dv : v.get<picojson::array>()) {
        JsonFields f(dv, "database #" + std::to_string(++n));
        if (!f.IsObject())
            return Fail(f.Place() + " must be an object, not " + JsonKind(dv));
        Database d;
        if (!f.OnlyKeys({"id", "name", "ref", "zoom", "elements", "selection"}) ||
            !f.Int32("id", &d.id) || !f.Text("name", &d.name) || !f.Text("ref", &d.ref))
            return Fail(f);
        // The id must be above kFloorPlanDatabaseId and not used by an earlier database.
        if (d.id <= kFloorPlanDatabaseId || m->FindDatabase(d.id) != nullptr)
            return Fail(f.Place() + ": needs an \"id\" above 1 of its own");
        if (!ReadZoom(f, &d.zoom))
            return Fail(f);
        m->details.push_back(std::move(d));
        // A non-const reference, because ReadElements clears each element's JSON as it goes.
        auto& fields = dv.get<picojson::object>();
        if (const auto ev = fields.find("elements"); ev != fields.end())
            if (!ReadElements(ev->second, " in database " + std::to_string(m->details.back().id),
                              &m->details.back().elements, m))
                return false;
    }
    return true;
}

// Read calls this after CheckElements and RefreshShape, so defaults never take part in the GUID
// and label checks. Their GUID is cleared, and any roof name ReadElement returns is unused.
bool ModelReader::ReadDefaults(const picojson::value& v, Model* m) {
    if (!v.is<picojson::array>())
        return Fail("\"defaults\" must be an array, not " + JsonKind(v));
    int n = 0;
    for (const auto& dv : v.get<picojson::array>()) {
        ElementDefault d;
        std::string roof, error;
        if (!ReadElement(dv, "default #" + std::to_string(++n), p_, *m, &d.element, &roof, &error))
            return Fail(error);
        d.type = d.element.type;
        d.libInd = d.type == API_ObjectID ? d.element.object.libInd : 0;
        d.element.guid = APINULLGuid;
        // A default is keyed by type, and for objects also by library index; every other type uses
        // libInd 0. So two wall defaults fail, while two object defaults with different libInd are
        // both kept.
        for (const auto& other : m->defaults)
            if (other.type == d.type && other.libInd == d.libInd)
                return Fail("default #" + std::to_string(n) + ": a second default of its kind");
        m->defaults.push_back(std::move(d));
    }
    return true;
}

// A label is looked up first, so a label that reads like a GUID string names the labelled element.
// A GUID string resolves only when an element with that GUID exists.
bool ModelReader::Resolve(const Model& m, const std::string& name, const std::string& where,
                          API_Guid* out) {
    API_Guid g;
    if (const Element* e = m.FindLabel(name))
        *out = e->guid;
    else if (GuidFromString(name, &g) && m.Find(g) != nullptr)
        *out = g;
    else
        return Fail(where + " names an unknown element \"" + name + "\"");
    return true;
}

// Entries are appended, not replacing what out holds, and the first name that does not resolve
// ends the read with Resolve's error.
bool ModelReader::ReadGuidList(const picojson::value& v, const std::string& what, const Model& m,
                               std::vector<API_Guid>* out) {
    if (!v.is<picojson::array>())
        return Fail(what + " must be an array of labels or GUIDs, not " + JsonKind(v));
    for (const auto& sv : v.get<picojson::array>()) {
        if (!sv.is<std::string>() || IsOutOfRange(sv))
            return Fail(what + " entries are labels or GUIDs, not " + JsonKind(sv));
        API_Guid g;
        if (!Resolve(m, sv.get<std::string>(), what, &g))
            return false;
        out->push_back(g);
    }
    return true;
}

bool ModelReader::ReadLinks(const picojson::value& v, Model* m) {
    if (!v.is<picojson::array>())
        return Fail("\"links\" must be an array, not " + JsonKind(v));
    int n = 0;
    for (const auto& lv : v.get<picojson::array>()) {
        JsonFields f(lv, "link #" + std::to_string(++n));
        std::string from;
        if (!f.IsObject())
            return Fail(f.Place() + " must be an object, not " + JsonKind(lv));
        if (!f.OnlyKeys({"from", "to"}) || !f.Text("from", &from))
            return Fail(f);
        Link link;
        if (!Resolve(*m, from, f.Place() + " field \"from\"", &link.from))
            return false;
        const picojson::value* to = f.Get("to");
        if (to == nullptr || !ReadGuidList(*to, f.Place() + " field \"to\"", *m, &link.to))
            return to == nullptr ? Fail(f.Place() + ": needs \"to\"") : false;
        // One AddLink call per target; an empty "to" array adds no link at all.
        for (const auto& g : link.to)
            m->AddLink(link.from, g);
    }
    return true;
}

bool ModelReader::ReadUserData(const picojson::value& v, Model* m) {
    if (!v.is<picojson::array>())
        return Fail("\"userData\" must be an array, not " + JsonKind(v));
    int n = 0;
    for (const auto& uv : v.get<picojson::array>()) {
        JsonFields f(uv, "user data #" + std::to_string(++n));
        if (!f.IsObject())
            return Fail(f.Place() + " must be an object, not " + JsonKind(uv));
        std::string element, hex, base64;
        int64_t version = 0;
        // version is limited to 0..0xFFFFFFFF, so the uint32_t cast below fits. Both byte fields
        // are type-checked here, before the one-of check.
        if (!f.OnlyKeys({"element", "version", "hex", "base64"}) || !f.Text("element", &element) ||
            !f.Int("version", 0, 0xFFFFFFFFLL, &version) || !f.Text("hex", &hex) ||
            !f.Text("base64", &base64))
            return Fail(f);
        API_Guid g;
        if (!Resolve(*m, element, f.Place() + " field \"element\"", &g))
            return false;
        // One block per element: a second entry naming the same element fails, even through a
        // different label or GUID string.
        if (m->FindUserData(g) != nullptr)
            return Fail(f.Place() + ": a second block for \"" + element + "\"");
        std::vector<unsigned char> bytes;
        std::string problem;
        // Having both or neither fails. For example, {"element":"a","hex":"00","base64":"AA=="} is
        // rejected here.
        if (f.Has("hex") == f.Has("base64"))
            return Fail(f.Place() + ": needs either \"hex\" or \"base64\"");
        if (f.Has("hex") ? !BytesFromHex(hex, &bytes, &problem)
                         : !BytesFromBase64(base64, &bytes, &problem))
            return Fail(f.Place() + ": field \"" + (f.Has("hex") ? "hex" : "base64") + "\" " +
                        problem);
        m->SetUserData(g, static_cast<uint32_t>(version), std::move(bytes));
    }
    return true;
}

// The first repeat of a key among keyed elements: the element that repeats
// an earlier one's key (the earliest such) and that earlier one's place.
template <typename Key> struct FirstRepeat {
    // at is the place of the earliest element that repeats an earlier key, and first is the place
    // of the element it repeats. SIZE_MAX in both means no key repeats.
    std::size_t at = SIZE_MAX;
    std::size_t first = SIZE_MAX;

    // keyed: (key, element's place) of every element with a key.
    explicit FirstRepeat(std::vector<std::pair<Key, std::size_t>>& keyed) {
        // Sorting by (key, place) puts each key's lowest place at the head of its run, so every
        // later entry in a run repeats the head. The caller's vector is left sorted, and
        // CheckElements' taken lambda depends on that.
        std::sort(keyed.begin(), keyed.end());
        std::size_t head = 0; // where the run of k's key begins
        // Example: [("b",0),("a",1),("b",2),("a",3)] sorts to a1,a3,b0,b2. k=1 gives at=3,
        // first=1; k=2 starts the b run; k=3 has 2<3, so at=2, first=0. Element 2 is reported as
        // repeating element 0.
        for (std::size_t k = 1; k < keyed.size(); ++k) {
            if (keyed[k].first != keyed[head].first)
                head = k;
            else if (keyed[k].second < at) {
                at = keyed[k].second;
                first = keyed[head].second;
            }
        }
    }
};

// Whole-model checks: GUIDs and labels unique, skylights in roofs.
bool ModelReader::CheckElements(Model* m) {
    // The order is that of AllLists, floor plan then databases, so a place here means the same
    // element as in the GUID loop below.
    std::vector<const Element*> all;
    all.reserve(m->elements.size());
    for (const auto& e : m->elements)
        all.push_back(&e);
    for (const auto& d : m->details)
        for (const auto& e : d.elements)
            all.push_back(&e);
    // Labels and GUIDs sorted with their elements' places: of two repeats,
    // the one of the earlier element is told.
    std::vector<std::pair<std::string_view, std::size_t>> labels;
    // GUIDs are keyed as raw bytes so that std::array's ordering can sort them and compare them
    // for equality. Elements with the null GUID are left out; they get new GUIDs below.
    std::vector<std::pair<std::array<unsigned char, sizeof(API_Guid)>, std::size_t>> guids;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i]->label.empty())
            labels.emplace_back(all[i]->label, i);
        if (all[i]->guid != APINULLGuid) {
            guids.emplace_back();
            std::memcpy(guids.back().first.data(), &all[i]->guid, sizeof(API_Guid));
            guids.back().second = i;
        }
    }
    const FirstRepeat labelRepeat(labels);
    const FirstRepeat guidRepeat(guids);
    // The earliest repeating element of either kind is reported, so one message covers whichever
    // duplicate comes first.
    const std::size_t at = std::min(labelRepeat.at, guidRepeat.at);
    if (at != SIZE_MAX) {
        const Element& e = *all[at];
        const bool labelTwice = labelRepeat.at == at;
        const bool guidTwice = guidRepeat.at == at;
        // When one element repeats both a label and a GUID, the label is reported if its earlier
        // twin is no later than the GUID's. For example, element 5 repeating label of 2 and GUID
        // of 3 reports the label; against GUID of 1 it reports the GUID.
        if (labelTwice && (!guidTwice || labelRepeat.first <= guidRepeat.first))
            return Fail("element label \"" + e.label + "\" used twice");
        return Fail("element " + LabelOrGuid(e) + ": guid " + GuidToString(e.guid) + " used twice");
    }
    labels = {};
    // Elements without a GUID get new ones no element has; new ones differ
    // from each other.
    auto taken = [&guids](const API_Guid& g) {
        std::pair<std::array<unsigned char, sizeof(API_Guid)>, std::size_t> key;
        std::memcpy(key.first.data(), &g, sizeof g);
        key.second = 0;
        const auto it = std::lower_bound(guids.begin(), guids.end(), key);
        return it != guids.end() && it->first == key.first;
    };
    for (auto* list : AllLists(m))
        for (auto& e : *list)
            if (e.guid == APINULLGuid) {
                API_Guid g = p_.NewGuid();
                while (taken(g))
                    g = p_.NewGuid();
                e.guid = g;
            }
    // GUIDs were given in place.
    m->elementIndex.Reset();
    // Runs after GUIDs are given and the index is reset, so a roof that had no GUID, or that comes
    // after its skylight, can be found. A successful Resolve means Find returns an element, so r
    // is not null.
    for (const auto& sr : skylightRoofs_) {
        Element& e = m->elements[sr.first];
        const std::string where = "skylight " + LabelOrGuid(e) + " field \"roof\"";
        API_Guid g;
        if (!Resolve(*m, sr.second, where, &g))
            return false;
        const Element* r = m->Find(g);
        if (r->type != API_RoofID)
            return Fail(where + " names a " + ElementTypeName(r->type) + ", not a roof");
        e.skylight.owner = g;
    }
    return true;
}

// Sections are read in dependency order. Layers, stories and composites come before elements,
// which ReadElement reads against *m. All elements are read before CheckElements. Every section
// that names elements by label or GUID comes after GUIDs are final.
bool ModelReader::Read(picojson::object& root, const ElementTexts* elements, Model* m) {
    auto get = [&](const char* key) -> picojson::value* {
        auto it = root.find(key);
        return it == root.end() ? nullptr : &it->second;
    };
    if (const auto* v = get("layers"))
        if (!ReadLayers(*v, m))
            return false;
    if (const auto* v = get("stories"))
        if (!ReadStories(*v, m))
            return false;
    if (const auto* v = get("composites"))
        if (!ReadComposites(*v, m))
            return false;
    // Only the fields read here, without copying the elements.
    picojson::object placement;
    for (const char* key : {"modelOffset", "zoom"})
        if (const auto* v = get(key))
            placement.emplace(key, *v);
    const picojson::value rootValue(std::move(placement));
    JsonFields top(rootValue, "the top level");
    // The keys are checked on a copy of the top level's keys alone.
    picojson::object keys;
    // Keys with null values are enough for OnlyKeys, and building them avoids copying the whole
    // root.
    for (const auto& kv : root)
        keys.emplace(kv.first, picojson::value());
    const picojson::value keysValue(std::move(keys));
    JsonFields topKeys(keysValue, "the top level");
    if (!topKeys.OnlyKeys({"layers", "stories", "composites", "libraries", "modelOffset", "zoom",
                           "elements", "databases", "defaults", "links", "userData", "observed",
                           "selection", "suspendGroups", "preferences", "objectLibrary"}))
        return Fail(topKeys);
    if (!top.Coord("modelOffset", &m->modelOffset) || !ReadZoom(top, &m->zoom))
        return Fail(top);
    // With spans, the root's "elements" entry is only an empty placeholder, so the spans are read
    // instead of it.
    if (elements != nullptr) {
        if (!ReadElementTexts(*elements, m))
            return false;
    } else if (auto* v = get("elements")) {
        if (!ReadElements(*v, "", &m->elements, m))
            return false;
    }
    if (auto* v = get("databases"))
        if (!ReadDatabases(*v, m))
            return false;
    // Each element is given a GUID before RefreshShape runs. A RefreshShape std::invalid_argument
    // becomes an error naming the element.
    if (!CheckElements(m))
        return false;
    for (auto* list : AllLists(m))
        for (auto& e : *list)
            try {
                RefreshShape(*m, e);
            } catch (const std::invalid_argument& ex) {
                return Fail("element " + LabelOrGuid(e) + ": " + ex.what());
            }
    if (const auto* v = get("defaults"))
        if (!ReadDefaults(*v, m))
            return false;
    if (const auto* v = get("selection"))
        if (!ReadGuidList(*v, "\"selection\"", *m, &m->selection))
            return false;
    for (std::size_t i = 0; i < m->details.size(); ++i) {
        // Safe because details is non-empty only when "databases" was read, and each array entry
        // pushed exactly one detail in order, so entry i is details[i]. Its elements are nulled by
        // now, but its "selection" is still there.
        JsonFields f((*get("databases")).get<picojson::array>()[i], "");
        if (const auto* v = f.Get("selection"))
            if (!ReadGuidList(*v, "database " + std::to_string(m->details[i].id) + " selection", *m,
                              &m->details[i].selection))
                return false;
    }
    if (const auto* v = get("links"))
        if (!ReadLinks(*v, m))
            return false;
    if (const auto* v = get("userData"))
        if (!ReadUserData(*v, m))
            return false;
    if (const auto* v = get("observed"))
        if (!ReadGuidList(*v, "\"observed\"", *m, &m->observed))
            return false;
    return true;
}

// Gives each GUID as its element's label or GUID string; a GUID with no element is written as its
// GUID string.
picojson::value GuidNames(const Model& m, const std::vector<API_Guid>& guids) {
    picojson::array out;
    for (const auto& g : guids) {
        const Element* e = m.Find(g);
        out.emplace_back(e ? LabelOrGuid(*e) : GuidToString(g));
    }
    return picojson::value(out);
}

} // namespace

namespace {

// Reads a project whose text parsed as an object (root); with elements, the
// floor plan's elements are read from the text one at a time.
bool ReadProject(picojson::value& root, const ElementTexts* elements, Host& host,
                 const std::string& baseDir, std::string* error, const std::string& source) {
    // Prefixes source like ModelReader::Fail, and leaves error untouched when it is null.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = source + ": " + why;
        return false;
    };
    // The caller has made sure root is an object.
    auto& o = root.get<picojson::object>();
    // The host's project is reset before anything is read. On a failure it stays reset, keeping
    // any libraries already read but none of the new model.
    host.ResetProject();
    Project& p = host.project();

    JsonFields top(root, "the top level");
    const picojson::array* libraries = nullptr;
    std::string objectLibrary;
    if (!top.Array("libraries", &libraries) || !top.Flag("suspendGroups", &p.suspendGroups) ||
        !top.Text("objectLibrary", &objectLibrary))
        return fail(top.Error());
    // A relative path is taken from baseDir. The parts read before are cleared so that
    // ReadDefaultLibrary loads this library in their place.
    if (!objectLibrary.empty()) {
        // Read in place of the library beside the plug-in.
        std::filesystem::path path(objectLibrary);
        if (path.is_relative())
            path = std::filesystem::path(baseDir) / path;
        p.objectLibrary = NormalisePath(path.string());
        p.libParts.clear();
        std::string lerr;
        if (!host.ReadDefaultLibrary(&lerr))
            return fail("\"objectLibrary\": " + lerr);
    }
    // A missing "libraries" key reads as an empty list. Each entry must be a string path, and a
    // relative one is taken from baseDir.
    for (const auto& lv : libraries ? *libraries : picojson::array()) {
        if (!lv.is<std::string>() || IsOutOfRange(lv))
            return fail("\"libraries\" entries are paths, not " + JsonKind(lv));
        std::filesystem::path path(lv.get<std::string>());
        if (path.is_relative())
            path = std::filesystem::path(baseDir) / path;
        std::string lerr;
        if (!p.ReadLibraryFile(path.string(), true, &lerr))
            return fail(lerr);
    }
    Model m;
    ModelReader reader(p, source);
    // Any std::exception thrown while reading the model becomes an error, so the caller sees a
    // failure and not the exception.
    try {
        if (!reader.Read(o, elements, &m)) {
            if (error)
                *error = reader.Error();
            return false;
        }
    } catch (const std::exception& ex) {
        return fail(std::string("cannot be read: ") + ex.what());
    }
    // Reached only when every part was read, so the project never holds a half-read model.
    p.model() = std::move(m);
    // Preferences are read last, after the new model is in place.
    if (const auto it = o.find("preferences"); it != o.end()) {
        std::string perr;
        if (!ReadPreferencesJson(it->second, &p, &perr))
            return fail(perr);
    }
    return true;
}

} // namespace

bool ParseProjectJson(const std::string& text, Host& host, const std::string& baseDir,
                      std::string* error, const std::string& source) {
    // The text is checked whole first, so that a fault anywhere in it is told
    // before what it holds; then only its top level's small fields are
    // parsed, and the floor plan's elements one at a time as they are read.
    JsonTopLevel top;
    std::string err;
    // ScanJsonText gives the top level's field spans and, when "elements" is an array, the span of
    // each of its items.
    if (!ScanJsonText(text, "elements", &top, &err)) {
        if (error)
            *error = source + ": " + err;
        return false;
    }
    // For any top level that is not an object, the full parser runs instead, and it gives the
    // "must be an object" message.
    if (!top.isObject)
        return ParseProjectDocument(text, host, baseDir, error, source);
    // Starts as an empty object that the loop fills field by field.
    picojson::value root(picojson::object_type, false);
    auto& o = root.get<picojson::object>();
    for (const auto& [key, span] : top.fields) {
        // Only an array "elements" is left as an empty placeholder. Any other value is parsed
        // whole, so ReadElements can report its kind.
        if (key == "elements" && top.itemsArray)
            o[key] = picojson::value(picojson::array_type, false);
        else
            ParseJsonSpan(text, span, &o[key]);
    }
    if (!top.itemsArray)
        return ReadProject(root, nullptr, host, baseDir, error, source);
    const ElementTexts elements{text, top.items};
    return ReadProject(root, &elements, host, baseDir, error, source);
}

// Parses the whole text into one value, without element spans, then reads it as a project.
bool ParseProjectDocument(const std::string& text, Host& host, const std::string& baseDir,
                          std::string* error, const std::string& source) {
    picojson::value root;
    std::string err;
    if (!ParseJsonText(text, &root, &err)) {
        if (error)
            *error = source + ": " + err;
        return false;
    }
    if (!root.is<picojson::object>()) {
        if (error)
            *error = source + ": the top level must be an object, not " + JsonKind(root);
        return false;
    }
    return ReadProject(root, nullptr, host, baseDir, error, source);
}

bool ParseProjectJson(const std::string& text, Host& host, const std::string& baseDir,
                      std::string* error) {
    // Messages from this overload begin with "project: ".
    return ParseProjectJson(text, host, baseDir, error, "project");
}

namespace {

// Writes the root as picojson's pretty form would, with the floor plan's
// elements written one at a time instead of held as one document.
void WriteRoot(const Project& p, const picojson::object& root, std::ostream& out) {
    // Writes the root's keys in picojson::object's own order. Only "elements" is written from
    // p.elements in place of its placeholder value. An empty root gives "{}".
    JsonText text;
    auto flush = [&] {
        out.write(text.View().data(), static_cast<std::streamsize>(text.size()));
        text.Clear();
    };
    // Kept for the whole write, so every element's AppendElementJson call shares the same state.
    SharedParamTexts shared;
    text.Put('{');
    bool first = true;
    for (const auto& [key, value] : root) {
        if (!first)
            text.Put(',');
        first = false;
        text.Put("\n  ");
        text.String(std::string_view(key));
        text.Put(": ");
        if (key != "elements") {
            AppendPrettyJson(value, 1, text);
            continue;
        }
        text.Put('[');
        for (std::size_t i = 0; i < p.elements.size(); ++i) {
            if (i != 0)
                text.Put(',');
            text.Put("\n    ");
            AppendElementJson(p.elements[i], p, p, 2, text, &shared);
            // The buffer is flushed once it passes 65536 bytes, so it holds about 64 KiB plus one
            // element, however many elements there are.
            if (text.size() > (1u << 16))
                flush();
        }
        // An empty floor plan is written as "[]" on the key's line.
        if (!p.elements.empty())
            text.Put("\n  ");
        text.Put(']');
    }
    if (!root.empty())
        text.Put('\n');
    text.Put("}\n");
    flush();
}

} // namespace

// The stream's state is ignored; the text is whatever was written.
std::string WriteProjectJson(const Project& p) {
    std::ostringstream out;
    WriteProjectJson(p, out);
    return out.str();
}

// Numbers are given to picojson as doubles. Indexes, ids, flags and versions all fit exactly,
// since 16- and 32-bit integers are within a double's exact range.
bool WriteProjectJson(const Project& p, std::ostream& out) {
    picojson::object root;
    picojson::array layers, stories, libraries, databases, composites, defaults, links, userData;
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
    for (const auto& c : p.composites) {
        picojson::object o;
        o["index"] = picojson::value(static_cast<double>(c.index));
        o["name"] = picojson::value(c.name);
        picojson::array skins;
        for (const auto& s : c.skins) {
            picojson::object so;
            so["thickness"] = picojson::value(s.thickness);
            so["flags"] = picojson::value(static_cast<double>(s.flags));
            skins.emplace_back(so);
        }
        o["skins"] = picojson::value(skins);
        composites.emplace_back(o);
    }
    for (const auto& l : p.libraryList)
        libraries.emplace_back(l);
    for (const auto& d : p.details) {
        picojson::object o;
        o["id"] = picojson::value(static_cast<double>(d.id));
        o["name"] = picojson::value(d.name);
        o["ref"] = picojson::value(d.ref);
        o["zoom"] = WriteZoom(d.zoom);
        picojson::array list;
        for (const auto& e : d.elements)
            list.push_back(WriteElement(e, p, p));
        o["elements"] = picojson::value(list);
        o["selection"] = GuidNames(p, d.selection);
        databases.emplace_back(o);
    }
    for (const auto& d : p.defaults) {
        picojson::value v = WriteElement(d.element, p, p);
        // Defaults are written without a GUID, matching ReadDefaults, which clears it on read.
        v.get<picojson::object>().erase("guid");
        defaults.push_back(v);
    }
    // Links, user data and observation of deleted elements stay in the model
    // (events about a deletion still resolve them) but are no part of a file.
    const auto exists = [&p](const API_Guid& g) { return p.Find(g) != nullptr; };
    for (const auto& l : p.links) {
        std::vector<API_Guid> to;
        std::copy_if(l.to.begin(), l.to.end(), std::back_inserter(to), exists);
        // A link is dropped when its source is gone or none of its targets still exists; otherwise
        // only the existing targets are written.
        if (!exists(l.from) || to.empty())
            continue;
        picojson::object o;
        // A one-entry list gives the single name of "from".
        o["from"] = GuidNames(p, {l.from}).get<picojson::array>()[0];
        o["to"] = GuidNames(p, to);
        links.emplace_back(o);
    }
    for (const auto& u : p.userData) {
        if (!exists(u.guid))
            continue;
        picojson::object o;
        o["element"] = GuidNames(p, {u.guid}).get<picojson::array>()[0];
        o["version"] = picojson::value(static_cast<double>(u.version));
        // User data is always written as hex, one of the two forms ReadUserData accepts.
        o["hex"] = picojson::value(BytesToHex(u.bytes));
        userData.emplace_back(o);
    }
    root["layers"] = picojson::value(std::move(layers));
    root["stories"] = picojson::value(std::move(stories));
    root["composites"] = picojson::value(std::move(composites));
    root["libraries"] = picojson::value(std::move(libraries));
    // An empty placeholder keeps "elements" in the key order; WriteRoot writes p.elements in its
    // place.
    root["elements"] = picojson::value(picojson::array());
    root["databases"] = picojson::value(std::move(databases));
    root["defaults"] = picojson::value(std::move(defaults));
    root["links"] = picojson::value(std::move(links));
    root["userData"] = picojson::value(std::move(userData));
    std::vector<API_Guid> observed, selection;
    std::copy_if(p.observed.begin(), p.observed.end(), std::back_inserter(observed), exists);
    std::copy_if(p.selection.begin(), p.selection.end(), std::back_inserter(selection), exists);
    root["observed"] = GuidNames(p, observed);
    root["selection"] = GuidNames(p, selection);
    root["zoom"] = WriteZoom(p.zoom);
    root["modelOffset"] = picojson::value(
        picojson::array{picojson::value(p.modelOffset.x), picojson::value(p.modelOffset.y)});
    root["suspendGroups"] = picojson::value(p.suspendGroups);
    if (!p.objectLibrary.empty())
        root["objectLibrary"] = picojson::value(p.objectLibrary);
    // The key is left out when WritePreferencesJson gives null.
    if (picojson::value prefs = WritePreferencesJson(p); !prefs.is<picojson::null>())
        root["preferences"] = prefs;
    WriteRoot(p, root, out);
    // True when the stream took every write without failing.
    return static_cast<bool>(out);
}

} // namespace hostsim
