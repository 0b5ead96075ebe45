// One component of a location (a file or folder name), UTF-16.
#pragma once

#include "GS/UniString.h"

namespace IO {

class Name {
  public:
    Name() = default;
    // 8-bit (Windows-1252) name.
    Name(const char* name) : name_(name) {}
    Name(const GS::UniString& name) : name_(name) {}

    const GS::UniString& ToString() const { return name_; }
    bool IsEmpty() const { return name_.IsEmpty(); }

    // The text after the last '.', without the dot; empty when there is no
    // dot or the only dot starts the name.
    GS::UniString GetExtension() const;
    // True when GetExtension() equals ext exactly (case-sensitive).
    bool HasExtension(const GS::UniString& ext) const { return GetExtension() == ext; }

    bool operator==(const Name& o) const { return name_ == o.name_; }
    bool operator!=(const Name& o) const { return name_ != o.name_; }
    bool operator<(const Name& o) const { return name_ < o.name_; }

  private:
    GS::UniString name_;
};

} // namespace IO
