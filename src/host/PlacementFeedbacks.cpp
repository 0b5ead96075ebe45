/*
 * Draws rubber-line shapes at the cursor while the user places a new beam, crowning, column or
 * list. Each shape is built from rectangle outlines and inner lines, drawn one segment at a time
 * through the host's 'DRLI' call. Each feedback runs inside GuardedCall, with APIERR_GENERAL as
 * the fallback code. Only the last segment's code is returned.
 */
#include "host/PlacementFeedbacks.h"

#include "host/CallbackGuard.h"
#include "host/HostCalls.h"

namespace {

GSErrCode DrawLine(double x1, double y1, double x2, double y2, double z) {
    API_RubberLineInfo line{};
    line.c1 = {x1, y1, z};
    line.c2 = {x2, y2, z};
    line.drawFlags = 1;
    return HostInterface(FourCC("DRLI"), &line);
}

// The closed outline (x1, y1) -> (x1, y2) -> (x2, y2) -> (x2, y1) -> (x1, y1).
GSErrCode DrawOutline(double x1, double y1, double x2, double y2, double z) {
    DrawLine(x1, y1, x1, y2, z);
    DrawLine(x1, y2, x2, y2, z);
    DrawLine(x2, y2, x2, y1, z);
    return DrawLine(x2, y1, x1, y1, z);
}

} // namespace

// A 2 by 0.5 rectangle whose lower-left corner is at the cursor.
GSErrCode BeamPlacementFeedback(const API_RubberLineFeedback* info) {
    return GuardedCall(
        [&] {
            const API_Coord3D& c = info->pos;
            return DrawOutline(c.x, c.y, c.x + 2.0, c.y + 0.5, c.z);
        },
        APIERR_GENERAL);
}

GSErrCode CrowningPlacementFeedback(const API_RubberLineFeedback* info) {
    return GuardedCall(
        [&] {
            const API_Coord3D& c = info->pos;
            GSErrCode err = DrawOutline(c.x, c.y, c.x + 2.0, c.y + 0.5, c.z);
            double x = c.x;
            for (int i = 0; i < 9; ++i) {
                x += 0.2;
                err = DrawLine(x, c.y + 0.5, x, c.y, c.z);
            }
            return err;
        },
        APIERR_GENERAL);
}

// A 0.5 square with a second square inset by 0.1 on each side, spanning 0.1 to 0.4.
GSErrCode ColumnPlacementFeedback(const API_RubberLineFeedback* info) {
    return GuardedCall(
        [&] {
            const API_Coord3D& c = info->pos;
            DrawOutline(c.x, c.y, c.x + 0.5, c.y + 0.5, c.z);
            return DrawOutline(c.x + 0.1, c.y + 0.1, c.x + 0.4, c.y + 0.4, c.z);
        },
        APIERR_GENERAL);
}

GSErrCode ListPlacementFeedback(const API_RubberLineFeedback* info) {
    return GuardedCall(
        [&] {
            const API_Coord3D& c = info->pos;
            // Hangs below the cursor.
            GSErrCode err = DrawOutline(c.x, c.y, c.x + 0.5, c.y - 1.0, c.z);
            // Seven rungs run from y-0.1 down to y-0.7, each from x+0.4 back to x+0.1, inside the
            // outline.
            double y = c.y;
            for (int i = 0; i < 7; ++i) {
                y -= 0.1;
                err = DrawLine(c.x + 0.4, y, c.x + 0.1, y, c.z);
            }
            return err;
        },
        APIERR_GENERAL);
}
