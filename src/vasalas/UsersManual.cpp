/*
 * Opens a PDF found in the add-on's own folder with the shell's default handler; when no PDF is
 * found, nothing is opened.
 */
#include "vasalas/UsersManual.h"

#include "host/HostServices.h"
#include "host/OwnLocation.h"

#include "Shell/Shell.h"

namespace {

const GS::UniString PdfExtension("pdf");

} // namespace

// On a name with the pdf extension, it puts that name in place of the last name of the location
// passed as userData and returns false; it returns true for every other name.
bool FindManualPdfCallback(const IO::Location&, const IO::Name& name, bool, void* userData) {
    if (!name.HasExtension(PdfExtension))
        return true;
    static_cast<IO::Location*>(userData)->SetLastLocalName(name);
    return false;
}

void OpenUsersManual() {
    IO::Location folder;
    if (OwnFileLocation(&folder) != NoError)
        return;
    const bool haveFolder = folder.DeleteLastLocalName() == NoError;

    IO::Location manual;
    if (OwnFileLocation(&manual) != NoError)
        return;
    if (haveFolder)
        IO::Folder(folder).Enumerate(FindManualPdfCallback, &manual);

    // The location still names the add-on's own file unless the enumeration put a PDF name in its
    // place, so this extension check tells whether a manual was found.
    IO::Name lastName;
    if (manual.GetLastLocalName(&lastName) != NoError || !lastName.HasExtension(PdfExtension))
        return;
    GS::UniString widePath;
    if (manual.ToPath(&widePath) != NoError)
        return;
    const std::string path = widePath.ToCStr(CC_Default);
    ShellExecuteA(HostMainWindow(), "open", path.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
}
