/*
 * Opens an undo step by journalling it, snapshotting the model and raising the command depth.
 * Closing it keeps the step with its changes when the answer set through Answer is NoError, and
 * otherwise restores the snapshot and drops it.
 */
#include "UndoStepScope.h"

#include "Text.h"

#include <utility>

namespace hostsim {

UndoStepScope::UndoStepScope(HostInternals& in, const char* what, const std::string& name)
    : in_(in), what_(what) {
    UndoStep step;
    step.name = name;
    in_.journal.undoSteps.push_back(step);
    // An index, not a reference, because later push_backs on undoSteps while the step is open can
    // move its elements.
    index_ = in_.journal.undoSteps.size() - 1;
    in_.undo.snapshots.push_back(in_.project.model());
    in_.undo.stepOf.push_back(index_);
    in_.journal.Log(std::string(what_) + " \"" + name + "\" begins");
    ++in_.undo.commandDepth;
}

UndoStepScope::~UndoStepScope() {
    --in_.undo.commandDepth;
    UndoStep& done = in_.journal.undoSteps[index_];
    done.answer = answer_;
    if (answer_ != NoError) {
        // Restores the last snapshot, which is this scope's only if nested scopes have closed
        // first; a kept step leaves its snapshot and stepOf entry in place.
        in_.project.RestoreModel(std::move(in_.undo.snapshots.back()));
        in_.undo.snapshots.pop_back();
        in_.undo.stepOf.pop_back();
        done.rolledBack = true;
        in_.journal.Log(std::string(what_) + " \"" + done.name + "\" failed (" + CodeText(answer_) +
                        "): rolled back");
    } else {
        in_.journal.Log(std::string(what_) + " \"" + done.name + "\" ends with " +
                        std::to_string(done.changes.size()) + " changes");
    }
}

} // namespace hostsim
