// The stand-in host's in-memory project: elements, objects with their
// parameter records, layers, stories, the selection, the library list and the
// library parts read from object library files.
#pragma once

#include "acapi/HostTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

// How a parameter's value is held.
enum class ParamKind { Number, Text, Numbers, Texts };

// One additional parameter of a library object, as the host keeps it.
struct Param {
    std::string name;
    API_AddParID type = APIParT_RealNum;
    ParamKind kind = ParamKind::Number;
    double number = 0.0;
    std::u16string text;
    int32_t rows = 0;                  // arrays: first dimension
    int32_t cols = 0;                  // arrays: second dimension
    std::vector<double> numbers;       // rows x cols, row by row
    std::vector<std::u16string> texts; // rows x cols, row by row

    static Param Number(const std::string& name, double value, API_AddParID type = APIParT_RealNum);
    static Param Text(const std::string& name, const std::string& utf8);
    static Param Numbers(const std::string& name, int32_t rows, int32_t cols,
                         const std::vector<double>& values);
    static Param Texts(const std::string& name, int32_t rows, int32_t cols,
                       const std::vector<std::string>& utf8Values);

    std::string TextUtf8() const;
    std::vector<std::string> TextsUtf8() const;
    // Value at row r, column c of an array of numbers (0 outside it).
    double At(int32_t r, int32_t c) const;
    bool operator==(const Param& other) const;
};

using ParamList = std::vector<Param>;

// First parameter with exactly this name, or null.
Param* FindParam(ParamList& params, const std::string& name);
const Param* FindParam(const ParamList& params, const std::string& name);

struct Element {
    API_Guid guid = APINULLGuid;
    API_ElemTypeID type = API_ObjectID;
    int16_t layer = 1;
    int16_t story = 0;
    std::string label;       // the project file's name for the element (may be empty)
    API_ObjectType object{}; // objects: library index, position, level, angle
    ParamList params;        // objects: parameter records in their order
};

struct Layer {
    int16_t index = 0;
    std::string name;
    bool locked = false;
    bool hidden = false;
};

struct Story {
    int16_t index = 0;
    std::string name;
    double level = 0.0;
};

// A library part read from an object library file.
struct LibPart {
    int32_t index = 0;   // library index, from 1
    std::string name;    // e.g. "rf_rebar"
    std::string ownUnID; // two braced GUIDs joined by a hyphen
    std::string script;  // name of the stand-in parameter script ("" = none)
    std::string file;    // the library file it comes from (normalised path)
    ParamList defaults;  // parameter records with their defaults, in order
};

class Project {
  public:
    Project();

    std::vector<Element> elements;
    std::vector<Layer> layers;  // a new project has layer 1 "Layer 1"
    std::vector<Story> stories; // a new project has story 0 "Ground floor"
    std::vector<API_Guid> selection;
    std::vector<std::string> libraryList; // loaded library files (normalised paths)
    std::vector<LibPart> libParts;        // every part read so far; index = position + 1
    bool suspendGroups = false;
    int32_t preferencesVersion = 0;
    std::vector<char> preferences;
    uint32_t guidCounter = 0;

    void Clear();

    Element* Find(const API_Guid& guid);
    const Element* Find(const API_Guid& guid) const;
    Element* FindLabel(const std::string& label);
    Layer* FindLayer(int16_t index);
    const Layer* FindLayer(int16_t index) const;
    const LibPart* FindPart(const std::string& name) const;
    const LibPart* FindPartByIndex(int32_t index) const;
    const LibPart* FindPartByUnID(const std::string& ownUnID) const;
    // A part can be searched for only while its file is in the library list.
    bool IsAvailable(const LibPart& part) const;

    int16_t AddLayer(const std::string& name, bool locked = false, bool hidden = false);
    int16_t AddStory(const std::string& name, double level);
    API_Guid AddElement(API_ElemTypeID type, int16_t layer = 1, int16_t story = 0,
                        const std::string& label = "");
    // Places an object of the named part (read from a library file first) with
    // its defaults, then the overrides (by name; unknown names are appended).
    // Throws std::runtime_error when the part is unknown.
    API_Guid AddObject(const std::string& partName, API_Coord pos, const ParamList& overrides = {},
                       int16_t layer = 1, int16_t story = 0, const std::string& label = "");
    void Select(const std::vector<API_Guid>& guids);
    // Takes back the model (elements, layers, stories, selection) of an
    // earlier copy; the library list, preferences and settings stay.
    void RestoreModel(Project&& before);

    // Reads an object library file and adds the parts not known yet. With
    // load, the file is also put into the library list (once).
    bool ReadLibraryFile(const std::string& path, bool load, std::string* error);

    // A new, deterministic GUID that no element of the project has.
    API_Guid NewGuid();

  private:
    static API_Guid MakeGuid(uint32_t n);
};

std::string GuidToString(const API_Guid& guid); // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// The element's label, or its GUID when it has none.
std::string LabelOrGuid(const Element& e);
bool GuidFromString(const std::string& text, API_Guid* guid);
std::string NormalisePath(const std::string& path); // absolute, lexically normal

} // namespace hostsim
