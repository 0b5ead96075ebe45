/*
 * Holds the simulated project: the model's elements and databases, layers and stories, the library
 * parts read from files and which of those files are loaded, preferences, and the current database
 * and story. The Current* accessors and FindCurrent send each request to the detail database named
 * by currentDatabase, or to the project's own floor-plan members when no database matches. New
 * elements get guids from a counter through NewGuid. Library parts get 1-based indices in the
 * order ReadLibraryFile appends them.
 */
#include "hostsim/Project.h"

#include "GS/CharCode.h"
#include "GS/Guid.h"
#include "hostsim/LibraryFile.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace hostsim {

Project::Project() {
    Clear();
}

void Project::Clear() {
    // The whole model is reset in one assignment. guidCounter returns to 0 below, so the next guid
    // made is the first one again.
    model() = Model();
    libraryList.clear();
    libParts.clear();
    objectLibrary.clear();
    suspendGroups = false;
    preferencesVersion = 0;
    preferences.clear();
    preferencesSign = HostPlatformSign;
    currentDatabase = kFloorPlanDatabaseId;
    currentStory = 0;
    guidCounter = 0;
}

const LibPart* Project::FindPart(const std::string& name) const {
    for (const auto& p : libParts)
        if (p.name == name)
            return &p;
    return nullptr;
}

const LibPart* Project::FindPartByIndex(int32_t index) const {
    // 1-based, matching the index ReadLibraryFile gives each part as it is appended: index 1 is
    // libParts[0].
    if (index < 1 || index > static_cast<int32_t>(libParts.size()))
        return nullptr;
    return &libParts[static_cast<std::size_t>(index - 1)];
}

const LibPart* Project::FindPartByUnID(const std::string& ownUnID) const {
    for (const auto& p : libParts)
        if (p.ownUnID == ownUnID)
            return &p;
    return nullptr;
}

bool Project::IsAvailable(const LibPart& part) const {
    // A part read with load set to false is known but not available until its file is in
    // libraryList.
    return std::find(libraryList.begin(), libraryList.end(), part.file) != libraryList.end();
}

int16_t Project::AddLayer(const std::string& name, bool locked, bool hidden) {
    // One above the highest existing index and never below 1: no layers gives 1, and layers 1 and
    // 4 give 5.
    int16_t index = 1;
    for (const auto& l : layers)
        index = std::max<int16_t>(index, static_cast<int16_t>(l.index + 1));
    layers.push_back({index, name, locked, hidden});
    return index;
}

int16_t Project::AddStory(const std::string& name, double level) {
    // Stories are numbered from 0: no stories gives 0, and stories 0 and 1 give 2.
    int16_t index = 0;
    for (const auto& s : stories)
        index = std::max<int16_t>(index, static_cast<int16_t>(s.index + 1));
    stories.push_back({index, name, level});
    return index;
}

API_Guid Project::AddElement(API_ElemTypeID type, int16_t layer, int16_t story,
                             const std::string& label) {
    Element e;
    e.guid = NewGuid();
    e.type = type;
    e.layer = layer;
    e.story = story;
    e.label = label;
    // The type's defaults are set and the shape is computed from them before the element is
    // stored. It always goes into the floor-plan list, not the current database.
    SetKindDefaults(e);
    RefreshShape(*this, e);
    elements.push_back(e);
    return e.guid;
}

API_Guid Project::AddObject(const std::string& partName, API_Coord pos, const ParamList& overrides,
                            int16_t layer, int16_t story, const std::string& label) {
    const LibPart* part = FindPart(partName);
    // An unknown part name throws std::runtime_error and adds nothing.
    if (part == nullptr)
        throw std::runtime_error("unknown library part " + partName);
    Element e;
    e.guid = NewGuid();
    e.type = API_ObjectID;
    e.layer = layer;
    e.story = story;
    e.label = label;
    e.object.libInd = part->index;
    e.object.pos = pos;
    e.object.xRatio = 1.0;
    e.object.yRatio = 1.0;
    e.params = part->defaults;
    // An override replaces a default parameter of the same name whole, or is appended when the
    // part has none. SetKindDefaults and RefreshShape are not run for objects.
    for (const auto& o : overrides) {
        if (Param* p = FindParam(e.params, o.name))
            *p = o;
        else
            e.params.push_back(o);
    }
    elements.push_back(e);
    return e.guid;
}

void Project::Select(const std::vector<API_Guid>& guids) {
    CurrentSelection() = guids;
}

ElementList& Project::CurrentElements() {
    Database* d = FindDatabase(currentDatabase);
    return d != nullptr ? d->elements : elements;
}

const ElementList& Project::CurrentElements() const {
    const Database* d = FindDatabase(currentDatabase);
    return d != nullptr ? d->elements : elements;
}

std::vector<API_Guid>& Project::CurrentSelection() {
    Database* d = FindDatabase(currentDatabase);
    return d != nullptr ? d->selection : selection;
}

Zoom& Project::CurrentZoom() {
    Database* d = FindDatabase(currentDatabase);
    return d != nullptr ? d->zoom : zoom;
}

Element* Project::FindCurrent(const API_Guid& guid) {
    std::size_t pos = 0;
    ElementList* list = ListOf(guid, &pos);
    // ListOf gives null for an unknown guid, and null never equals the current list, so the result
    // is null. A guid held in another database also gives null.
    return list == &CurrentElements() ? &(*list)[pos] : nullptr;
}

const Element* Project::FindCurrent(const API_Guid& guid) const {
    std::size_t pos = 0;
    const ElementList* list = ListOf(guid, &pos);
    return list == &CurrentElements() ? &(*list)[pos] : nullptr;
}

int32_t Project::DatabaseOf(const API_Guid& guid) const {
    std::size_t pos = 0;
    const ElementList* list = ListOf(guid, &pos);
    // 0 means the guid is in no list this code recognises.
    if (list == nullptr)
        return 0;
    if (list == &elements)
        return kFloorPlanDatabaseId;
    for (const auto& d : details)
        if (list == &d.elements)
            return d.id;
    return 0;
}

void Project::RestoreModel(Model&& before) {
    model() = std::move(before);
    // A detail database that undo took away is no longer current.
    if (FindDatabase(currentDatabase) == nullptr)
        currentDatabase = kFloorPlanDatabaseId;
}

bool Project::ReadLibraryFile(const std::string& path, bool load, std::string* error,
                              const std::string& source) {
    // Parts record the normalised path, and libraryList holds it; source, when given, is only
    // where the parts are read from.
    const std::string file = NormalisePath(path);
    std::vector<LibPart> parts;
    if (!ReadLibraryPath(source.empty() ? file : NormalisePath(source), &parts, error))
        return false;
    for (auto& p : parts) {
        // A part whose ownUnID is already known is skipped, so reading a file twice adds no
        // copies. Each new part's index is one more than the current count.
        if (FindPartByUnID(p.ownUnID) != nullptr)
            continue;
        p.index = static_cast<int32_t>(libParts.size()) + 1;
        p.file = file;
        libParts.push_back(std::move(p));
    }
    // libraryList keeps each file once.
    if (load && std::find(libraryList.begin(), libraryList.end(), file) == libraryList.end())
        libraryList.push_back(file);
    return true;
}

API_Guid Project::NewGuid() {
    API_Guid g{};
    do {
        ++guidCounter;
        g = MakeGuid(guidCounter);
    } while (std::as_const(*this).Find(g) != nullptr);
    return g;
}

API_Guid Project::MakeGuid(uint32_t n) {
    API_Guid g{};
    // Only time_low depends on n and every other field is fixed, so guids from this function
    // differ only there.
    g.time_low = 0x5E1D0000u + n;
    g.time_mid = 0x4853;
    g.time_hi_and_version = 0x4000;
    g.clock_seq_hi_and_reserved = 0x80;
    g.clock_seq_low = 0x01;
    const uint8_t node[6] = {0x48, 0x4F, 0x53, 0x54, 0x53, 0x4D};
    std::copy(node, node + 6, g.node);
    return g;
}

namespace {
// Writes the low `digits` hexadecimal digits of value, upper case, most
// significant first.
char* PutHex(char* out, uint32_t value, int digits) {
    static const char hex[] = "0123456789ABCDEF";
    // Digits are filled from the last backward: value 0xAB with 4 digits gives "00AB".
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = hex[value & 0xF];
        value >>= 4;
    }
    return out + digits;
}
} // namespace

std::string GuidToString(const API_Guid& g) {
    // The text is 38 characters: two braces, four dashes and 32 hex digits. No terminating zero is
    // written, because the string takes its length from p.
    char buf[38];
    char* p = buf;
    *p++ = '{';
    p = PutHex(p, g.time_low, 8);
    *p++ = '-';
    p = PutHex(p, g.time_mid, 4);
    *p++ = '-';
    p = PutHex(p, g.time_hi_and_version, 4);
    *p++ = '-';
    p = PutHex(p, g.clock_seq_hi_and_reserved, 2);
    p = PutHex(p, g.clock_seq_low, 2);
    *p++ = '-';
    for (uint8_t b : g.node)
        p = PutHex(p, b, 2);
    *p++ = '}';
    return std::string(buf, static_cast<std::size_t>(p - buf));
}

std::string LabelOrGuid(const Element& e) {
    // A non-empty label wins; otherwise the braced guid text is used.
    return e.label.empty() ? GuidToString(e.guid) : e.label;
}

bool GuidFromString(const std::string& text, API_Guid* guid) {
    GS::Guid parsed;
    // On a parse failure, *guid is left unchanged.
    if (!GS::Guid::Parse(text.c_str(), &parsed))
        return false;
    *guid = parsed.ToAPIGuid();
    return true;
}

std::string NormalisePath(const std::string& path) {
    // An empty path stays empty, and a path that absolute() cannot resolve comes back as given.
    // Otherwise the path is made absolute and "." and ".." are folded lexically, without following
    // links, so "a/../b" becomes "b" under the current directory.
    if (path.empty())
        return path;
    std::error_code ec;
    auto abs = std::filesystem::absolute(std::filesystem::path(path), ec);
    if (ec)
        return path;
    return abs.lexically_normal().string();
}

} // namespace hostsim
