// Undoable commands: a named step that undo can roll back; nested calls run
// inline; a failing procedure's changes are rolled back at once.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "../UndoStepScope.h"
#include "GS/CharCode.h"

namespace hostsim {

namespace {

GSErrCode UndoableCommand(HostToken token, const char16_t* name, UndoableCommandProc proc,
                          void* userData) {
    return Serve<&HostNamedServices::UndoableCommand>(token, [&](HostInternals& in) -> GSErrCode {
        if (proc == nullptr)
            return APIERR_BADPARS;
        if (in.InCommand()) {
            in.journal.Log("nested undoable command \"" +
                           GS::ConvertToUtf8(U16FromBuffer(name, 1024)) + "\" runs inline");
            const PluginCallback plugin(in);
            return proc(userData);
        }
        UndoStepScope step(in, "undoable command", GS::ConvertToUtf8(U16FromBuffer(name, 1024)));
        GSErrCode answer = APIERR_GENERAL;
        try {
            const PluginCallback plugin(in);
            answer = proc(userData);
        } catch (...) {
            answer = APIERR_GENERAL;
        }
        step.Answer(answer);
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
