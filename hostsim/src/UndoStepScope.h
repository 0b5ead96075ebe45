// One open undo step of the host's: the plug-in's undoable command or the
// user's edit. While it lives, model changes belong to it.
#pragma once

#include "Internals.h"

#include <string>

namespace hostsim {

class UndoStepScope {
  public:
    // Journals the step `name` and keeps the model as it is now; `what` names
    // the kind of step in the journal ("undoable command", "user step").
    UndoStepScope(HostInternals& in, const char* what, const std::string& name);
    // Closes the step: kept with its changes, or, after Fail, rolled back to
    // the model it opened on.
    ~UndoStepScope();
    UndoStepScope(const UndoStepScope&) = delete;
    UndoStepScope& operator=(const UndoStepScope&) = delete;

    // The step's work answered `answer`: kept as its answer; a failure rolls
    // the step back when it closes.
    void Answer(GSErrCode answer) { answer_ = answer; }

  private:
    HostInternals& in_;
    const char* what_;
    std::size_t index_ = 0;
    GSErrCode answer_ = NoError;
};

} // namespace hostsim
