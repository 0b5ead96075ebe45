// A binary file. Every operation answers an error code; nothing throws
// except OutOfMemory on construction.
#pragma once

#include "IO/Location.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace IO {

class File {
  public:
    // What the constructor does when the file does not exist.
    enum OnNotFound : int32_t {
        Fail = 0,   // GetStatus answers ErrNotFound
        Create = 1, // an empty file is created
    };
    // Open modes.
    enum OpenMode : int32_t {
        ReadMode = 1,       // read from the start
        WriteEmptyMode = 2, // create or truncate, then write
    };

    File(const Location& location, int32_t onNotFound = Fail);
    ~File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Outcome of the construction (or NoError).
    [[nodiscard]] GSErrCode GetStatus() const { return status_; }
    const Location& GetLocation() const { return location_; }

    // mode is an OpenMode; accessDeniedTreatment is accepted and not used
    // (a refused open answers ErrAccessDenied).
    [[nodiscard]] GSErrCode Open(int32_t mode, int32_t accessDeniedTreatment = 0);
    bool IsOpen() const { return file_ != nullptr; }

    // Writes size bytes; *written (optional) gets the count written.
    [[nodiscard]] GSErrCode WriteBin(const char* data, uint32_t size, uint32_t* written = nullptr);
    // Reads up to size bytes; *read (optional) gets the count read. Reading
    // fewer bytes because the file ends is not an error.
    [[nodiscard]] GSErrCode ReadBin(char* data, uint32_t size, uint32_t* read = nullptr);
    // Flushes and closes; ErrNotOpened when not open, ErrIO when the flush fails.
    [[nodiscard]] GSErrCode Close();

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    Location location_;
    GSErrCode status_ = NoError;
    int32_t mode_ = 0;
    std::unique_ptr<std::FILE, Closer> file_;
};

} // namespace IO
