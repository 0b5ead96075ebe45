#include "ServiceCall.h"

#include "Text.h"
#include "hostsim/ServiceNames.h"

#include <unordered_set>

namespace hostsim {

ServiceCall::ServiceCall(const char* service) : service_(service) {
    Host* host = Host::Active();
    if (host == nullptr)
        return;
    in_ = &InternalsOf(*host);
    ok_ = true;
    outermost_ = in_->time.serviceDepth == 0;
    in_->time.serviceDepth = in_->time.serviceDepth + 1;
    // The clock is read inside the service's span, on the host's side of the samples.
    if (outermost_)
        start_ = std::chrono::steady_clock::now();
    // Faults and counts go by the registry's names: a service missing there could not be faulted.
    // Each name is a literal of its service: checked once.
    static std::unordered_set<const char*> checked;
    if (checked.count(service) == 0) {
        if (!CheckServiceName(service).empty())
            in_->Misuse(std::string("service ") + service + " is not in ServiceNames()");
        else
            checked.insert(service);
    }
    Count(service);
}

ServiceCall::~ServiceCall() {
    if (in_ == nullptr)
        return;
    if (outermost_) {
        in_->time.serviceNanos += std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::steady_clock::now() - start_)
                                      .count();
        ++in_->time.serviceCalls;
    }
    in_->time.serviceDepth = in_->time.serviceDepth - 1;
}

ServiceCall::ServiceCall(const char* service, HostToken token) : ServiceCall(service) {
    if (in_ != nullptr)
        CheckToken(service, token);
}

ServiceCall::ServiceCall(const char* service, GSType code) : ServiceCall(service) {
    if (in_ != nullptr)
        Count(std::string(service) + ":" + CodeName(code));
}

ServiceCall::ServiceCall(const char* service, HostToken token, GSType code) : ServiceCall(service) {
    if (in_ == nullptr)
        return;
    Count(std::string(service) + ":" + CodeName(code));
    CheckToken(service, token);
}

void ServiceCall::Count(const std::string& name) {
    GSErrCode code = NoError;
    if (in_->faults.Hit(name, &code) && ok_) {
        ok_ = false;
        answer_ = code;
        in_->journal.Log("fault: " + name + " answers " + CodeText(code));
    }
}

void ServiceCall::CheckToken(const char* service, HostToken token) {
    // Before initialise the plug-in has no token yet; afterwards it must pass ours.
    if (token == in_->Token())
        return;
    if (token == nullptr && in_->plugin.phase != PluginPhase::Initialised)
        return;
    in_->Misuse(std::string(service) + " called with a wrong token");
    if (ok_) {
        ok_ = false;
        answer_ = APIERR_BADID;
    }
}

namespace frame {

GSErrCode Caught(ServiceCall& call, const char* what, GSErrCode answer) {
    call.In().journal.Log(std::string(call.Name()) + ": " + what + " (answers " + CodeText(answer) +
                          ")");
    return answer;
}

} // namespace frame

std::vector<const char*> CodesOf(const CodeTable& table) {
    std::vector<const char*> codes;
    for (const auto& entry : table)
        codes.push_back(entry.code);
    return codes;
}

GSErrCode DispatchCode(const CodeTable& table, const char* service, HostToken token, GSType code,
                       void* par1, void* par2) {
    return Serve(service, token, code, [&](HostInternals& in) -> GSErrCode {
        const std::string name = CodeName(code);
        for (const auto& entry : table)
            if (name == entry.code)
                return entry.run(in, par1, par2);
        in.journal.Log(std::string(service) + ": unknown code " + name);
        return APIERR_BADID;
    });
}

} // namespace hostsim
