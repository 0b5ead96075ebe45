// Queued answers for the user's part of a run: cancelling the process window,
// picking points, answering dialogs, alerts and file dialogs.
#pragma once

#include "acapi/HostTypes.h"
#include "hostsim/DialogScript.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace hostsim {

struct PointAnswer {
    std::vector<API_Coord3D> cursor; // the feedback is called at each, in order
    API_Coord3D point{};
    bool cancel = false;
    // Answers only while this element is highlighted (null: any point input).
    API_Guid forElement = APINULLGuid;
    std::string forLabel;
};

// A dialog answered in one go: texts typed, values set, then a click.
struct DialogAnswer {
    int32_t resId = 0;                    // the dialog resource expected
    int32_t item = 1;                     // the item clicked (1 OK, 2 Cancel)
    std::map<int32_t, std::string> texts; // item -> text typed in (UTF-8)
    std::map<int32_t, double> values;     // item -> value set
};

// The tool settings dialog ('SETD'): cancelled, or confirmed with the object
// tool set to a library part and its defaults changed by overrides.
struct SettingsAnswer {
    bool cancel = false;
    std::string part; // library part name
    std::vector<std::pair<std::string, double>> overrides;
    int line = 0;
};

struct FileAnswer {
    std::string path;
    bool cancel = false;
    int line = 0;
};

class Script {
  public:
    // The k-th cancel check ('CANC', 1-based) of the next process window
    // answers "cancelled".
    void CancelProcessAt(int k) { cancelAt.push_back(k); }
    // The k-th cancel check from now (1-based), counted over every process
    // window, answers "cancelled", and so do the later checks of its window.
    void CancelCheckAt(int k) { cancelAtCheck.push_back(k); }
    void AnswerPoint(API_Coord3D point, std::vector<API_Coord3D> cursor = {}) {
        points.push_back({std::move(cursor), point, false, APINULLGuid, {}});
    }
    // The answer is for the element's point input only: a point input while
    // another element is highlighted skips it (and it stays unused).
    void AnswerPointFor(API_Coord3D point, std::vector<API_Coord3D> cursor, API_Guid element,
                        std::string label) {
        points.push_back({std::move(cursor), point, false, element, std::move(label)});
    }
    void CancelPoint() { points.push_back({{}, {}, true, APINULLGuid, {}}); }
    // The next modal dialog plays the script.
    void PlayDialog(DialogScript script) { dialogs.push_back(std::move(script)); }
    void AnswerDialog(const DialogAnswer& answer);
    void AnswerAlert(int32_t button, int line = 0) { alerts.push_back({button, line}); }
    void AnswerFile(const std::string& path, int line = 0) { files.push_back({path, false, line}); }
    void CancelFile(int line = 0) { files.push_back({"", true, line}); }
    void AnswerSettings(const SettingsAnswer& answer) { settings.push_back(answer); }
    void Clear();
    // One line per queued answer no one asked for ("point: 2 answers left").
    std::vector<std::string> Unused() const;

    std::deque<int> cancelAt;
    std::deque<int> cancelAtCheck;         // checks still to come before the cancel
    std::deque<PointAnswer> points;        // empty queue: point input is cancelled
    std::deque<PointAnswer> skippedPoints; // answers for an element never asked about
    std::deque<DialogScript> dialogs;
    std::deque<AlertAnswer> alerts;
    std::deque<FileAnswer> files;
    std::deque<SettingsAnswer> settings;

    // Calls f(name, queue) for every queue of answers; a new queue is one line here.
    template <class F> void ForEachQueue(F&& f) const {
        f("cancel-process", cancelAt);
        f("cancel-check", cancelAtCheck);
        f("point", points);
        f("point for an element not asked about", skippedPoints);
        f("dialog", dialogs);
        f("alert", alerts);
        f("file", files);
        f("settings", settings);
    }
};

} // namespace hostsim
