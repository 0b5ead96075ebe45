#include "DG/DG.h"

#include "KitsHost.h"

void DGResetDialogRectangles() {
    const HostNamedServices* host = KitsHost();
    if (host != nullptr && host->DGResetDialogRectangles != nullptr)
        host->DGResetDialogRectangles();
}

namespace DG {

GSErrCode ModelessBase::Show(int32_t showFlags) {
    const HostNamedServices* host = KitsHost();
    if (host == nullptr || host->DGShowModeless == nullptr)
        return APIERR_MISSINGCODE;
    return host->DGShowModeless(refId_, showFlags);
}

} // namespace DG
