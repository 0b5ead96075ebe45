#include "hostsim/Script.h"

namespace hostsim {

void Script::Clear() {
    cancelAt.clear();
    points.clear();
    dialogs.clear();
    alerts.clear();
    files.clear();
}

std::vector<std::string> Script::Unused() const {
    std::vector<std::string> out;
    ForEachQueue([&](const char* name, const auto& queue) {
        if (!queue.empty())
            out.push_back(std::string(name) + ": " + std::to_string(queue.size()) +
                          (queue.size() == 1 ? " answer" : " answers") + " never used");
    });
    return out;
}

} // namespace hostsim
