// Rubber-line outlines drawn while the user picks the place of a new object.
#pragma once

#include "acapi/HostTypes.h"

GSErrCode BeamPlacementFeedback(const API_RubberLineFeedback* info);
GSErrCode ColumnPlacementFeedback(const API_RubberLineFeedback* info);
GSErrCode CrowningPlacementFeedback(const API_RubberLineFeedback* info);
GSErrCode ListPlacementFeedback(const API_RubberLineFeedback* info);
