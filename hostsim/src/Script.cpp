/*
 * Holds the scripted answers a scenario queues for the host, and turns a simple dialog answer into
 * a played dialog script.
 */
#include "hostsim/Script.h"

namespace hostsim {

// Actions go in a fixed order: every text typed, then every value set (narrowed to int32), then
// one click on answer.item, so the click comes last.
void Script::AnswerDialog(const DialogAnswer& answer) {
    DialogScript script;
    script.resId = answer.resId;
    for (const auto& [item, text] : answer.texts)
        script.actions.push_back({DialogActionKind::Type, 0, item, text, {}, {}});
    for (const auto& [item, value] : answer.values)
        script.actions.push_back(
            {DialogActionKind::Set, 0, item, {}, {static_cast<int32_t>(value)}, {}});
    script.actions.push_back({DialogActionKind::Click, 0, answer.item, {}, {}, {}});
    PlayDialog(std::move(script));
}

void Script::Clear() {
    cancelAt.clear();
    cancelAtCheck.clear();
    points.clear();
    skippedPoints.clear();
    dialogs.clear();
    alerts.clear();
    files.clear();
    settings.clear();
}

// Reports each non-empty queue with its count, as "name: 1 answer never used".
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
