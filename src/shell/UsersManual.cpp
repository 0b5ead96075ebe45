/*
 * Finds a PDF in the add-on's own folder and opens it with the shell's open verb. The folder is
 * the add-on file's location without its last name. The enumeration callback renames a second copy
 * of that location to the first PDF it meets.
 */
#include "shell/UsersManual.h"

#include "host/HostCalls.h"
#include "host/OwnLocation.h"
#include "host/ResourceStrings.h"

#include "RebarionStrings.h"
#include "Shell/Shell.h"

namespace {

const GS::UniString PdfExtension("pdf");
constexpr int32_t ManualNotOpenedMessage = Msg::kManualNotOpened;

} // namespace

bool FindManualPdfCallback(const IO::Location&, const IO::Name& name, bool, void* userData) {
    // Answers true to keep enumerating past files of other extensions, and false to stop once the
    // location has taken the PDF's name.
    if (!name.HasExtension(PdfExtension))
        return true;
    // A name that cannot be taken over leaves the search going.
    return static_cast<IO::Location*>(userData)->SetLastLocalName(name) != NoError;
}

void OpenUsersManual() {
    IO::Location folder;
    if (OwnFileLocation(&folder) != NoError) {
        ReportResAlert(130, ManualNotOpenedMessage);
        return;
    }
    const bool haveFolder = folder.DeleteLastLocalName() == NoError;

    IO::Location manual;
    if (OwnFileLocation(&manual) != NoError) {
        ReportResAlert(130, ManualNotOpenedMessage);
        return;
    }
    if (haveFolder && IO::Folder(folder).Enumerate(FindManualPdfCallback, &manual) != NoError) {
        ReportResAlert(130, ManualNotOpenedMessage);
        return;
    }

    IO::Name lastName;
    // Without a PDF, or without a folder to search, manual still names the add-on file, so this
    // check returns without an alert.
    if (manual.GetLastLocalName(&lastName) != NoError || !lastName.HasExtension(PdfExtension))
        return;
    GS::UniString widePath;
    if (manual.ToPath(&widePath) != NoError)
        return;
    const std::string path = widePath.ToCStr(CC_Default);
    // The shell answers a value above 32 when it opened the file.
    if (ShellExecuteA(HostMainWindow(), "open", path.c_str(), nullptr, nullptr, SW_SHOWDEFAULT) <=
        32)
        ReportResAlert(130, ManualNotOpenedMessage);
}
