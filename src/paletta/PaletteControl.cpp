#include "paletta/PaletteControl.h"

#include "host/CallbackGuard.h"
#include "vasalas/PaletteIdentity.h"

GSErrCode PaletteControlCallback(int32_t refId, int32_t message, int64_t param) {
    return GuardedCall(
        [&] {
            (void)message;
            (void)param;
            if (refId != PaletteRefId)
                return NoError;
            return NoError;
        },
        NoError);
}

GSErrCode SelectionChangeHandler(const API_Neig* selection) {
    return GuardedCall(
        [&] {
            (void)selection;
            return NoError;
        },
        NoError);
}
