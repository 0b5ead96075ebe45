/*
 * Wraps one file path in an object that checks on construction whether a regular file exists
 * there, can create an empty one, and records the outcome in status_. Open attaches a C stdio
 * stream in either read mode or truncating write mode. WriteBin and ReadBin work only on a stream
 * opened in the matching mode, and Close detaches it. C library failures become the kit's error
 * codes through errno.
 */
#include "IO/File.h"

#include <cerrno>
#include <system_error>

namespace IO {

namespace {

// Maps an errno value onto the kit's codes; anything not listed, including 0, becomes ErrIO.
GSErrCode FromErrno(int err) {
    switch (err) {
    case ENOENT:
        return ErrNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrAccessDenied;
    case EISDIR:
        return ErrNotAFile;
    case ENOTDIR:
        return ErrNotAFolder;
    default:
        return ErrIO;
    }
}

} // namespace

File::File(const Location& location, int32_t onNotFound) : location_(location) {
    if (location_.IsEmpty()) {
        status_ = ErrEmptyLocation;
        return;
    }
    std::error_code ec;
    // The error_code overload does not throw; on failure st holds no existing type, so the steps
    // below treat the path as not found.
    const auto st = std::filesystem::status(location_.ToFsPath(), ec);
    if (std::filesystem::is_directory(st)) {
        status_ = ErrNotAFile;
        return;
    }
    if (std::filesystem::exists(st))
        return;
    if (onNotFound != Create) {
        status_ = ErrNotFound;
        return;
    }
    // "ab" creates the file without touching one that appeared meanwhile.
    errno = 0;
    std::FILE* f = std::fopen(location_.ToPath().c_str(), "ab");
    if (f == nullptr) {
        status_ = FromErrno(errno);
        return;
    }
    std::fclose(f);
}

// The mode must be ReadMode or WriteEmptyMode; a second Open on an open file fails without
// touching the stream.
GSErrCode File::Open(int32_t mode, int32_t) {
    if (file_ != nullptr)
        return ErrAlreadyOpened;
    if (mode != ReadMode && mode != WriteEmptyMode)
        return ErrBadMode;
    if (location_.IsEmpty())
        return ErrEmptyLocation;
    errno = 0;
    // "wb" empties an existing file, which is what WriteEmptyMode asks for.
    std::FILE* f = std::fopen(location_.ToPath().c_str(), mode == ReadMode ? "rb" : "wb");
    if (f == nullptr)
        return FromErrno(errno);
    file_.reset(f);
    mode_ = mode;
    return NoError;
}

GSErrCode File::WriteBin(const char* data, uint32_t size, uint32_t* written) {
    // The count is cleared first so every early return reports zero bytes.
    if (written != nullptr)
        *written = 0;
    if (file_ == nullptr || mode_ != WriteEmptyMode)
        return ErrNotOpened;
    // A zero-size write succeeds even with a null data pointer.
    if (size == 0)
        return NoError;
    if (data == nullptr)
        return ErrBadParameter;
    const std::size_t n = std::fwrite(data, 1, size, file_.get());
    if (written != nullptr)
        *written = static_cast<uint32_t>(n);
    // A short write reports the bytes that did get out together with ErrIO.
    return n == size ? NoError : ErrIO;
}

GSErrCode File::ReadBin(char* data, uint32_t size, uint32_t* read) {
    if (read != nullptr)
        *read = 0;
    if (file_ == nullptr || mode_ != ReadMode)
        return ErrNotOpened;
    if (size == 0)
        return NoError;
    if (data == nullptr)
        return ErrBadParameter;
    const std::size_t n = std::fread(data, 1, size, file_.get());
    if (read != nullptr)
        *read = static_cast<uint32_t>(n);
    // Reading past end of file is not an error: asking for 100 bytes with 40 left gives *read = 40
    // and NoError; only a stream error gives ErrIO.
    if (n < size && std::ferror(file_.get()) != 0)
        return ErrIO;
    return NoError;
}

GSErrCode File::Close() {
    if (file_ == nullptr)
        return ErrNotOpened;
    // Releasing before fclose leaves the object closed even when fclose fails, and clearing mode_
    // makes later reads and writes return ErrNotOpened.
    std::FILE* f = file_.release();
    mode_ = 0;
    return std::fclose(f) == 0 ? NoError : ErrIO;
}

} // namespace IO
