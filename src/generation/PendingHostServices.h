// Host services that generation calls and whose table slots are not in this
// tree yet. Same names and signatures as the wrappers of src/host; until the
// slots arrive each answers APIERR_MISSINGCODE. Remove this file once
// src/host/HostServices.h declares them.
#pragma once

#include "host/HostServices.h"

struct API_Box {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

struct API_ElementUserData {
    uint32_t versionWord;
    int32_t dataSize;
    GSHandle dataHdl;
};

GSErrCode HostAutomate(GSType code, void* par1 = nullptr, void* par2 = nullptr);
GSErrCode HostLinkElements(const API_Guid* from, const API_Guid* to, int32_t flags);
GSErrCode HostGetLinkedElements(const API_Guid* from, GSHandle* guids);
GSErrCode HostAttachElementObserver(const API_Guid* guid, uint32_t flags);
GSErrCode HostGetPreviousElement(HostElementRecord* elem, HostElementMemo* memo, uint64_t mask,
                                 API_ElementUserData* userData);
GSErrCode HostGetConnectedElements(const API_Guid* guid, API_ElemTypeID type, GSHandle* guids,
                                   int32_t filterBits, int32_t variation, const API_Guid* database);
GSErrCode HostSetElementUserData(const API_Guid* guid, const API_ElementUserData* userData);
GSErrCode HostGetElementUserData(const API_Guid* guid, API_ElementUserData* userData);
GSErrCode HostDeselectAll();
GSErrCode HostChangeElementDefaults(const HostElementRecord* elem, const HostElementMemo* memo,
                                    const HostElementRecord* mask);
