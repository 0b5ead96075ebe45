// Small builders of pieces, groups and a recording process window.
#pragma once

#include "cutlist/ComplexIronArrayByProperty.h"
#include "cutlist/IronArrayByProperty.h"
#include "cutlist/StageProgress.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace cutlisttest {

using Cutlist::ComplexIronGroups;
using Cutlist::ComplexIronProperties;
using Cutlist::IronGroups;
using Cutlist::IronProperties;

// A bar with one type row (count of data values at index 3), one data row and
// a listing row.
IronProperties Bar(std::vector<double> data, int count, const char* quality = "B500");

// The guid's first field numbers a piece, so members can be told apart.
API_Guid Numbered(uint32_t n);
uint32_t NumberOf(const API_Guid& guid);

// A group made from key alone: key copied, a copy of it as first member.
void AddGroup(IronGroups& groups, const IronProperties& key, const char* id);
IronGroups GroupsWithIds(std::initializer_list<const char*> ids);
std::vector<std::string> IdsOf(const IronGroups& groups);
std::vector<std::string> IdsOf(const ComplexIronGroups& groups);
// The member numbers of each group.
std::vector<std::vector<uint32_t>> MembersOf(const IronGroups& groups);

void AddComplexGroup(ComplexIronGroups& groups, const ComplexIronProperties& key, const char* id);

// Records every call; cancels at step cancelAt (0: never).
class RecordingProgress : public Cutlist::StageProgress {
  public:
    explicit RecordingProgress(int32_t cancelAt = 0) : cancelAt_(cancelAt) {}
    void StartPhase(int32_t phaseText, int32_t maximum) override {
        phases.push_back({phaseText, maximum});
    }
    bool Step(int32_t value) override {
        steps.push_back(value);
        return value != cancelAt_;
    }
    std::vector<std::pair<int32_t, int32_t>> phases;
    std::vector<int32_t> steps;

  private:
    int32_t cancelAt_;
};

} // namespace cutlisttest
