// The frame every service runs in: finds the active host, checks the token,
// counts the call for fault injection and keeps C++ exceptions inside.
#pragma once

#include "GS/Exception.h"
#include "Internals.h"

#include <chrono>
#include <new>
#include <string>

namespace hostsim {

class ServiceCall {
  public:
    // A service that takes a token.
    ServiceCall(const char* service, HostToken token);
    // A service without a token.
    explicit ServiceCall(const char* service);
    // A service without a token that takes a four-character code; counted
    // under both "Service" and "Service:CODE".
    ServiceCall(const char* service, GSType code);
    // A service that takes a token and a four-character code; counted under
    // both "Service" and "Service:CODE".
    ServiceCall(const char* service, HostToken token, GSType code);

    // False when the service must answer Answer() at once.
    bool Ok() const { return ok_; }
    GSErrCode Answer() const { return answer_; }
    HostInternals& In() { return *in_; }
    // Adds the time spent in the outermost service to the host's total.
    ~ServiceCall();
    ServiceCall(const ServiceCall&) = delete;
    ServiceCall& operator=(const ServiceCall&) = delete;

  private:
    void Count(const std::string& name);
    void CheckToken(const char* service, HostToken token);
    HostInternals* in_ = nullptr;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool outermost_ = false;
    bool ok_ = false;
    GSErrCode answer_ = APIERR_GENERAL;
};

// While a service calls back into the plug-in (an undoable command's body, a
// decomposer, a point input's feedback) the time is the plug-in's: the
// services the plug-in calls meanwhile count on their own, and the span is
// taken out of the calling service's time.
class PluginCallback {
  public:
    explicit PluginCallback(HostInternals& in) : in_(in), depth_(in.serviceDepth) {
        in.serviceDepth = 0;
    }
    ~PluginCallback() {
        in_.serviceDepth = depth_;
        if (depth_ > 0)
            in_.serviceNanos -= std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now() - start_)
                                    .count();
    }
    PluginCallback(const PluginCallback&) = delete;
    PluginCallback& operator=(const PluginCallback&) = delete;

  private:
    HostInternals& in_;
    int depth_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Runs body, turning escaping exceptions into host codes.
template <class F> GSErrCode Guarded(F&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    } catch (const GS::OutOfMemoryException&) {
        return APIERR_MEMFULL;
    } catch (...) {
        return APIERR_GENERAL;
    }
}

} // namespace hostsim
