// Where the add-on's own file lies.
#pragma once

#include "acapi/HostTypes.h"

#include "IO/Location.h"

GSErrCode OwnFileLocation(IO::Location* location);
