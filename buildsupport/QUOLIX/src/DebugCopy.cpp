/*
 * Writes a debug copy of a request into the folder named by the environment variable, or does
 * nothing. The text goes to a fresh temporary file next to the target, is flushed to disk, and
 * only then is renamed over the target; on any failure the temporary file is removed and the
 * target is left as it was.
 */
#include "DebugCopy.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace quolix {

namespace {

bool WriteAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop resumes where it stopped; a negative
        // return gives up.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0)
            return false;
        done += static_cast<size_t>(n);
    }
    // fsync before the rename, so the renamed file already holds the whole text on disk.
    return ::fsync(fd) == 0;
}

} // namespace

void WriteDebugCopy(const char* fileName, std::string_view text) {
    const char* folder = std::getenv(kDebugDirVariable);
    if (!folder || !*folder)
        return;
    const std::string target = std::string(folder) + "/" + fileName;
    std::string pattern = target + ".XXXXXX";
    // mkstemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy
    // of the pattern.
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return;
    const bool written = WriteAll(fd, text);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temp.data(), target.c_str()) != 0)
        std::remove(temp.data());
}

} // namespace quolix
