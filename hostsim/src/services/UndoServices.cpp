// Undoable commands: a named step that undo can roll back; nested calls run
// inline; a failing procedure's changes are rolled back at once.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "GS/CharCode.h"

namespace hostsim {

namespace {

GSErrCode UndoableCommand(HostToken token, const char16_t* name, UndoableCommandProc proc,
                          void* userData) {
    return Serve("UndoableCommand", token, [&](HostInternals& in) -> GSErrCode {
        if (proc == nullptr)
            return APIERR_BADPARS;
        if (in.InCommand()) {
            in.journal.Log("nested undoable command \"" +
                           GS::ConvertToUtf8(U16FromBuffer(name, 1024)) + "\" runs inline");
            const PluginCallback plugin(in);
            return proc(userData);
        }
        UndoStep step;
        step.name = GS::ConvertToUtf8(U16FromBuffer(name, 1024));
        in.journal.undoSteps.push_back(step);
        const std::size_t index = in.journal.undoSteps.size() - 1;
        in.undoSnapshots.push_back(in.project.model());
        in.undoStepOf.push_back(index);
        in.journal.Log("undoable command \"" + step.name + "\" begins");
        ++in.commandDepth;
        GSErrCode answer = APIERR_GENERAL;
        try {
            const PluginCallback plugin(in);
            answer = proc(userData);
        } catch (...) {
            answer = APIERR_GENERAL;
        }
        --in.commandDepth;
        UndoStep& done = in.journal.undoSteps[index];
        done.answer = answer;
        if (answer != NoError) {
            in.project.RestoreModel(std::move(in.undoSnapshots.back()));
            in.undoSnapshots.pop_back();
            in.undoStepOf.pop_back();
            done.rolledBack = true;
            in.journal.Log("undoable command \"" + done.name + "\" failed (" + CodeText(answer) +
                           "): rolled back");
        } else {
            in.journal.Log("undoable command \"" + done.name + "\" ends with " +
                           std::to_string(done.changes.size()) + " changes");
        }
        return answer;
    });
}

} // namespace

ServiceRows UndoServices() {
    return {
        Row<&HostNamedServices::UndoableCommand, &UndoableCommand>("UndoableCommand"),
    };
}

} // namespace hostsim
