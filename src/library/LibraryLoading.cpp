/*
 * Locates the library file in the add-on's own folder and reads the host's list of loaded
 * libraries. Unless an entry already names that file, it passes the host the file's path.
 * LoadLibraryCommand runs this and shows an alert on any failure.
 */
#include "library/LibraryLoading.h"

#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/OwnLocation.h"
#include "host/ResourceStrings.h"

#include "IO/Location.h"
#include "RebarionStrings.h"

#include <string>

GSErrCode LoadReinforcementLibrary() {
    IO::Location libraryFile;
    GSErrCode err = OwnFileLocation(&libraryFile);
    if (err != NoError)
        return err;
    // Drops the add-on's own file name so the library name is appended in the same folder.
    err = libraryFile.DeleteLastLocalName();
    if (err == NoError)
        err = libraryFile.AppendToLocal(IO::Name(GetResString(131, Ui::kLibraryFileName)));
    if (err != NoError)
        return err;

    HostHandle libraries;
    err = HostEnvironment(FourCC("GLIB"), libraries.Out());
    if (err != NoError)
        return err;

    const int64_t count = libraries.Count<API_LibraryInfo>();
    if (count < 0)
        return APIERR_GENERAL;
    for (int64_t i = 0; i < count; ++i) {
        API_LibraryInfo info = libraries.At<API_LibraryInfo>(i);
        // Terminates the fixed buffer so that a record filling it cannot be read past its end.
        info.location[sizeof(info.location) - 1] = '\0';
        if (IO::Location(info.location) == libraryFile)
            return NoError;
    }

    const std::string path = libraryFile.ToPath();
    return HostEnvironment(FourCC("ALIB"), const_cast<char*>(path.c_str()));
}

void LoadLibraryCommand() {
    if (LoadReinforcementLibrary() != NoError)
        ReportResAlert(130, Msg::kLibraryNotLoaded);
}
