/*
 * Binds each decomposer to a C callback that the host calls once per part, with the object itself
 * as the context.
 */
#include "generation/ElementDecomposer.h"

#include "host/CallbackGuard.h"

namespace {

GSErrCode ProcessPart(void* context, const API_Guid* element, const API_ElemPartId* partId,
                      const HostElementRecord* part, const HostElementMemo* partMemo) {
    // A null argument is refused before the context is cast.
    if (context == nullptr || element == nullptr || partId == nullptr || part == nullptr ||
        partMemo == nullptr)
        return APIERR_BADPARS;
    RoofPartLink link;
    // The host's three part-ID words are copied into the plug-in's link.
    for (int i = 0; i < 3; ++i)
        link.partId[i] = partId->words[i];
    // The virtual call runs inside GuardedCall, which is given APIERR_GENERAL as its fallback
    // answer.
    return GuardedCall(
        [&] {
            return static_cast<ElementDecomposer*>(context)->ProcessPartElement(*element, link,
                                                                                *part, *partMemo);
        },
        APIERR_GENERAL);
}

} // namespace

ElementDecomposer::ElementDecomposer() : interface_{this, &ProcessPart} {}
