/*
 * Schedules error answers for numbered calls of named services and counts every call, so that Hit
 * returns the scheduled code on the matching call. Names map to small ids through one process-wide
 * registry that Clear never empties. Call counts are kept per id in this object, and pending
 * faults are kept by name. Hit therefore turns the id back into a name only when some fault is
 * pending.
 */
#include "hostsim/Faults.h"

#include "Text.h"
#include "hostsim/ServiceNames.h"

#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace hostsim {

void Faults::Inject(const std::string& service, int k, GSErrCode code) {
    const std::string why = CheckServiceName(service);
    if (!why.empty())
        throw std::invalid_argument(why);
    if (k < 1)
        throw std::invalid_argument("fault on " + service + ": the call number " +
                                    std::to_string(k) + " is below 1");
    // The call number counts from the calls made so far: with 3 calls already counted and k = 2,
    // the fault answers the fifth call.
    pending_[service].push_back({Calls(service) + k, code});
}

namespace {

struct NameIds {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names; // by number; a deque keeps them in place
};

NameIds& Registry() {
    static NameIds registry;
    return registry;
}

} // namespace

int Faults::IdOf(const std::string& service) {
    NameIds& r = Registry();
    // An unknown name gets the next id, equal to the number of names so far; a known name keeps
    // its first id.
    const auto [it, added] = r.ids.emplace(service, static_cast<int>(r.names.size()));
    if (added)
        r.names.push_back(service);
    return it->second;
}

const std::string& Faults::NameOf(int service) {
    return Registry().names.at(static_cast<std::size_t>(service));
}

void Faults::Clear() {
    calls_.clear();
    pending_.clear();
}

bool Faults::Hit(int service, GSErrCode* code) {
    const auto slot = static_cast<std::size_t>(service);
    // Ids can outgrow this object's counts, which grow with zeros on a service's first call.
    if (slot >= calls_.size())
        calls_.resize(slot + 1, 0);
    const int n = ++calls_[slot];
    if (pending_.empty())
        return false;
    auto it = pending_.find(NameOf(service));
    if (it == pending_.end())
        return false;
    for (auto p = it->second.begin(); p != it->second.end(); ++p) {
        if (p->atCall == n) {
            *code = p->code;
            // A fault fires once and is removed, so later calls with the same number are not
            // answered again.
            it->second.erase(p);
            return true;
        }
    }
    return false;
}

int Faults::Calls(const std::string& service) const {
    const NameIds& r = Registry();
    auto it = r.ids.find(service);
    // A name never registered, or a service not yet called through this object, counts as zero
    // calls.
    if (it == r.ids.end() || static_cast<std::size_t>(it->second) >= calls_.size())
        return 0;
    return calls_[static_cast<std::size_t>(it->second)];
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
