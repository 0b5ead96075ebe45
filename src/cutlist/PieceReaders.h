// Reading one placed reinforcement object into a property record, after
// letting the host re-evaluate it.
#pragma once

#include "acapi/HostTypes.h"
#include "cutlist/ComplexIronProperties.h"
#include "cutlist/IdText.h"
#include "cutlist/IronProperties.h"

namespace Cutlist {

// kind: 0 the cutting list, 1 crowning, 2 beam, 3 column. The memo is the
// collected one; it is fetched anew when kind is above 0. False: the read
// stopped, reported: the host could not re-evaluate or read the object (its
// parameters, script or 3D box), or a bar is not placed by hand in a
// complex-element command.
bool ReadIronProperties(const HostElementRecord& element, HostElementMemo& memo, bool isBar,
                        bool isStirrup, bool isConcrete, int32_t kind, char (&idText)[IdTextSize],
                        IronProperties& record);

// The memo is always fetched anew. False: the host could not re-evaluate or
// read the object (reported).
bool ReadComplexIronProperties(const HostElementRecord& element, HostElementMemo& memo,
                               char (&idText)[IdTextSize], ComplexIronProperties& record);

} // namespace Cutlist
