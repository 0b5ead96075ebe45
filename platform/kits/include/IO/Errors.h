// Error codes of the file kit (0 = NoError).
#pragma once

#include "acapi/HostTypes.h"

namespace IO {

// No such file or folder.
constexpr GSErrCode ErrNotFound = static_cast<GSErrCode>(0x86000101u);
// Permission refused.
constexpr GSErrCode ErrAccessDenied = static_cast<GSErrCode>(0x86000102u);
// The location is no folder.
constexpr GSErrCode ErrNotAFolder = static_cast<GSErrCode>(0x86000103u);
// The location has no last name.
constexpr GSErrCode ErrNoName = static_cast<GSErrCode>(0x86000104u);
// Empty name or one with a separator.
constexpr GSErrCode ErrBadName = static_cast<GSErrCode>(0x86000105u);
// The file is not open (in that mode).
constexpr GSErrCode ErrNotOpened = static_cast<GSErrCode>(0x86000106u);
// The file is open already.
constexpr GSErrCode ErrAlreadyOpened = static_cast<GSErrCode>(0x86000107u);
// Unknown open mode.
constexpr GSErrCode ErrBadMode = static_cast<GSErrCode>(0x86000108u);
// Any other read/write/enumeration failure.
constexpr GSErrCode ErrIO = static_cast<GSErrCode>(0x86000109u);
// The location names nothing.
constexpr GSErrCode ErrEmptyLocation = static_cast<GSErrCode>(0x8600010au);
// The location is a folder.
constexpr GSErrCode ErrNotAFile = static_cast<GSErrCode>(0x8600010bu);
// Null callback or buffer.
constexpr GSErrCode ErrBadParameter = static_cast<GSErrCode>(0x8600010cu);

} // namespace IO
