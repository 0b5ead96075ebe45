/*
 * Reads the add-on's own path from the host into a fixed buffer and turns it into a location.
 */
#include "host/OwnLocation.h"

#include "host/HostCalls.h"

#include <vector>

GSErrCode OwnFileLocation(IO::Location* location) {
    std::vector<char> path(4096, '\0');
    const GSErrCode err = HostOwnLocation(path.data(), static_cast<int32_t>(path.size()));
    if (err != NoError)
        return err;
    // Ends a path that fills all 4096 bytes so it is still terminated.
    path.back() = '\0';
    *location = IO::Location(path.data());
    return NoError;
}
