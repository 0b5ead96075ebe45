/*
 * Checks that a location names a directory and lists its entries to a callback. Enumerate first
 * reads the whole directory into memory and sorts the entries by name. Only then does it call the
 * callback once per entry, so the callback sees a fixed, ordered snapshot. Filesystem errors are
 * mapped through FromErrorCode, and anything it does not recognise becomes ErrIO.
 */
#include "IO/Folder.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <vector>

namespace IO {

namespace {

GSErrCode FromErrorCode(const std::error_code& ec) {
    if (ec == std::errc::no_such_file_or_directory)
        return ErrNotFound;
    if (ec == std::errc::not_a_directory)
        return ErrNotAFolder;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return ErrAccessDenied;
    return ErrIO;
}

struct Entry {
    Name name;
    bool isFolder;
};

} // namespace

GSErrCode Folder::GetStatus() const {
    if (location_.IsEmpty())
        return ErrEmptyLocation;
    std::error_code ec;
    const auto st = std::filesystem::status(location_.ToFsPath(), ec);
    if (ec)
        return FromErrorCode(ec);
    return std::filesystem::is_directory(st) ? NoError : ErrNotAFolder;
}

GSErrCode Folder::Enumerate(EnumCallback callback, void* userData) const {
    if (callback == nullptr)
        return ErrBadParameter;
    // A missing path, an empty location or a non-directory is reported here, before any iteration
    // starts.
    const GSErrCode status = GetStatus();
    if (status != NoError)
        return status;

    std::vector<Entry> entries;
    try {
        std::error_code ec;
        std::filesystem::directory_iterator it(location_.ToFsPath(), ec);
        if (ec)
            return FromErrorCode(ec);
        for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
            std::error_code typeEc;
            // If an entry's type can't be read, is_directory returns false and the entry is
            // reported as a file.
            const bool isFolder = it->is_directory(typeEc);
            entries.push_back(
                {Name(GS::UniString::FromUtf8(it->path().filename().string())), isFolder});
        }
        // An error while stepping to the next entry ends the loop and is returned here, before the
        // callback sees anything.
        if (ec)
            return FromErrorCode(ec);
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });

    for (const Entry& e : entries) {
        // A false return stops the walk early; Enumerate still returns NoError.
        if (!callback(location_, e.name, e.isFolder, userData))
            break;
    }
    return NoError;
}

} // namespace IO
