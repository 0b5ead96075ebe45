/*
 * Gathers element GUIDs from the host's selection or from one element list per filtered type,
 * keeping those that pass the type, visibility and story filters, and loads any collected element
 * on request. Collect fills guids, and GetElement reads the i-th of them afterwards. A failed read
 * leaves one element out rather than stopping the run, and the first failing code is kept in
 * failure.
 */
#include "host/ElementCollector.h"

#include "host/BestEffort.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/Layers.h"

#include <algorithm>
#include <new>

CollectedElement::~CollectedElement() {
    BestEffort(HostDisposeMemo(&memo));
}

// The guid is set even on failure, and a failed element read returns before the memo is touched.
GSErrCode LoadElementRecord(CollectedElement* record, const API_Guid& guid, int32_t loadFlags) {
    record->guid = guid;
    if (loadFlags & LoadElement) {
        const GSErrCode err = ReadElement(guid, &record->element);
        if (err != NoError)
            return err;
    }
    if (loadFlags & LoadMemo)
        return ReadElementMemoAnew(guid, &record->memo, APIMemoMask_All);
    return NoError;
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
    // An empty filter accepts every selected type, but the whole-drawing pass walks the filter, so
    // it then collects nothing.
    return typeFilter.IsEmpty() || std::binary_search(typeFilter.begin(), typeFilter.end(), type);
}

// A NoError passed in is kept as APIERR_GENERAL, so failure is never NoError after a call.
void ElementCollector::Failed(GSErrCode err) {
    if (failure == NoError)
        failure = err != NoError ? err : APIERR_GENERAL;
}

bool ElementCollector::Visible(const API_Guid& guid, const HostElementRecord* elem) {
    if (HostElementFilter(&guid, 2))
        return true;
    HostElementRecord read{};
    if (elem == nullptr) {
        if (ReadElement(guid, &read) != NoError) {
            Failed(APIERR_GENERAL);
            return false;
        }
        elem = &read;
    }
    if (IsLayerShown(elem->header.layer))
        Failed(APIERR_GENERAL);
    return false;
}

bool ElementCollector::PassesFilters(const API_Guid& guid, const HostElementRecord& elem) {
    if (visibleOnly && !Visible(guid, &elem))
        return false;
    if (story != AnyStory && elem.header.floorInd != story)
        return false;
    return true;
}

bool ElementCollector::CollectSelection() {
    API_SelectionInfo info{};
    HostHandle neigs;
    const GSErrCode err = HostGetSelection(&info, neigs.Out(), true, true);
    BestEffort(HostDisposeHandle(info.marquee));

    // Nothing selected answers true, the only case that lets SelectionOrWholeDrawing fall back to
    // the whole drawing.
    if (err == APIERR_NOSEL)
        return true;
    if (err != NoError) {
        Failed(err);
        return false;
    }
    // Something is selected, so the host's list holds at least one entry.
    const int64_t count = neigs.Count<API_Neig>();
    if (count <= 0)
        Failed(APIERR_GENERAL);
    for (int64_t i = 0; i < count; ++i) {
        const API_Guid guid = neigs.At<API_Neig>(i).guid;
        HostElementRecord elem{};
        elem.header.guid = guid;
        // The type comes from the header this call fills, so elements of other types are skipped
        // before a full read.
        const GSErrCode typeErr = HostGoodies(FourCC("NTOE"), &elem);
        if (typeErr != NoError) {
            Failed(typeErr);
            continue;
        }
        if (!TypeAccepted(elem.header.typeID))
            continue;
        // With no record given, Visible reads the element itself when the filter says no.
        if (visibleOnly && !Visible(guid, nullptr))
            continue;
        HostElementRecord full;
        const GSErrCode readErr = ReadElement(guid, &full);
        if (readErr != NoError) {
            Failed(readErr);
            continue;
        }
        if (story != AnyStory && full.header.floorInd != story)
            continue;
        guids.Push(guid);
    }
    return false;
}

void ElementCollector::CollectWholeDrawing() {
    for (std::size_t t = 0; t < typeFilter.GetSize(); ++t) {
        HostHandle list;
        const GSErrCode listErr = HostGetElementList(typeFilter[t], list.Out(), 0, 0);
        if (listErr != NoError) {
            Failed(listErr);
            // A failed list ends the collection for every later type, and the GUIDs already pushed
            // stay.
            return;
        }
        const int64_t count = list.Count<API_Guid>();
        if (count < 0) {
            Failed(APIERR_GENERAL);
            return;
        }
        for (int64_t i = 0; i < count; ++i) {
            const API_Guid guid = list.At<API_Guid>(i);
            HostElementRecord elem;
            const GSErrCode readErr = ReadElement(guid, &elem);
            if (readErr != NoError) {
                Failed(readErr);
                continue;
            }
            if (!PassesFilters(guid, elem))
                continue;
            guids.Push(guid);
        }
    }
}

void ElementCollector::Collect() {
    if (mode == Selection || mode == SelectionOrWholeDrawing) {
        const bool nothingSelected = CollectSelection();
        // Mode 1 stops after the selection, and mode 2 goes on only when nothing was selected;
        // mode 0 or any other value goes straight to the whole drawing.
        if (mode == Selection || !nothingSelected)
            return;
    }
    CollectWholeDrawing();
}

std::unique_ptr<CollectedElement> ElementCollector::GetElement(int32_t i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= guids.GetSize())
        return nullptr;
    // Each call reads the element anew; a failed load returns null, and the record's destructor
    // gives its memo back.
    std::unique_ptr<CollectedElement> record(new (std::nothrow) CollectedElement);
    if (record && LoadElementRecord(record.get(), guids[i], loadFlags) != NoError)
        return nullptr;
    return record;
}
