// Where each element of a model lies, by GUID: a cache beside the model's
// element lists, so that the lists stay a plain value that undo copies and
// restores whole.
//
// A place is checked against the vectors before it is given. Appended
// elements are indexed as they are met; a list that got shorter, or whose
// first or last indexed element is no longer the same, is indexed anew, so
// removals, insertions, reorders and whole-list replacements are seen. The one
// edit it cannot see is an element in the middle of a list replaced by one with
// another GUID while the list keeps its size: call Reset after such an edit.
//
// Labels are looked up the same way: a label's element is checked to still
// have it, and the labels are indexed anew when it does not. A project file's
// labels are unique; of two elements with one label the first indexed wins.
//
// A copy starts empty: the index belongs to the vectors it was built over.
#pragma once

#include "acapi/HostTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace hostsim {

struct Element;
struct Database;
class ElementList;

struct GuidHash {
    std::size_t operator()(const API_Guid& g) const;
};

class ElementIndex {
  public:
    // The element lists to search, in search order: the floor plan's, then
    // each detail database's. A view of the model's vectors, made per search.
    class Lists {
      public:
        Lists(const ElementList& plan, const std::vector<Database>& details)
            : plan_(&plan), details_(&details) {}
        std::size_t size() const;
        const ElementList* operator[](std::size_t i) const;

      private:
        const ElementList* plan_;
        const std::vector<Database>* details_;
    };

    ElementIndex() = default;
    ElementIndex(const ElementIndex&) {}
    ElementIndex(ElementIndex&&) = default;
    ElementIndex& operator=(const ElementIndex&) {
        Reset();
        return *this;
    }
    ElementIndex& operator=(ElementIndex&&) = default;

    // The element with the GUID, as (list, position); false when none.
    bool Locate(const Lists& lists, const API_Guid& guid, std::size_t* list, std::size_t* pos);
    // The first element with the label (not empty), as (list, position).
    bool LocateLabel(const Lists& lists, const std::string& label, std::size_t* list,
                     std::size_t* pos);
    void Reset();

  private:
    struct Place {
        uint32_t list = 0;
        uint32_t pos = 0;
    };
    // The places by GUID, open-addressed with linear probing; entries are
    // only added or overwritten, and all cleared together.
    class PlaceTable {
      public:
        Place* Find(const API_Guid& guid);
        // The entry of the GUID, made (holding place) when there was none;
        // *made tells which.
        Place* Emplace(const API_Guid& guid, const Place& place, bool* made);
        void Clear();

      private:
        struct Slot {
            API_Guid guid{};
            Place place;
            bool used = false;
        };
        std::size_t Home(const API_Guid& guid) const;
        void Grow();
        std::vector<Slot> slots_; // size a power of two, at most half used
        std::size_t count_ = 0;
    };
    // What a list held when it was indexed: its length and its ends.
    struct Mark {
        std::size_t count = 0;
        API_Guid first{};
        API_Guid last{};
    };
    bool Holds(const Lists& lists, const Place& p, const API_Guid& guid) const;
    bool Changed(const Lists& lists) const;
    void IndexTails(const Lists& lists);
    void Rebuild(const Lists& lists);

    PlaceTable places_;
    std::vector<Mark> marks_; // per list
    std::unordered_map<std::string, API_Guid> labels_;
};

} // namespace hostsim
