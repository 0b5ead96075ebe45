#include "hostsim/Faults.h"

namespace hostsim {

void Faults::Inject(const std::string& service, int k, GSErrCode code) {
    if (k < 1)
        return;
    pending_[service].push_back({calls_[service] + k, code});
}

void Faults::Clear() {
    calls_.clear();
    pending_.clear();
}

bool Faults::Hit(const std::string& service, GSErrCode* code) {
    const int n = ++calls_[service];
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

} // namespace hostsim
