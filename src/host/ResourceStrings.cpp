/*
 * Fetches message texts from the add-on's string lists through the host's resource module, and
 * shows alerts through the host's report call. GetResString hands out a pointer into a ring of ten
 * static 255-byte buffers, so each result lasts ten calls. A failed fetch writes a diagnostic line
 * into the slot instead.
 */
#include "host/ResourceStrings.h"

#include "host/BestEffort.h"
#include "host/HostCalls.h"

#include "GS/UniString.h"
#include "RS/ResourceStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int RingSize = 10;
constexpr std::size_t BufferSize = 255;

char gRing[RingSize][BufferSize];
uint16_t gRingCounter = 0;

} // namespace

const char* GetResString(int32_t listId, int32_t index) {
    // The counter moves on before use, so the first call fills slot 1, the ninth slot 9 and the
    // tenth wraps to slot 0.
    ++gRingCounter;
    if (gRingCounter >= RingSize)
        gRingCounter = 0;
    char* buffer = gRing[gRingCounter];

    GSErrCode err = APIERR_GENERAL;
    std::string text;
    try {
        const HostResourceModule* module = HostOwnResourceModule();
        if (module != nullptr)
            err = RSGetIndString(&text, module, listId, index);
    } catch (...) {
        err = APIERR_GENERAL;
    }

    if (err == NoError) {
        // Longer texts are cut to 254 bytes so that the terminator still fits.
        const std::size_t n = std::min(text.size(), BufferSize - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    } else {
        // The list and string ids are shown cut to 16 bits; the last number is the ring slot in
        // use.
        std::snprintf(buffer, BufferSize,
                      "Error getting resource string: resInd:%i, strInd:%i (retI:%i)!",
                      static_cast<int>(static_cast<int16_t>(listId)),
                      static_cast<int>(static_cast<int16_t>(index)),
                      static_cast<int>(static_cast<int16_t>(gRingCounter)));
    }
    return buffer;
}

GS::UniString GetResUniString(int32_t listId, int32_t index) {
    GS::UniString text;
    const HostResourceModule* module = HostOwnResourceModule();
    if (module == nullptr || RSGetIndUniString(&text, module, listId, index) != NoError)
        return GS::UniString();
    return text;
}

void ReportAlert(const char* text8) {
    BestEffort(HostWriteReport(GS::UniString(text8, CC_Default), true));
}

void ReportResAlert(int32_t listId, int32_t index) {
    ReportAlert(GetResString(listId, index));
}

const HostResourceModule* OwnResourcesForDialog() {
    const HostResourceModule* module = HostOwnResourceModule();
    if (module == nullptr) {
        const char* const text =
            "Rebarion: the add-on's resources cannot be read; the command stops.";
        std::fprintf(stderr, "%s\n", text);
        ReportAlert(text);
    }
    return module;
}
