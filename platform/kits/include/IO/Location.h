// A file-system location: a path held by value. Names are UTF-16 here and
// UTF-8 in the native path.
#pragma once

#include "GS/UniString.h"
#include "IO/Errors.h"
#include "IO/Name.h"

#include <filesystem>
#include <string>

namespace IO {

class Location {
  public:
    Location() = default;
    // Native path (UTF-8).
    explicit Location(const std::string& path) : path_(path) {}
    explicit Location(const char* path) : path_(path != nullptr ? path : "") {}
    explicit Location(const GS::UniString& path) : path_(path.ToUtf8()) {}
    explicit Location(const std::filesystem::path& path) : path_(path) {}

    bool IsEmpty() const { return path_.empty(); }

    // Removes the last name; ErrNoName when there is none left to remove.
    [[nodiscard]] GSErrCode DeleteLastLocalName();
    // Appends name as a new last name; ErrBadName for an empty name or one
    // holding a separator.
    [[nodiscard]] GSErrCode AppendToLocal(const Name& name);
    // The last name; ErrNoName when the location has none.
    [[nodiscard]] GSErrCode GetLastLocalName(Name* name) const;
    // Replaces the last name; ErrNoName when there is none, ErrBadName as for
    // AppendToLocal.
    [[nodiscard]] GSErrCode SetLastLocalName(const Name& name);

    // The native path (UTF-8).
    std::string ToPath() const { return path_.string(); }
    [[nodiscard]] GSErrCode ToPath(GS::UniString* path) const;
    const std::filesystem::path& ToFsPath() const { return path_; }

    bool operator==(const Location& o) const { return path_ == o.path_; }
    bool operator!=(const Location& o) const { return !(path_ == o.path_); }

  private:
    std::filesystem::path path_;
};

} // namespace IO
