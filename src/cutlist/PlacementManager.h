// The carrier of one run of the cutting-list pipeline, and the stages that
// merge, sort, compress and renumber its groups.
#pragma once

#include "acapi/HostTypes.h"
#include "cutlist/ComplexIronArrayByProperty.h"
#include "cutlist/IronArrayByProperty.h"
#include "cutlist/StageProgress.h"

#include "GS/VAArray.h"

#include <cstdint>
#include <string>

namespace Cutlist {

class PlacementManager {
  public:
    // goOn is 1 for the cutting-list command, 0 for the complex-element
    // commands. progress shows the stages' phases unless the run is silent;
    // it may be null.
    explicit PlacementManager(uint8_t goOn, StageProgress* progress = nullptr);
    virtual ~PlacementManager() = default;

    // Reads the objects of the selection or drawing into groups (type 3: the
    // selection, or the drawing when nothing is selected; 1 the drawing;
    // others the selection). complexGroups, kindGuids and listGuidOut may be
    // null. False stops the pipeline; whatever was to be said is reported.
    // Built into the add-on only: it talks to the host.
    bool ReadElements(IronGroups& groups, ComplexIronGroups* complexGroups,
                      GS::VAArray<API_Guid>* kindGuids, API_Guid* listGuidOut, int32_t type,
                      int32_t kind, bool silent);

    // Each stage answers false when the user cancelled it.
    bool MergeIds(IronGroups& groups);
    bool MergeComplexIds(ComplexIronGroups& groups);
    static std::string NextFreeId(const IronGroups& groups);
    static std::string NextFreeComplexId(const ComplexIronGroups& groups);
    static int CompareIds(const char* a, const char* b);
    bool SortById(IronGroups& groups);
    bool SortComplexById(ComplexIronGroups& groups);
    bool Compress(IronGroups& groups);
    bool CompressComplex(ComplexIronGroups& groups);
    // Complex-element commands only; never cancelled.
    bool SortByGeometry(IronGroups& groups);
    bool RenumberIds(IronGroups& groups);

    API_Guid listGuid = APINULLGuid;
    int16_t layerIndex = -1;
    uint8_t goOn = 0;
    uint8_t skipFinalMessage = 0;
    uint8_t silent = 0;

  private:
    StageProgress* Progress() const { return silent ? nullptr : progress_; }

    StageProgress* progress_ = nullptr;
};

// Descending order; always true.
bool SortIndicesDescending(GS::VAArray<int32_t>& indices);

// Moves later's members into earlier and adds its listing totals; a listed
// later group makes earlier listed.
void MergeGroupInto(IronArrayByProperty& earlier, IronArrayByProperty& later);
void MergeGroupInto(ComplexIronArrayByProperty& earlier, ComplexIronArrayByProperty& later);

} // namespace Cutlist
