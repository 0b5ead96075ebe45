// Walking every object element of the plan under a cancellable progress
// window, as the object dialogs do before they open.
#pragma once

#include "RebarionStrings.h"
#include "cutlist/ReadFailure.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/ProcessWindow.h"
#include "host/ResourceStrings.h"

#include <cstdint>

// Calls visit(element) for each object element, in list order; false when
// the user cancels, or, with a message, when the list or an element cannot
// be read (a partial walk is never taken as the whole plan).
template <typename Visit> bool ForEachObjectElement(Visit visit) {
    ProcessWindow window(GetResString(131, Ui::kPreprocessing), 1);
    HostHandle list;
    if (HostGetElementList(API_ObjectID, list.Out(), 6, 0) != NoError) {
        ReportResAlert(130, Msg::kSelectionUnreadable);
        return false;
    }
    const int64_t n = list.Count<API_Guid>();
    if (n < 0) {
        ReportResAlert(130, Msg::kSelectionUnreadable);
        return false;
    }
    window.StartPhase(1, GetResString(131, Ui::kPreprocessing), static_cast<int32_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        window.SetValue(static_cast<int32_t>(i + 1));
        if (window.Cancelled())
            return false;
        HostElementRecord element;
        if (ReadElement(list.At<API_Guid>(i), &element) != NoError) {
            Cutlist::ReportUnreadableElement(element.header.guid);
            return false;
        }
        visit(element);
    }
    return true;
}
