#include "hostsim/Project.h"

#include "GS/CharCode.h"
#include "GS/Guid.h"
#include "hostsim/LibraryFile.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace hostsim {

Param Param::Number(const std::string& name, double value, API_AddParID type) {
    Param p;
    p.name = name;
    p.type = type;
    p.kind = ParamKind::Number;
    p.number = value;
    return p;
}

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

double Param::At(int32_t r, int32_t c) const {
    if (r < 0 || c < 0 || r >= rows || c >= cols)
        return 0.0;
    const std::size_t i =
        static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c);
    return i < numbers.size() ? numbers[i] : 0.0;
}

bool Param::operator==(const Param& o) const {
    return name == o.name && type == o.type && kind == o.kind && number == o.number &&
           text == o.text && rows == o.rows && cols == o.cols && numbers == o.numbers &&
           texts == o.texts;
}

Param* FindParam(ParamList& params, const std::string& name) {
    for (auto& p : params)
        if (p.name == name)
            return &p;
    return nullptr;
}

const Param* FindParam(const ParamList& params, const std::string& name) {
    for (const auto& p : params)
        if (p.name == name)
            return &p;
    return nullptr;
}

Project::Project() {
    Clear();
}

void Project::Clear() {
    elements.clear();
    layers.clear();
    stories.clear();
    selection.clear();
    libraryList.clear();
    libParts.clear();
    suspendGroups = false;
    preferencesVersion = 0;
    preferences.clear();
    guidCounter = 0;
    layers.push_back({1, "Layer 1", false, false});
    stories.push_back({0, "Ground floor", 0.0});
}

Element* Project::Find(const API_Guid& guid) {
    for (auto& e : elements)
        if (e.guid == guid)
            return &e;
    return nullptr;
}

const Element* Project::Find(const API_Guid& guid) const {
    for (const auto& e : elements)
        if (e.guid == guid)
            return &e;
    return nullptr;
}

Element* Project::FindLabel(const std::string& label) {
    if (label.empty())
        return nullptr;
    for (auto& e : elements)
        if (e.label == label)
            return &e;
    return nullptr;
}

Layer* Project::FindLayer(int16_t index) {
    for (auto& l : layers)
        if (l.index == index)
            return &l;
    return nullptr;
}

const Layer* Project::FindLayer(int16_t index) const {
    for (const auto& l : layers)
        if (l.index == index)
            return &l;
    return nullptr;
}

const LibPart* Project::FindPart(const std::string& name) const {
    for (const auto& p : libParts)
        if (p.name == name)
            return &p;
    return nullptr;
}

const LibPart* Project::FindPartByIndex(int32_t index) const {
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
    return std::find(libraryList.begin(), libraryList.end(), part.file) != libraryList.end();
}

int16_t Project::AddLayer(const std::string& name, bool locked, bool hidden) {
    int16_t index = 1;
    for (const auto& l : layers)
        index = std::max<int16_t>(index, static_cast<int16_t>(l.index + 1));
    layers.push_back({index, name, locked, hidden});
    return index;
}

int16_t Project::AddStory(const std::string& name, double level) {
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
    elements.push_back(e);
    return e.guid;
}

API_Guid Project::AddObject(const std::string& partName, API_Coord pos, const ParamList& overrides,
                            int16_t layer, int16_t story, const std::string& label) {
    const LibPart* part = FindPart(partName);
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
    selection = guids;
}

void Project::RestoreModel(Project&& before) {
    elements = std::move(before.elements);
    layers = std::move(before.layers);
    stories = std::move(before.stories);
    selection = std::move(before.selection);
}

bool Project::ReadLibraryFile(const std::string& path, bool load, std::string* error) {
    const std::string file = NormalisePath(path);
    std::vector<LibPart> parts;
    if (!ReadLibraryPath(file, &parts, error))
        return false;
    for (auto& p : parts) {
        if (FindPartByUnID(p.ownUnID) != nullptr)
            continue;
        p.index = static_cast<int32_t>(libParts.size()) + 1;
        p.file = file;
        libParts.push_back(std::move(p));
    }
    if (load && std::find(libraryList.begin(), libraryList.end(), file) == libraryList.end())
        libraryList.push_back(file);
    return true;
}

API_Guid Project::NewGuid() {
    API_Guid g{};
    do {
        ++guidCounter;
        g = MakeGuid(guidCounter);
    } while (Find(g) != nullptr);
    return g;
}

API_Guid Project::MakeGuid(uint32_t n) {
    API_Guid g{};
    g.time_low = 0x5E1D0000u + n;
    g.time_mid = 0x4853;
    g.time_hi_and_version = 0x4000;
    g.clock_seq_hi_and_reserved = 0x80;
    g.clock_seq_low = 0x01;
    const uint8_t node[6] = {0x48, 0x4F, 0x53, 0x54, 0x53, 0x4D};
    std::copy(node, node + 6, g.node);
    return g;
}

std::string GuidToString(const API_Guid& g) {
    return GS::Guid(g).ToString();
}

std::string LabelOrGuid(const Element& e) {
    return e.label.empty() ? GuidToString(e.guid) : e.label;
}

bool GuidFromString(const std::string& text, API_Guid* guid) {
    GS::Guid parsed;
    if (!GS::Guid::Parse(text.c_str(), &parsed))
        return false;
    *guid = parsed.ToAPIGuid();
    return true;
}

std::string NormalisePath(const std::string& path) {
    if (path.empty())
        return path;
    std::error_code ec;
    auto abs = std::filesystem::absolute(std::filesystem::path(path), ec);
    if (ec)
        return path;
    return abs.lexically_normal().string();
}

} // namespace hostsim
