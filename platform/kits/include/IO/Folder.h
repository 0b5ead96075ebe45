// A folder of the file system and the enumeration of its entries.
#pragma once

#include "IO/Location.h"

namespace IO {

class Folder {
  public:
    // Answers true to go on, false to stop the enumeration.
    using EnumCallback = bool (*)(const Location& folder, const Name& name, bool isFolder,
                                  void* userData);

    explicit Folder(const Location& location) : location_(location) {}

    // NoError when the location is an existing folder.
    [[nodiscard]] GSErrCode GetStatus() const;
    const Location& GetLocation() const { return location_; }

    // Calls callback for each entry ("." and ".." excluded) in ascending
    // order of the names' UTF-16 code units, until it answers false. The
    // folder is read completely before the first call. Answers NoError,
    // ErrEmptyLocation, ErrNotFound, ErrNotAFolder, ErrAccessDenied, ErrIO,
    // ErrBadParameter (null callback) or APIERR_MEMFULL; the kit itself
    // throws nothing (the callback's exceptions pass through).
    [[nodiscard]] GSErrCode Enumerate(EnumCallback callback, void* userData) const;

  private:
    Location location_;
};

} // namespace IO
