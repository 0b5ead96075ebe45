/*
 * Each function ignores its arguments and answers APIERR_MISSINGCODE at once, writing nothing
 * through its pointers. Out parameters therefore keep whatever the caller put in them, and every
 * caller takes its failure path. API_Box and API_ElementUserData are the plain records passed
 * through those pointers.
 */
#include "generation/PendingHostServices.h"

GSErrCode HostAutomate(GSType, void*, void*) {
    return APIERR_MISSINGCODE;
}
GSErrCode HostLinkElements(const API_Guid*, const API_Guid*, int32_t) {
    return APIERR_MISSINGCODE;
}
GSErrCode HostGetLinkedElements(const API_Guid*, GSHandle*) {
    return APIERR_MISSINGCODE;
}
GSErrCode HostAttachElementObserver(const API_Guid*, uint32_t) {
    return APIERR_MISSINGCODE;
}
GSErrCode HostGetPreviousElement(HostElementRecord*, HostElementMemo*, uint64_t,
                                 API_ElementUserData*) {
    return APIERR_MISSINGCODE;
}
GSErrCode HostGetConnectedElements(const API_Guid*, API_ElemTypeID, GSHandle*, int32_t, int32_t,
                                   const API_Guid*) {
    return APIERR_MISSINGCODE;
}
GSErrCode HostSetElementUserData(const API_Guid*, const API_ElementUserData*) {
    return APIERR_MISSINGCODE;
}
GSErrCode HostGetElementUserData(const API_Guid*, API_ElementUserData*) {
    return APIERR_MISSINGCODE;
}
GSErrCode HostDeselectAll() {
    return APIERR_MISSINGCODE;
}
GSErrCode HostChangeElementDefaults(const HostElementRecord*, const HostElementMemo*,
                                    const HostElementRecord*) {
    return APIERR_MISSINGCODE;
}
