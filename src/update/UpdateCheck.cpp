/*
 * Turns a check's outcome into alert text, and runs one check per call, reporting every result as
 * an alert.
 */
#include "update/UpdateCheck.h"

#include "AddOnVersion.h"
#include "host/ResourceStrings.h"

std::string UpdateCheckMessage(UpdateOutcome outcome) {
    switch (outcome) {
    case UpdateOutcome::Newer:
        return std::string("Newer version available. Please visit ") + MakerWebAddress;
    case UpdateOutcome::UpToDate:
        return GetResString(32600, 21);
    case UpdateOutcome::Failed:
        // Failed, like any other value, falls through to resource text 22.
        break;
    }
    return GetResString(32600, 22);
}

void CheckForUpdate() {
    UpdateChecker& checker = GetUpdateChecker();
    checker.Configure(ReadUpdateSettings(), AddOnVersionMajor, AddOnVersionMinor,
                      AddOnVersionPatch);
    UpdateResult result;
    checker.Check(result);
    ReportAlert(UpdateCheckMessage(result.outcome).c_str());
}
