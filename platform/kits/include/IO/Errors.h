// Error codes of the file kit (0 = NoError).
#pragma once

#include "acapi/HostTypes.h"

namespace IO {

constexpr GSErrCode ErrNotFound = static_cast<GSErrCode>(0x86000101u);     // no such file or folder
constexpr GSErrCode ErrAccessDenied = static_cast<GSErrCode>(0x86000102u); // permission refused
constexpr GSErrCode ErrNotAFolder =
    static_cast<GSErrCode>(0x86000103u); // the location is no folder
constexpr GSErrCode ErrNoName =
    static_cast<GSErrCode>(0x86000104u); // the location has no last name
constexpr GSErrCode ErrBadName =
    static_cast<GSErrCode>(0x86000105u); // empty name or one with a separator
constexpr GSErrCode ErrNotOpened =
    static_cast<GSErrCode>(0x86000106u); // the file is not open (in that mode)
constexpr GSErrCode ErrAlreadyOpened =
    static_cast<GSErrCode>(0x86000107u);                              // the file is open already
constexpr GSErrCode ErrBadMode = static_cast<GSErrCode>(0x86000108u); // unknown open mode
constexpr GSErrCode ErrIO =
    static_cast<GSErrCode>(0x86000109u); // any other read/write/enumeration failure
constexpr GSErrCode ErrEmptyLocation =
    static_cast<GSErrCode>(0x8600010au);                               // the location names nothing
constexpr GSErrCode ErrNotAFile = static_cast<GSErrCode>(0x8600010bu); // the location is a folder
constexpr GSErrCode ErrBadParameter =
    static_cast<GSErrCode>(0x8600010cu); // null callback or buffer

} // namespace IO
