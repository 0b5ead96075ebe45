// Selection: the selected elements as a handle of API_Neig plus a region
// handle, and deselection.
#include "../ServiceCall.h"
#include "../Services.h"

#include <cstring>
#include <utility>

namespace hostsim {

namespace {

// The final flag is ignored. The outputs are cleared first, so every error answer leaves info
// zeroed and *neigs null.
GSErrCode GetSelection(HostToken token, API_SelectionInfo* info, GSHandle* neigs, bool onlyEditable,
                       bool) {
    return Serve<&HostNamedServices::GetSelection>(token, [&](HostInternals& in) -> GSErrCode {
        if (info == nullptr)
            return APIERR_BADPARS;
        std::memset(info, 0, sizeof *info);
        if (neigs != nullptr)
            *neigs = nullptr;
        std::vector<API_Neig> list;
        // Selected GUIDs that no longer name a current element are skipped.
        for (const auto& g : in.project.CurrentSelection()) {
            const Element* e = std::as_const(in.project).FindCurrent(g);
            if (e == nullptr)
                continue;
            const Layer* l = in.project.FindLayer(e->layer);
            // With onlyEditable, elements on locked layers are left out. An element whose layer
            // cannot be found is kept.
            if (onlyEditable && l != nullptr && l->locked)
                continue;
            API_Neig n{};
            n.neigID = static_cast<int32_t>(e->type);
            n.guid = g;
            list.push_back(n);
        }
        // An empty result, including a selection made only of skipped elements, answers
        // APIERR_NOSEL and allocates nothing.
        if (list.empty())
            return APIERR_NOSEL;
        // A zero-byte region handle is always made and passed to the caller through info->marquee.
        GSHandle marquee = in.handles.New(0, "GetSelection region");
        if (marquee == nullptr)
            return APIERR_MEMFULL;
        // Callers may pass a null neigs and receive only the count and the region handle.
        if (neigs != nullptr) {
            GSHandle h = in.handles.New(static_cast<int64_t>(list.size() * sizeof(API_Neig)),
                                        "GetSelection");
            if (h == nullptr) {
                // The region handle is disposed here so a failed neig allocation leaves no handle
                // with the caller.
                in.handles.Dispose(marquee);
                return APIERR_MEMFULL;
            }
            std::memcpy(*h, list.data(), list.size() * sizeof(API_Neig));
            *neigs = h;
        }
        info->typeID = 2;
        info->sel_nElem = static_cast<int32_t>(list.size());
        info->marquee = marquee;
        return NoError;
    });
}

// Only the current selection is emptied, and an already empty one still answers NoError.
GSErrCode DeselectAll(HostToken token) {
    return Serve<&HostNamedServices::DeselectAll>(token, [&](HostInternals& in) -> GSErrCode {
        in.project.CurrentSelection().clear();
        in.journal.Log("selection emptied");
        return NoError;
    });
}

} // namespace

ServiceRows SelectionServices() {
    return {
        Row<&HostNamedServices::GetSelection, &GetSelection>("GetSelection"),
        Row<&HostNamedServices::DeselectAll, &DeselectAll>("DeselectAll"),
    };
}

} // namespace hostsim
