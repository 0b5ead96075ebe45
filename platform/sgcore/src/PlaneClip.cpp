#include "PlaneClip.h"

#include "EdgeKey.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace sgkernel {
namespace {

// A vertex this close to the plane lies on it; one nearer than kGrayBand but
// farther than kOnPlane can be told neither way and ends the fast path. The
// general Boolean settles such near-coincident faces within its own vertex
// tolerance, which this path would not reproduce; kOnPlane only absorbs the
// rounding of faces that coincide exactly, also far from the origin.
constexpr double kOnPlane = 1e-9;
constexpr double kGrayBand = 1e-5;
// Where a point lies (ClipScratch::side); a face's corners or together into
// ClipScratch::faceSides.
constexpr unsigned char kIn = 1, kOut = 2, kOn = 4, kGray = 8;
// Loops of cut-away faces kept for reuse at most.
constexpr std::size_t kSpareLoops = 256;

class Clipper {
  public:
    // Faces come from from when given (mesh then holds its points), else
    // from mesh itself.
    Clipper(PolyMesh& mesh, const HalfSpace& half, ClipScratch& scratch,
            const PointNumbering* numbering, const std::vector<MeshFace>* from = nullptr)
        : mesh_(mesh), normal_(half.normal), offset_(half.offset), origin_(half.origin),
          side_(scratch.side), crossings_(scratch.crossings), capNext_(ReleasedNodes(scratch)),
          from_(from), scratch_(scratch) {
        crossings_.Clear();
        if (numbering && numbering->kept) {
            kept_ = numbering->kept;
            keptCount_ = static_cast<int>(kept_->size());
            earlierCount_ = numbering->count;
        }
    }

    ClipOutcome Run() {
        const ClipOutcome outcome = Clip();
        if (from_ && outcome != ClipOutcome::Cut)
            mesh_.faces = *from_;
        return outcome;
    }

  private:
    // The node memory of scratch, emptied of the last clip's map.
    static std::pmr::memory_resource* ReleasedNodes(ClipScratch& scratch) {
        scratch.capNodes.release();
        return &scratch.capNodes;
    }

    ClipOutcome Clip() {
        const std::vector<MeshFace>& source = from_ ? *from_ : mesh_.faces;
        // Room for the crossing points without moving the arrays.
        const std::size_t count = mesh_.points.size();
        if (mesh_.points.capacity() < count + count / 8 + 16)
            mesh_.points.reserve(count + count / 2 + 16);
        side_.reserve(mesh_.points.capacity());
        // Only the points that faces use are measured, each once; 0 marks
        // the others.
        side_.assign(count, 0);
        // Which sides each face's corners lie on.
        std::vector<unsigned char>& faceSides = scratch_.faceSides;
        faceSides.resize(source.size());
        unsigned char* side = side_.data();
        unsigned char all = 0;
        for (std::size_t f = 0; f < source.size(); ++f) {
            unsigned char sides = 0;
            for (const MeshLoop& loop : source[f].loops)
                for (int id : loop) {
                    unsigned char at = side[id];
                    if (at == 0)
                        at = side[id] = Measure(mesh_.points[id]);
                    sides |= at;
                }
            faceSides[f] = sides;
            all |= sides;
        }
        if (all & kGray)
            return ClipOutcome::Degenerate;
        if (!(all & kOut))
            return ClipOutcome::Kept;
        if (!(all & kIn))
            return ClipOutcome::Empty;
        if (all & kOn)
            return ClipOutcome::Degenerate;

        const std::size_t pointCount = mesh_.points.size();
        std::vector<MeshFace>& faces = scratch_.faces;
        faces.clear();
        faces.reserve(source.size() + 4);
        // Faces wholly inside move over (copied from from_); they go back if
        // the cut fails.
        std::vector<std::pair<std::size_t, std::size_t>>& moved = scratch_.moved;
        moved.clear();
        bool clean = true;
        for (std::size_t f = 0; f < source.size(); ++f) {
            const MeshFace& face = source[f];
            // No corner lies on the plane by now.
            const bool in = faceSides[f] & kIn, out = faceSides[f] & kOut;
            if (!out) {
                if (from_) {
                    // A copy whose long loops reuse the room of earlier faces.
                    MeshFace& copy = faces.emplace_back();
                    copy.normal = face.normal;
                    copy.origin = face.origin;
                    copy.loops.reserve(face.loops.size());
                    for (const MeshLoop& loop : face.loops) {
                        if (loop.size() <= kLoopInline) {
                            copy.loops.emplace_back(loop.begin(), loop.end());
                            continue;
                        }
                        copy.loops.push_back(SpareLoop());
                        copy.loops.back().assign(loop.begin(), loop.end());
                    }
                } else {
                    moved.emplace_back(f, faces.size());
                    faces.push_back(std::move(mesh_.faces[f]));
                }
            } else if (in && !CutFace(face, faces)) {
                clean = false;
            }
            if (!clean)
                break;
        }
        if (!clean || !CloseCut(faces)) {
            for (const auto& [from, to] : moved)
                mesh_.faces[from] = std::move(faces[to]);
            faces.clear();
            mesh_.points.resize(pointCount);
            return ClipOutcome::Degenerate;
        }
        // The faces left behind go now; their array is the next clip's, and
        // their loops hold the joined loops of the cuts after this one.
        mesh_.faces.swap(faces);
        std::vector<MeshLoop>& spare = scratch_.spareLoops;
        for (MeshFace& face : faces)
            for (MeshLoop& loop : face.loops)
                if (loop.capacity() > kLoopInline && spare.size() < kSpareLoops)
                    spare.push_back(std::move(loop));
        faces.clear();
        return ClipOutcome::Cut;
    }

    // An empty loop, with room when one is spare.
    MeshLoop SpareLoop() {
        std::vector<MeshLoop>& spare = scratch_.spareLoops;
        if (spare.empty())
            return {};
        MeshLoop loop = std::move(spare.back());
        spare.pop_back();
        loop.clear();
        return loop;
    }

    // A point's number in the mesh this one was compacted from, and back.
    int Earlier(int id) const {
        if (!kept_)
            return id;
        return id < keptCount_ ? (*kept_)[id] : id - keptCount_ + earlierCount_;
    }
    int Current(int earlier) const {
        if (earlier >= earlierCount_)
            return earlier - earlierCount_ + keptCount_;
        return static_cast<int>(std::lower_bound(kept_->begin(), kept_->end(), earlier) -
                                kept_->begin());
    }

    // The side of the plane p lies on, worked out without branches.
    unsigned char Measure(const gp_XYZ& p) const {
        const double d = normal_.Dot(p) - offset_;
        const double a = std::abs(d);
        const unsigned char beyond = d < 0.0 ? kIn : kOut;
        const unsigned char near = a <= kOnPlane ? kOn : kGray;
        return a <= kGrayBand ? near : beyond;
    }

    double Distance(int id) const { return normal_.Dot(mesh_.points[id]) - offset_; }

    // The point where edge a-b crosses the plane; the same index for both faces.
    int CrossingPoint(int a, int b) {
        const int lo = std::min(a, b), hi = std::max(a, b);
        const std::uint64_t key = EdgeKey(a, b);
        const int found = crossings_.Find(key);
        if (found >= 0)
            return found;
        const double dl = Distance(lo), dh = Distance(hi);
        const gp_XYZ& pl = mesh_.points[lo];
        const gp_XYZ& ph = mesh_.points[hi];
        const int id = static_cast<int>(mesh_.points.size());
        mesh_.points.push_back(pl + (ph - pl) * (dl / (dl - dh)));
        side_.push_back(kOn);
        crossings_.Add(key, id);
        return id;
    }

    bool CutFace(const MeshFace& face, std::vector<MeshFace>& faces) {
        std::vector<MeshLoop>& loops = scratch_.cutLoops;
        loops.clear();
        // Fragments reuse the vectors of earlier faces.
        std::size_t fragmentCount = 0;
        std::vector<std::vector<int>>& fragments = scratch_.fragments;
        auto newFragment = [&](int first, int second) {
            if (fragmentCount == fragments.size())
                fragments.emplace_back();
            std::vector<int>& fragment = fragments[fragmentCount++];
            fragment.clear();
            fragment.push_back(first);
            fragment.push_back(second);
        };
        for (const MeshLoop& loop : face.loops) {
            const std::size_t n = loop.size();
            std::size_t start = n;
            bool in = false;
            for (std::size_t i = 0; i < n; ++i) {
                in = in || side_[loop[i]] == kIn;
                if (side_[loop[i]] == kOut && side_[loop[i + 1 < n ? i + 1 : 0]] == kIn)
                    start = i;
            }
            if (start == n) {
                if (in) {
                    loops.push_back(SpareLoop());
                    loops.back().assign(loop.begin(), loop.end());
                }
                continue;
            }
            for (std::size_t k = 0, at = start; k < n; ++k) {
                const std::size_t after = at + 1 < n ? at + 1 : 0;
                const int a = loop[at], b = loop[after];
                at = after;
                if (side_[a] == kOut && side_[b] == kIn) {
                    newFragment(CrossingPoint(a, b), b);
                } else if (side_[a] == kIn && side_[b] == kIn) {
                    fragments[fragmentCount - 1].push_back(b);
                } else if (side_[a] == kIn && side_[b] == kOut) {
                    fragments[fragmentCount - 1].push_back(CrossingPoint(a, b));
                }
            }
        }
        const gp_XYZ along = face.normal.Crossed(normal_);
        if (fragmentCount == 1) {
            // One run inside: it closes on itself when it leaves the face
            // before it comes back along the cut line.
            const std::vector<int>& fragment = fragments[0];
            const int from = fragment.front(), to = fragment.back();
            if (!(along.Dot(mesh_.points[to]) < along.Dot(mesh_.points[from])))
                return false;
            if (!capNext_.emplace(Earlier(from), Earlier(to)).second)
                return false;
            loops.push_back(SpareLoop());
            loops.back().assign(fragment.begin(), fragment.end());
        } else if (!JoinFragments(along, fragmentCount, loops)) {
            return false;
        }
        const std::size_t first = faces.size();
        if (!GroupLoops(mesh_.points, std::move(loops), face.normal, faces))
            return false;
        for (std::size_t i = first; i < faces.size(); ++i)
            faces[i].origin = face.origin;
        return true;
    }

    // Joins the first fragmentCount fragments into loops: along the cut line
    // the face's inside runs from an exit to the next entry.
    bool JoinFragments(const gp_XYZ& along, std::size_t fragmentCount,
                       std::vector<MeshLoop>& loops) {
        std::vector<std::vector<int>>& fragments = scratch_.fragments;
        std::vector<CutCrossing>& line = scratch_.line;
        line.clear();
        for (std::size_t f = 0; f < fragmentCount; ++f) {
            line.push_back({along.Dot(mesh_.points[fragments[f].front()]), int(f), false});
            line.push_back({along.Dot(mesh_.points[fragments[f].back()]), int(f), true});
        }
        std::sort(line.begin(), line.end(),
                  [](const CutCrossing& x, const CutCrossing& y) { return x.s < y.s; });
        std::vector<int>& next = scratch_.next;
        next.assign(fragmentCount, -1);
        for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
            const CutCrossing& exit = line[i];
            const CutCrossing& entry = line[i + 1];
            if (!exit.exit || entry.exit || !(entry.s > exit.s))
                return false;
            next[exit.fragment] = entry.fragment;
            const int from = fragments[entry.fragment].front();
            const int to = fragments[exit.fragment].back();
            if (!capNext_.emplace(Earlier(from), Earlier(to)).second)
                return false;
        }
        std::vector<char>& done = scratch_.done;
        done.assign(fragmentCount, 0);
        for (std::size_t f = 0; f < fragmentCount; ++f) {
            if (done[f])
                continue;
            // next pairs every fragment: each runs on to one other.
            std::size_t size = 0;
            int step = static_cast<int>(f);
            std::size_t steps = 0;
            do {
                size += fragments[step].size();
                step = next[step];
            } while (step >= 0 && step != static_cast<int>(f) && !done[step] &&
                     ++steps < fragmentCount);
            MeshLoop loop = SpareLoop();
            loop.reserve(size);
            int at = static_cast<int>(f);
            while (!done[at]) {
                done[at] = 1;
                loop.insert(loop.end(), fragments[at].begin(), fragments[at].end());
                at = next[at];
            }
            if (at != static_cast<int>(f))
                return false;
            loops.push_back(std::move(loop));
        }
        return true;
    }

    // Chains the cut edges into the loops of the new faces on the plane.
    bool CloseCut(std::vector<MeshFace>& faces) {
        std::vector<int>& starts = scratch_.capStarts;
        starts.clear();
        for (const auto& edge : capNext_)
            starts.push_back(edge.first);
        std::vector<MeshLoop>& loops = scratch_.cutLoops;
        loops.clear();
        if (!ChainLoops(capNext_, starts, loops))
            return false;
        if (kept_)
            for (MeshLoop& loop : loops)
                for (int& id : loop)
                    id = Current(id);
        const std::size_t first = faces.size();
        if (!GroupLoops(mesh_.points, std::move(loops), normal_, faces))
            return false;
        for (std::size_t i = first; i < faces.size(); ++i)
            faces[i].origin = origin_;
        return true;
    }

    PolyMesh& mesh_;
    gp_XYZ normal_;
    double offset_;
    int origin_;
    std::vector<unsigned char>& side_;
    CrossingTable& crossings_;
    // Its iteration order gives the order of the cap faces: one new map a
    // clip (the allocator does not change the order).
    std::pmr::unordered_map<int, int> capNext_;
    const std::vector<MeshFace>* from_;
    ClipScratch& scratch_;
    const std::vector<int>* kept_ = nullptr;
    int keptCount_ = 0;
    int earlierCount_ = 0;
};

} // namespace

HalfSpace FacePlane(const PolyMesh& mesh, const MeshFace& face, int originBase) {
    return {face.normal, face.normal.Dot(mesh.points[face.loops[0][0]]), originBase + face.origin};
}

ClipOutcome ClipByPlane(PolyMesh& mesh, const HalfSpace& half) {
    ClipScratch scratch;
    return ClipByPlane(mesh, half, scratch);
}

ClipOutcome ClipByPlane(const PolyMesh& source, PolyMesh& mesh, const HalfSpace& half) {
    ClipScratch scratch;
    return ClipByPlane(source, mesh, half, scratch);
}

ClipOutcome ClipByPlane(PolyMesh& mesh, const HalfSpace& half, ClipScratch& scratch,
                        const PointNumbering* numbering) {
    return Clipper(mesh, half, scratch, numbering).Run();
}

ClipOutcome ClipByPlane(const PolyMesh& source, PolyMesh& mesh, const HalfSpace& half,
                        ClipScratch& scratch, const PointNumbering* numbering) {
    mesh.points.clear();
    mesh.points.reserve(source.points.size() + source.points.size() / 2 + 16);
    mesh.points.insert(mesh.points.end(), source.points.begin(), source.points.end());
    return Clipper(mesh, half, scratch, numbering, &source.faces).Run();
}

} // namespace sgkernel
