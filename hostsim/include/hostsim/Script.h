// Queued answers for the user's part of a run: cancelling the process window,
// picking points, answering dialogs, alerts and file dialogs.
#pragma once

#include "acapi/HostTypes.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace hostsim {

struct PointAnswer {
    std::vector<API_Coord3D> cursor; // the feedback is called at each, in order
    API_Coord3D point{};
    bool cancel = false;
};

struct DialogAnswer {
    int32_t item = 1;                     // the item that closes it (1 OK, 2 Cancel)
    std::map<int32_t, std::string> texts; // item -> text typed in (UTF-8)
    std::map<int32_t, double> values;     // item -> value set
};

struct FileAnswer {
    std::string path;
    bool cancel = false;
};

class Script {
  public:
    // The k-th cancel check ('CANC', 1-based) of the next process window
    // answers "cancelled".
    void CancelProcessAt(int k) { cancelAt.push_back(k); }
    void AnswerPoint(API_Coord3D point, std::vector<API_Coord3D> cursor = {}) {
        points.push_back({std::move(cursor), point, false});
    }
    void CancelPoint() { points.push_back({{}, {}, true}); }
    void AnswerDialog(DialogAnswer answer) { dialogs.push_back(std::move(answer)); }
    void AnswerAlert(int32_t button) { alerts.push_back(button); }
    void AnswerFile(const std::string& path) { files.push_back({path, false}); }
    void CancelFile() { files.push_back({"", true}); }
    void Clear();
    // One line per queued answer no one asked for ("point: 2 answers left").
    std::vector<std::string> Unused() const;

    std::deque<int> cancelAt;
    std::deque<PointAnswer> points; // empty queue: point input is cancelled
    std::deque<DialogAnswer> dialogs;
    std::deque<int32_t> alerts;
    std::deque<FileAnswer> files;

    // Calls f(name, queue) for every queue of answers; a new queue is one line here.
    template <class F> void ForEachQueue(F&& f) const {
        f("cancel-process", cancelAt);
        f("point", points);
        f("dialog", dialogs);
        f("alert", alerts);
        f("file", files);
    }
};

} // namespace hostsim
