#include "SectorJoin.h"

#include "EdgeKey.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory_resource>
#include <unordered_map>

namespace sgkernel {
namespace {

// A point this close to a plane between sectors was put there by the cut.
constexpr double kOnBetween = 1e-7;

// The outline of the union of faces that meet edge to edge: the edges that no
// other part runs the other way, chained into loops.
bool MergeLoops(const std::vector<MeshLoop>& loops, std::vector<MeshLoop>& out,
                std::pmr::memory_resource* nodes) {
    std::vector<std::uint64_t> directed;
    for (const MeshLoop& loop : loops)
        for (std::size_t i = 0; i < loop.size(); ++i)
            directed.push_back(DirectedEdgeKey(loop[i], loop[(i + 1) % loop.size()]));
    std::sort(directed.begin(), directed.end());
    if (std::adjacent_find(directed.begin(), directed.end()) != directed.end())
        return false;
    std::pmr::unordered_map<int, int> next(nodes);
    std::vector<int> starts;
    for (const MeshLoop& loop : loops)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const int a = loop[i], b = loop[(i + 1) % loop.size()];
            if (std::binary_search(directed.begin(), directed.end(), DirectedEdgeKey(b, a)))
                continue;
            if (!next.emplace(a, b).second)
                return false;
            starts.push_back(a);
        }
    return ChainLoops(next, starts, out);
}

} // namespace

bool SectorJoiner::Add(const PolyMesh& part) {
    ++parts_;
    welded_.assign(part.points.size(), -1);
    for (const MeshFace& face : part.faces) {
        if (face.origin < 0)
            return false;
        if (face.origin >= internalFrom_)
            continue;
        if (static_cast<std::size_t>(face.origin) >= groups_.size())
            groups_.resize(static_cast<std::size_t>(face.origin) + 1);
        FaceGroup& group = groups_[static_cast<std::size_t>(face.origin)];
        group.normal = face.normal;
        ++group.parts;
        for (const MeshLoop& loop : face.loops) {
            // Built in place; on failure the joiner is spent anyway.
            MeshLoop& ids = group.loops.emplace_back();
            ids.reserve(loop.size());
            for (int id : loop) {
                if (welded_[id] < 0)
                    welded_[id] = pool_.Index(gp_Pnt(part.points[id]));
                if (ids.empty() || ids.back() != welded_[id])
                    ids.push_back(welded_[id]);
            }
            while (ids.size() > 1 && ids.back() == ids.front())
                ids.pop_back();
            if (ids.size() < 3)
                return false;
        }
    }
    return true;
}

bool SectorJoiner::Finish(const std::vector<HalfSpace>& between, PolyMesh& out) {
    out.points.clear();
    out.faces.clear();
    out.points.reserve(pool_.Points().size());
    for (const gp_Pnt& p : pool_.Points())
        out.points.push_back(p.XYZ());

    // The merged edge maps of all faces take their nodes from here.
    std::pmr::monotonic_buffer_resource nodes;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        FaceGroup& group = groups_[g];
        if (group.parts == 0)
            continue;
        const int origin = static_cast<int>(g);
        std::vector<MeshLoop> loops;
        if (group.parts == 1)
            loops = std::move(group.loops);
        else if (!MergeLoops(group.loops, loops, &nodes))
            return false;
        const std::size_t first = out.faces.size();
        if (!GroupLoops(out.points, std::move(loops), group.normal, out.faces))
            return false;
        for (std::size_t i = first; i < out.faces.size(); ++i)
            out.faces[i].origin = origin;
    }

    // A point with two neighbours that a plane between sectors put on an edge
    // is no corner of the solid. Only whether a point has two neighbours
    // counts, so each keeps its first three and counts no further.
    struct Neighbours {
        int ids[3];
        int count = 0;
    };
    std::vector<Neighbours> neighbours(out.points.size());
    auto link = [&](int a, int b) {
        Neighbours& list = neighbours[a];
        if (list.count == 3 ||
            std::find(list.ids, list.ids + list.count, b) != list.ids + list.count)
            return;
        list.ids[list.count++] = b;
    };
    for (const MeshFace& face : out.faces)
        for (const MeshLoop& loop : face.loops)
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const int a = loop[i], b = loop[i + 1 < loop.size() ? i + 1 : 0];
                link(a, b);
                link(b, a);
            }
    std::vector<char> drop(out.points.size(), 0);
    for (std::size_t i = 0; i < out.points.size(); ++i) {
        if (neighbours[i].count != 2)
            continue;
        for (const HalfSpace& h : between)
            if (std::abs(h.normal.Dot(out.points[i]) - h.offset) <= kOnBetween) {
                drop[i] = 1;
                break;
            }
    }
    for (MeshFace& face : out.faces)
        for (MeshLoop& loop : face.loops) {
            loop.erase(std::remove_if(loop.begin(), loop.end(), [&](int id) { return drop[id]; }),
                       loop.end());
            if (loop.size() < 3)
                return false;
        }
    return !out.faces.empty();
}

bool JoinSectorParts(const std::vector<PolyMesh>& parts, int internalFrom,
                     const std::vector<HalfSpace>& between, PolyMesh& out) {
    SectorJoiner joiner(internalFrom);
    for (const PolyMesh& part : parts)
        if (!joiner.Add(part))
            return false;
    return joiner.Finish(between, out);
}

} // namespace sgkernel
