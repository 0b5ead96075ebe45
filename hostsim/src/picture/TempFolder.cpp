/*
 * Makes a uniquely named folder under the system temporary directory on the first Path call and
 * caches it. While making fails, the path stays empty and each call tries again. The destructor
 * deletes the folder recursively and ignores errors.
 */
#include "picture/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace hostsim {

TempFolder::~TempFolder() {
    if (path_.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

const std::string& TempFolder::Path() {
    if (!path_.empty())
        return path_;
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "hostsim-temp-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern goes into a writable, terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (mkdtemp(buf.data()) != nullptr)
        path_ = buf.data();
    return path_;
}

} // namespace hostsim
