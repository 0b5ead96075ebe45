// The dialog kit calls that reach the host through the bound service table
// (see KitsHost.h). Without a bound table or slot they do nothing.
#pragma once

#include "acapi/HostTypes.h"

#include <cstdint>

// Lets the host forget the saved places of the plug-in's dialogs.
void DGResetDialogRectangles();

namespace DG {

// A modeless window that the host registered under refId.
class ModelessBase {
  public:
    explicit ModelessBase(int32_t refId) : refId_(refId) {}
    virtual ~ModelessBase() = default;

    int32_t GetRefId() const { return refId_; }

    // Asks the host to show the window; APIERR_MISSINGCODE when the host
    // offers no such call.
    GSErrCode Show(int32_t showFlags);

  private:
    int32_t refId_;
};

} // namespace DG
