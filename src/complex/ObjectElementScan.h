// Walking every object element of the plan under a cancellable progress
// window, as the object dialogs do before they open.
#pragma once

#include "complex/ProgressWindow.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/ResourceStrings.h"

#include <cstdint>

// Calls visit(element) for each object element that can be read, in list
// order; false when the list cannot be had or the user cancels.
template <typename Visit> bool ForEachObjectElement(Visit visit) {
    ProgressWindow window(GetResString(131, 11));
    HostHandle list;
    if (HostGetElementList(API_ObjectID, list.Out(), 6, 0) != NoError)
        return false;
    const int64_t n = list.Count<API_Guid>();
    window.StartPhase(GetResString(131, 11), static_cast<int32_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        window.SetValue(static_cast<int32_t>(i + 1));
        if (window.Cancelled())
            return false;
        HostElementRecord element{};
        element.header.guid = list.At<API_Guid>(i);
        if (HostGetElement(&element) != NoError)
            continue;
        visit(element);
    }
    return true;
}
