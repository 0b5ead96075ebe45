#include "complex/CurrentWindow.h"

#include "host/HostCalls.h"

namespace Complex {

CurrentWindowKeeper::CurrentWindowKeeper() {
    noted_ = ACAPI_Database(FourCC("GDAT"), &before_) == NoError;
}

CurrentWindowKeeper::~CurrentWindowKeeper() {
    Restore();
}

GSErrCode CurrentWindowKeeper::Restore() {
    if (!switched_)
        return NoError;
    switched_ = false;
    return ACAPI_Automate(FourCC("CHWD"), &before_);
}

GSErrCode CurrentWindowKeeper::SwitchTo(const API_DatabaseInfo& database) {
    if (!noted_)
        return APIERR_GENERAL;
    // Marked before the call: a switch the host half made is still undone.
    switched_ = true;
    return ACAPI_Automate(FourCC("CHWD"), const_cast<API_DatabaseInfo*>(&database));
}

} // namespace Complex
