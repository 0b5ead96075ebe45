// The stand-in host's in-memory project: the model (what undo restores) and,
// outside it, the library list, the library parts read from object library
// files, preferences, suspend groups, the current database and the GUID counter.
#pragma once

#include "acapi/HostTypes.h"
#include "hostsim/Model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

// A library part read from an object library file.
struct LibPart {
    int32_t index = 0;   // library index, from 1
    std::string name;    // e.g. "rf_rebar"
    std::string ownUnID; // two braced GUIDs joined by a hyphen
    std::string script;  // name of the stand-in parameter script ("" = none)
    std::string file;    // the library file it comes from (normalised path)
    ParamList defaults;  // parameter records with their defaults, in order
};

class Project : public Model {
  public:
    Project();

    std::vector<std::string> libraryList; // loaded library files (normalised paths)
    // The project's own object library file, read in place of the one beside
    // the plug-in ("" none; normalised path).
    std::string objectLibrary;
    std::vector<LibPart> libParts; // every part read so far; index = position + 1
    bool suspendGroups = false;
    int32_t preferencesVersion = 0;
    std::vector<char> preferences;
    uint16_t preferencesSign = HostPlatformSign; // the platform that wrote them
    int32_t currentDatabase = kFloorPlanDatabaseId;
    int16_t currentStory = 0; // the story shown; filter bit 4 keeps its elements
    uint32_t guidCounter = 0; // not taken back by undo: GUIDs are never given twice

    Model& model() { return *this; }
    const Model& model() const { return *this; }

    void Clear();

    using Model::Find;
    using Model::FindLabel;
    using Model::FindLayer;
    const LibPart* FindPart(const std::string& name) const;
    const LibPart* FindPartByIndex(int32_t index) const;
    const LibPart* FindPartByUnID(const std::string& ownUnID) const;
    // A part can be searched for only while its file is in the library list.
    bool IsAvailable(const LibPart& part) const;

    int16_t AddLayer(const std::string& name, bool locked = false, bool hidden = false);
    int16_t AddStory(const std::string& name, double level);
    // A new element with the defaults of its type (SetKindDefaults). After
    // changing its record fields directly, call RefreshShape.
    API_Guid AddElement(API_ElemTypeID type, int16_t layer = 1, int16_t story = 0,
                        const std::string& label = "");
    // Places an object of the named part (read from a library file first) with
    // its defaults, then the overrides (by name; unknown names are appended).
    // Throws std::runtime_error when the part is unknown.
    API_Guid AddObject(const std::string& partName, API_Coord pos, const ParamList& overrides = {},
                       int16_t layer = 1, int16_t story = 0, const std::string& label = "");
    // Sets the current database's selection.
    void Select(const std::vector<API_Guid>& guids);

    // The current database's elements, selection and zoom (the floor plan's
    // or a detail database's).
    ElementList& CurrentElements();
    const ElementList& CurrentElements() const;
    std::vector<API_Guid>& CurrentSelection();
    Zoom& CurrentZoom();
    // The element of the current database with this GUID, or null. The
    // non-const one is for writing (see Model::Find).
    Element* FindCurrent(const API_Guid& guid);
    const Element* FindCurrent(const API_Guid& guid) const;
    // The database that holds the element (kFloorPlanDatabaseId for the floor
    // plan), or 0 when no database does.
    int32_t DatabaseOf(const API_Guid& guid) const;
    // Takes back an earlier copy of the model; what lies outside it stays.
    void RestoreModel(Model&& before);

    // Reads an object library file and adds the parts not known yet. With
    // load, the file is also put into the library list (once). With a
    // source, the parts are read from that file but listed as path's.
    bool ReadLibraryFile(const std::string& path, bool load, std::string* error,
                         const std::string& source = "");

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
