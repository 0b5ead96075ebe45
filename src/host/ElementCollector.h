// Collects the GUIDs of host elements from the selection or the whole drawing.
#pragma once

#include "acapi/HostTypes.h"

#include "GS/VAArray.h"

#include <memory>

// One collected element. It owns its memo's handles and gives them back.
struct CollectedElement {
    API_Guid guid = APINULLGuid;
    HostElementRecord element{};
    HostElementMemo memo{};

    CollectedElement() = default;
    CollectedElement(const CollectedElement&) = delete;
    CollectedElement& operator=(const CollectedElement&) = delete;
    virtual ~CollectedElement();
};

enum ElementLoadFlags : int32_t {
    LoadElement = 1,
    LoadMemo = 2,
};

// Loads what loadFlags ask for; the first failing host read's code.
[[nodiscard]] GSErrCode LoadElementRecord(CollectedElement* record, const API_Guid& guid,
                                          int32_t loadFlags);

class ElementCollector {
  public:
    enum Mode : int32_t {
        WholeDrawing = 0,
        Selection = 1,
        SelectionOrWholeDrawing = 2,
    };
    static constexpr int32_t AnyStory = -9999;

    // typeFilter must be in ascending order (it is searched by bisection).
    ElementCollector(const GS::VAArray<API_ElemTypeID>& typeFilter, int32_t mode,
                     int32_t loadFlags);
    virtual ~ElementCollector();

    void Collect();

    // The i-th collected element (from 0), loaded with the load flags; null
    // without memory or when the host could not read it.
    std::unique_ptr<CollectedElement> GetElement(int32_t i) const;

    GS::VAArray<API_Guid> guids;
    GS::VAArray<API_ElemTypeID> typeFilter;
    int32_t mode;
    int32_t loadFlags;
    int32_t story = AnyStory;
    bool visibleOnly = true;
    // The first host failure that left an element out or ended the collection
    // early (a failed selection, list, type or element read, or a visibility
    // filter that refused an element on a shown layer); NoError when none.
    GSErrCode failure = NoError;

  private:
    bool TypeAccepted(API_ElemTypeID type) const;
    bool CollectSelection(); // answers whether nothing was selected
    void CollectWholeDrawing();
    bool PassesFilters(const API_Guid& guid, const HostElementRecord& elem);
    // Whether the element is on a visible layer; a filter that says no for an
    // element on a shown layer failed.
    bool Visible(const API_Guid& guid, const HostElementRecord* elem);
    void Failed(GSErrCode err);
};
