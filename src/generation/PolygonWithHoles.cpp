/*
 * Carries a reinforcement outline from the memo polygon to the et_coords parameter. BuildFromMemo
 * reads each contour and turns arcs into runs of points with SubdivideArcs. It then moves memo
 * coordinate 1 to the origin and makes every contour counter-clockwise. A flags array, parallel to
 * the vertices (outer first, then the holes in order), marks source vertices, arc starts and
 * generated arc points. Translate, Rotate and Scale move outer and holes alike. WriteRows pairs
 * each vertex with its flag, so the flags must stay in the same order as the vertices.
 */
#include "generation/PolygonWithHoles.h"

#include "RfObjectParameters.h"
#include "generation/Plane2D.h"
#include "host/HostCalls.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TwoPi = 6.283185307179586;

// Vertices 1 .. n - 1 in reverse order, the first staying first.
template <typename T> void ReverseAfterFirst(GS::Array<T>& items) {
    if (items.GetSize() > 2)
        std::reverse(items.begin() + 1, items.end());
}

// After a contour is reversed each arc starts at the vertex that ended it:
// a vertex starts an arc when generated points follow it.
void MarkArcStarts(GS::Array<double>& flags) {
    // Each non-generated flag is rebuilt from its cyclic successor; e.g. flags (0,1,2,2,0) reverse
    // to (0,0,2,2,1), and this pass turns them into (0,1,2,2,0).
    const uint32_t n = flags.GetSize();
    for (uint32_t j = 0; j < n; ++j)
        if (flags[j] != VertexFlag_OnArc)
            flags[j] =
                flags[(j + 1) % n] == VertexFlag_OnArc ? VertexFlag_ArcStart : VertexFlag_Source;
}

// Makes a contour counter-clockwise, keeping its first vertex.
void MakeCounterClockwise(PolygonWithHoles::Contour& contour, GS::Array<double>& flags) {
    // Contours with zero or positive area, degenerate ones included, are left untouched.
    if (PolygonWithHoles::SignedArea(contour) >= 0.0)
        return;
    ReverseAfterFirst(contour);
    ReverseVertexFlags(flags);
    MarkArcStarts(flags);
}

} // namespace

void ReverseVertexFlags(GS::Array<double>& flags) {
    ReverseAfterFirst(flags);
}

void PolygonWithHoles::AddPoint(const API_Coord& point) {
    outer.Push(point);
}

void PolygonWithHoles::AddHole(Contour& contour) {
    holes.Push(std::move(contour));
    contour.Clear();
}

uint32_t PolygonWithHoles::GetContourVertexCount(uint32_t i) const {
    // Only holes are indexed here; the outer contour has no index.
    return holes[i].GetSize();
}

double PolygonWithHoles::SignedArea(const Contour& contour) {
    const uint32_t n = contour.GetSize();
    if (n < 2)
        return 0.0;
    double sum = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        // Edge q to p adds (p.y - q.y)(q.x + p.x); e.g. the square (0,0),(1,0),(1,1),(0,1) sums to
        // 2, giving area +1.
        const API_Coord& q = contour[(i + n - 1) % n];
        const API_Coord& p = contour[i];
        sum += (p.y - q.y) * (q.x + p.x);
    }
    return sum / 2.0;
}

void PolygonWithHoles::SubdivideArcs(const CountedMemoPolygon& memo, int32_t first, int32_t end,
                                     Contour& contour, GS::Array<double>& flags) const {
    // Indices are kept within 1 .. nCoords, so an end past the last coordinate stops there; e.g.
    // first 1, end 5 appends memo coordinates 1 to 4.
    const int64_t last = std::min<int64_t>(end, int64_t(memo.nCoords) + 1);
    for (int64_t i = std::max(first, 1); i < last; ++i) {
        const API_Coord& start = memo.coords[i];
        contour.Push(start);
        flags.Push(VertexFlag_Source);
        const PolyArcRec* arc = nullptr;
        // The first arc whose begIndex is this coordinate is used, and any later arc with the same
        // start is ignored.
        for (int32_t a = 0; a < memo.nArcs && arc == nullptr; ++a)
            if (memo.arcs[a].begIndex == i)
                arc = &memo.arcs[a];
        // An arc with an out-of-range end, or one too flat for a centre, leaves its start as a
        // plain source vertex.
        if (arc == nullptr || arc->endIndex < 1 || arc->endIndex > memo.nCoords)
            continue;
        API_Coord centre{};
        if (!ArcCentre(start, memo.coords[arc->endIndex], arc->arcAngle, &centre))
            continue;
        // The step count follows the arc's share of a full turn; e.g. a quarter turn at resolution
        // 64 gives n = 16, so 15 points are inserted after the start.
        const int n = static_cast<int>(std::ceil(std::fabs(arc->arcAngle / TwoPi) * arcResolution));
        for (int k = 1; k < n; ++k) {
            contour.Push(RotatePointAbout(start, centre, k * arc->arcAngle / n));
            flags.Push(VertexFlag_OnArc);
            // The vertex pushed just before the first generated point becomes the arc's start. An
            // arc with n of 1 or less gets no points and no start flag.
            if (k == 1)
                flags[flags.GetSize() - 2] = VertexFlag_ArcStart;
        }
    }
}

bool PolygonWithHoles::BuildFromMemo(const HostElementMemo& memo, const API_Polygon& counts,
                                     GS::Array<double>& flags) {
    // Both are cleared first, so a false answer leaves the polygon empty.
    holes.Clear();
    outer.Clear();
    CountedMemoPolygon read;
    if (!ReadCountedMemoPolygon(memo, counts, &read) || read.nCoords < 1 || read.nContours < 1)
        return false;
    // Contour k covers memo coordinates ends[k] + 1 up to ends[k + 1] - 1. The coordinate at
    // ends[k + 1] is left out, which keeps each contour open.
    const int32_t* ends = read.ends;

    // Flags are gathered per contour, so each set can be reversed with its own contour before all
    // are appended in vertex order.
    GS::Array<double> outerFlags;
    SubdivideArcs(read, ends[0] + 1, ends[1], outer, outerFlags);
    GS::Array<GS::Array<double>> holeFlags;
    for (int32_t k = 1; k < read.nContours; ++k) {
        Contour hole;
        GS::Array<double> own;
        SubdivideArcs(read, ends[k] + 1, ends[k + 1], hole, own);
        holes.Push(std::move(hole));
        holeFlags.Push(std::move(own));
    }

    // Every contour, holes included, moves by memo coordinate 1, so the object's position becomes
    // (0, 0) of the outline.
    const API_Coord origin = read.coords[1];
    Translate(-origin.x, -origin.y);

    MakeCounterClockwise(outer, outerFlags);
    for (uint32_t k = 0; k < holes.GetSize(); ++k)
        MakeCounterClockwise(holes[k], holeFlags[k]);
    for (double flag : outerFlags)
        flags.Push(flag);
    for (const GS::Array<double>& own : holeFlags)
        for (double flag : own)
            flags.Push(flag);
    return true;
}

template <typename Change> void PolygonWithHoles::ForEachVertex(Change&& change) {
    // Visits outer first, then the holes in order, which is the same order that the flags and
    // written rows use.
    for (API_Coord& p : outer)
        change(p);
    for (Contour& hole : holes)
        for (API_Coord& p : hole)
            change(p);
}

void PolygonWithHoles::Translate(double dx, double dy) {
    ForEachVertex([&](API_Coord& p) {
        p.x += dx;
        p.y += dy;
    });
}

void PolygonWithHoles::Rotate(double angle) {
    ForEachVertex([&](API_Coord& p) { p = RotatePoint(p, angle); });
}

void PolygonWithHoles::Scale(double sx, double sy) {
    ForEachVertex([&](API_Coord& p) {
        p.x *= sx;
        p.y *= sy;
    });
}

void PolygonWithHoles::OffsetHoleVertex(uint32_t i, uint32_t j, const API_Coord& v) {
    API_Coord& p = holes[i][j];
    p.x -= v.x;
    p.y -= v.y;
}

void PolygonWithHoles::SetHoleVertexX(uint32_t i, uint32_t j, const API_Coord& a,
                                      const API_Coord& b) {
    API_Coord& p = holes[i][j];
    // Mirrors x about (a.x - b.x) / 2; e.g. a.x 5, b.x 1, x 1 gives 3.
    p.x = a.x - b.x - p.x;
}

GSErrCode PolygonWithHoles::WriteEtCoords(GSHandle params) const {
    return WriteRows(params, nullptr);
}

GSErrCode PolygonWithHoles::WriteEtCoordsWithFlags(GSHandle params,
                                                   GS::Array<double>& flags) const {
    const GSErrCode err = WriteRows(params, &flags);
    // The flags are cleared whatever the answer, so a failed write still uses them up.
    flags.Clear();
    return err;
}

GSErrCode PolygonWithHoles::WriteRows(GSHandle params, const GS::Array<double>* flags) const {
    HostElementMemo view{};
    view.params = params;
    API_AddParType* record = nullptr;
    const int64_t n = RfObjectParameters::ParamCount(view);
    // A negative count means the list could not be read, and no record is touched.
    if (n < 0)
        return RfObjectParameters::ParamUnreadable;
    // Only the first record named et_coords is used.
    for (int64_t i = 0; i < n && record == nullptr; ++i)
        if (RfObjectParameters::NameIs(RfObjectParameters::ParamAt(view, i), EtCoordsName))
            record = &RfObjectParameters::ParamAt(view, i);
    if (record == nullptr)
        return RfObjectParameters::ParamMissing;
    if (RfObjectParameters::KindOf(*record) != RfObjectParameters::ParamKind::NumberArray)
        return RfObjectParameters::ParamRefused;

    // There is one row per vertex plus one closing row per contour, empty contours included; e.g.
    // a square with a triangular hole needs 5 + 4 = 9 rows, that is 27 doubles.
    int64_t rows = outer.GetSize() + 1;
    for (const Contour& hole : holes)
        rows += hole.GetSize() + 1;
    const int64_t bytes = rows * 3 * static_cast<int64_t>(sizeof(double));
    // A record without an array gets a new handle. One with an array is resized, so the record
    // keeps its pointer.
    if (record->value.array == nullptr) {
        record->value.array = HostNewHandle(bytes);
        if (record->value.array == nullptr)
            return APIERR_MEMFULL;
    } else {
        const GSErrCode err = HostResizeHandle(record->value.array, bytes);
        if (err != NoError)
            return err;
    }
    // This check also catches a resize that reported success but left fewer bytes than the rows
    // need.
    if (HostHandleSize(record->value.array) < bytes)
        return APIERR_MEMFULL;
    // The dimensions are set only once the array is known to hold every row.
    record->dim1 = static_cast<int32_t>(rows);
    record->dim2 = 3;

    // An empty contour writes no row: the rows it counts stay as they are.
    double* row = reinterpret_cast<double*>(*record->value.array);
    uint32_t vertex = 0;
    const auto writeContour = [&](const Contour& contour) {
        for (const API_Coord& p : contour) {
            // Flags are taken by running vertex number across all contours. A vertex beyond the
            // flags given writes 0.
            const bool flagged = flags != nullptr && vertex < flags->GetSize();
            *row++ = flagged ? (*flags)[vertex] : 0.0;
            *row++ = p.x;
            *row++ = p.y;
            ++vertex;
        }
        if (!contour.IsEmpty()) {
            *row++ = -1.0;
            *row++ = contour[0].x;
            *row++ = contour[0].y;
        }
    };
    writeContour(outer);
    for (const Contour& hole : holes)
        writeContour(hole);
    return NoError;
}
