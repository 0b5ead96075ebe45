// Keeping generated reinforcement in step with its host element.
#pragma once

#include "acapi/HostTypes.h"

// The element changed: recompute its linked reinforcement objects.
void UpdateLinkedReinforcement(const API_Guid& elementGuid);
// The element was deleted: delete its linked reinforcement objects.
void DeleteLinkedReinforcement(const API_Guid& elementGuid);
