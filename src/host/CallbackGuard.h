// Keeps exceptions inside the add-on: every function the host calls runs its
// body through GuardedCall, which reports what escaped and answers a code.
#pragma once

#include "acapi/HostTypes.h"

#include <exception>

// Reports an exception that reached a host callback; never throws.
void ReportEscapedException(const char* what) noexcept;

template <typename Body>
auto GuardedCall(Body&& body, decltype(body()) onFailure) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (const std::exception& e) {
        ReportEscapedException(e.what());
    } catch (...) {
        ReportEscapedException(nullptr);
    }
    return onFailure;
}
