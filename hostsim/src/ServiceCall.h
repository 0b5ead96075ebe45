// The frame every service runs in: finds the active host, checks the token,
// counts the call for fault injection and keeps C++ exceptions inside.
#pragma once

#include "GS/Exception.h"
#include "Internals.h"
#include "Services.h"

#include <chrono>
#include <new>
#include <string>
#include <vector>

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
    const char* Name() const { return service_; }
    // Adds the time spent in the outermost service to the host's total.
    ~ServiceCall();
    ServiceCall(const ServiceCall&) = delete;
    ServiceCall& operator=(const ServiceCall&) = delete;

  private:
    void Count(int service);
    void CheckToken(const char* service, HostToken token);
    HostInternals* in_ = nullptr;
    const char* service_ = "";
    std::chrono::steady_clock::time_point start_;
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
    explicit PluginCallback(HostInternals& in) : in_(in), depth_(in.time.serviceDepth) {
        in.time.serviceDepth = 0;
        if (depth_ != 0 && in.time.timing)
            start_ = std::chrono::steady_clock::now();
    }
    ~PluginCallback() {
        in_.time.serviceDepth = depth_;
        if (depth_ == 0 || !in_.time.timing)
            return;
        in_.time.serviceNanos -= std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count();
    }
    PluginCallback(const PluginCallback&) = delete;
    PluginCallback& operator=(const PluginCallback&) = delete;

  private:
    HostInternals& in_;
    int depth_;
    std::chrono::steady_clock::time_point start_;
};

// The frame of every service: Serve opens the call (token check, fault,
// counting), runs body(in) and turns an escaping exception into a host code
// (journalled), so a service is only its own lines:
//
//   GSErrCode GetThing(HostToken token, Thing* thing) {
//       return Serve<&HostNamedServices::GetThing>(token, [&](HostInternals& in) -> GSErrCode {
//           ...
//       });
//   }
//
// The service's name comes from its row of the table (Services.h), written
// once there. ServeUntokened is for the services that take no token,
// ServeValue for the few that answer a value instead of a code (failed on a
// fault or exception).
namespace frame {

GSErrCode Caught(ServiceCall& call, const char* what, GSErrCode answer);

template <class F> GSErrCode Answer(ServiceCall& call, F& body) {
    if (!call.Ok())
        return call.Answer();
    try {
        return body(call.In());
    } catch (const std::bad_alloc&) {
        return Caught(call, "out of memory", APIERR_MEMFULL);
    } catch (const GS::OutOfMemoryException&) {
        return Caught(call, "out of memory", APIERR_MEMFULL);
    } catch (const std::exception& e) {
        return Caught(call, e.what(), APIERR_GENERAL);
    } catch (...) {
        return Caught(call, "unknown exception", APIERR_GENERAL);
    }
}

template <class R, class F> R Value(ServiceCall& call, R failed, F& body) {
    if (!call.Ok())
        return failed;
    try {
        return body(call.In());
    } catch (const std::exception& e) {
        Caught(call, e.what(), APIERR_GENERAL);
    } catch (...) {
        Caught(call, "unknown exception", APIERR_GENERAL);
    }
    return failed;
}

} // namespace frame

template <class F> GSErrCode Serve(const char* service, HostToken token, F&& body) {
    ServiceCall call(service, token);
    return frame::Answer(call, body);
}

template <class F> GSErrCode Serve(const char* service, HostToken token, GSType code, F&& body) {
    ServiceCall call(service, token, code);
    return frame::Answer(call, body);
}

template <class F> GSErrCode ServeUntokened(const char* service, F&& body) {
    ServiceCall call(service);
    return frame::Answer(call, body);
}

template <class F> GSErrCode ServeUntokened(const char* service, GSType code, F&& body) {
    ServiceCall call(service, code);
    return frame::Answer(call, body);
}

template <class R, class F> R ServeValue(const char* service, HostToken token, R failed, F&& body) {
    ServiceCall call(service, token);
    return frame::Value(call, failed, body);
}

template <class R, class F> R ServeUntokenedValue(const char* service, R failed, F&& body) {
    ServiceCall call(service);
    return frame::Value(call, failed, body);
}

// The same, named by the service's slot.
template <auto Slot, class F> GSErrCode Serve(HostToken token, F&& body) {
    return Serve(NameOfSlot<Slot>(), token, body);
}

template <auto Slot, class F> GSErrCode ServeUntokened(F&& body) {
    return ServeUntokened(NameOfSlot<Slot>(), body);
}

template <auto Slot, class F> GSErrCode Serve(HostToken token, GSType code, F&& body) {
    return Serve(NameOfSlot<Slot>(), token, code, body);
}

template <auto Slot, class F> GSErrCode ServeUntokened(GSType code, F&& body) {
    return ServeUntokened(NameOfSlot<Slot>(), code, body);
}

template <auto Slot, class R, class F> R ServeValue(HostToken token, R failed, F&& body) {
    return ServeValue(NameOfSlot<Slot>(), token, failed, body);
}

template <auto Slot, class R, class F> R ServeUntokenedValue(R failed, F&& body) {
    return ServeUntokenedValue(NameOfSlot<Slot>(), failed, body);
}

// One code of a code-taking service: its four letters and what it does.
struct CodeEntry {
    const char* code;
    GSErrCode (*run)(HostInternals& in, void* par1, void* par2);
};
using CodeTable = std::vector<CodeEntry>;

// The four letters of every code in the table, in its order.
std::vector<const char*> CodesOf(const CodeTable& table);

// Runs the table's entry for code inside the frame of service; an unknown
// code is journalled and answers APIERR_BADID.
GSErrCode DispatchCode(const CodeTable& table, const char* service, HostToken token, GSType code,
                       void* par1, void* par2);

template <auto Slot>
GSErrCode DispatchCode(const CodeTable& table, HostToken token, GSType code, void* par1,
                       void* par2) {
    return DispatchCode(table, NameOfSlot<Slot>(), token, code, par1, par2);
}

} // namespace hostsim
