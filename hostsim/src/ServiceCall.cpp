#include "ServiceCall.h"

#include "Text.h"
#include "hostsim/ServiceNames.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace hostsim {

namespace {

// The fault and count number of each service, by its name's literal: a
// service's name is checked against the registry once, on its first call.
// A name missing there is not kept, so each of its calls is told.
int ServiceId(HostInternals& in, const char* service) {
    static std::unordered_map<const char*, int> ids;
    auto it = ids.find(service);
    if (it != ids.end())
        return it->second;
    const int id = Faults::IdOf(service);
    if (!CheckServiceName(service).empty())
        in.Misuse(std::string("service ") + service + " is not in ServiceNames()");
    else
        ids.emplace(service, id);
    return id;
}

struct CodedService {
    const char* service;
    GSType code;
    bool operator==(const CodedService& o) const { return service == o.service && code == o.code; }
};

struct CodedServiceHash {
    std::size_t operator()(const CodedService& k) const {
        return std::hash<const char*>()(k.service) ^
               (static_cast<std::size_t>(static_cast<uint32_t>(k.code)) * 0x9E3779B97F4A7C15ull);
    }
};

// The number of "Service:CODE".
int CodedServiceId(const char* service, GSType code) {
    static std::unordered_map<CodedService, int, CodedServiceHash> ids;
    const CodedService key{service, code};
    auto it = ids.find(key);
    if (it != ids.end())
        return it->second;
    const int id = Faults::IdOf(std::string(service) + ":" + CodeName(code));
    ids.emplace(key, id);
    return id;
}

} // namespace

ServiceCall::ServiceCall(const char* service) : service_(service) {
    Host* host = Host::Active();
    if (host == nullptr)
        return;
    in_ = &InternalsOf(*host);
    ok_ = true;
    outermost_ = in_->time.serviceDepth == 0;
    in_->time.serviceDepth = in_->time.serviceDepth + 1;
    // The clock is read inside the service's span, on the host's side of the samples.
    if (outermost_ && in_->time.timing)
        start_ = std::chrono::steady_clock::now();
    // Faults and counts go by the registry's names: a service missing there could not be faulted.
    Count(ServiceId(*in_, service));
}

ServiceCall::~ServiceCall() {
    if (in_ == nullptr)
        return;
    if (outermost_) {
        if (in_->time.timing)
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
        Count(CodedServiceId(service, code));
}

ServiceCall::ServiceCall(const char* service, HostToken token, GSType code) : ServiceCall(service) {
    if (in_ == nullptr)
        return;
    Count(CodedServiceId(service, code));
    CheckToken(service, token);
}

void ServiceCall::Count(int service) {
    GSErrCode code = NoError;
    if (in_->faults.Hit(service, &code) && ok_) {
        ok_ = false;
        answer_ = code;
        in_->journal.Log("fault: " + Faults::NameOf(service) + " answers " + CodeText(code));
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
