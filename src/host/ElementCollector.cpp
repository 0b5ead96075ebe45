#include "host/ElementCollector.h"

#include "host/HostHandle.h"
#include "host/HostServices.h"

#include <algorithm>
#include <new>

CollectedElement::~CollectedElement() {
    HostDisposeMemo(&memo);
}

void LoadElementRecord(CollectedElement* record, const API_Guid& guid, int32_t loadFlags) {
    record->guid = guid;
    if (loadFlags & LoadElement) {
        record->element = HostElementRecord{};
        record->element.header.guid = guid;
        HostGetElement(&record->element);
    }
    if (loadFlags & LoadMemo) {
        HostDisposeMemo(&record->memo);
        record->memo = HostElementMemo{};
        HostGetElementMemo(&guid, &record->memo, APIMemoMask_All);
    }
}

ElementCollector::ElementCollector(const GS::VAArray<API_ElemTypeID>& filter, int32_t mode_,
                                   int32_t loadFlags_)
    : mode(mode_), loadFlags(loadFlags_) {
    guids.Reserve(50);
    typeFilter.Reserve(50);
    for (API_ElemTypeID type : filter)
        typeFilter.Push(type);
}

ElementCollector::~ElementCollector() = default;

bool ElementCollector::TypeAccepted(API_ElemTypeID type) const {
    return typeFilter.IsEmpty() || std::binary_search(typeFilter.begin(), typeFilter.end(), type);
}

bool ElementCollector::PassesFilters(const API_Guid& guid, const HostElementRecord& elem) const {
    if (visibleOnly && !HostElementFilter(&guid, 2))
        return false;
    if (story != AnyStory && elem.header.floorInd != story)
        return false;
    return true;
}

bool ElementCollector::CollectSelection() {
    API_SelectionInfo info{};
    HostHandle neigs;
    const GSErrCode err = HostGetSelection(&info, neigs.Out(), true, true);
    HostDisposeHandle(info.marquee);

    // A failed fetch counts as an empty selection.
    if (err != NoError)
        return err == APIERR_NOSEL;
    const int64_t count = neigs.Count<API_Neig>();
    for (int64_t i = 0; i < count; ++i) {
        const API_Guid guid = neigs.At<API_Neig>(i).guid;
        HostElementRecord elem{};
        elem.header.guid = guid;
        if (HostGoodies(FourCC("NTOE"), &elem) != NoError)
            continue;
        if (!TypeAccepted(elem.header.typeID))
            continue;
        if (visibleOnly && !HostElementFilter(&guid, 2))
            continue;
        HostElementRecord full{};
        full.header.guid = guid;
        if (HostGetElement(&full) != NoError)
            continue;
        if (story != AnyStory && full.header.floorInd != story)
            continue;
        guids.Push(guid);
    }
    return false;
}

void ElementCollector::CollectWholeDrawing() {
    for (std::size_t t = 0; t < typeFilter.GetSize(); ++t) {
        HostHandle list;
        if (HostGetElementList(typeFilter[t], list.Out(), 0, 0) != NoError)
            return;
        const int64_t count = list.Count<API_Guid>();
        for (int64_t i = 0; i < count; ++i) {
            const API_Guid guid = list.At<API_Guid>(i);
            HostElementRecord elem{};
            elem.header.guid = guid;
            if (HostGetElement(&elem) != NoError)
                continue;
            if (!PassesFilters(guid, elem))
                continue;
            guids.Push(guid);
        }
    }
}

void ElementCollector::Collect() {
    if (mode == Selection || mode == SelectionOrWholeDrawing) {
        const bool nothingSelected = CollectSelection();
        if (mode == Selection || !nothingSelected)
            return;
    }
    CollectWholeDrawing();
}

std::unique_ptr<CollectedElement> ElementCollector::GetElement(int32_t i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= guids.GetSize())
        return nullptr;
    std::unique_ptr<CollectedElement> record(new (std::nothrow) CollectedElement);
    if (record)
        LoadElementRecord(record.get(), guids[i], loadFlags);
    return record;
}
