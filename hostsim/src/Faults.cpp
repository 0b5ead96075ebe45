#include "hostsim/Faults.h"

#include "Text.h"
#include "hostsim/ServiceNames.h"

#include <stdexcept>

namespace hostsim {

void Faults::Inject(const std::string& service, int k, GSErrCode code) {
    const std::string why = CheckServiceName(service);
    if (!why.empty())
        throw std::invalid_argument(why);
    if (k < 1)
        throw std::invalid_argument("fault on " + service + ": the call number " +
                                    std::to_string(k) + " is below 1");
    pending_[service].push_back({calls_[service] + k, code});
}

void Faults::Clear() {
    calls_.clear();
    pending_.clear();
}

bool Faults::Hit(const std::string& service, GSErrCode* code) {
    const int n = ++calls_[service];
    if (pending_.empty())
        return false;
    auto it = pending_.find(service);
    if (it == pending_.end())
        return false;
    for (auto p = it->second.begin(); p != it->second.end(); ++p) {
        if (p->atCall == n) {
            *code = p->code;
            it->second.erase(p);
            return true;
        }
    }
    return false;
}

int Faults::Calls(const std::string& service) const {
    auto it = calls_.find(service);
    return it == calls_.end() ? 0 : it->second;
}

std::vector<std::string> Faults::Unfired() const {
    std::vector<std::string> out;
    for (const auto& [service, list] : pending_)
        for (const auto& p : list)
            out.push_back(service + ": call " + std::to_string(p.atCall) + " answers " +
                          CodeText(p.code) + " (called " + std::to_string(Calls(service)) +
                          " times)");
    return out;
}

} // namespace hostsim
