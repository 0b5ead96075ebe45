/*
 * Sorts islands into connected groups that the selector accepts and gives each accepted island an
 * unfold matrix. FindIslandGroups maps triangles to islands, builds each island's links from its
 * crease neighbours and clears the visited flags. It then calls NextIslandGroup over and over;
 * each call starts a depth-first CollectIslandGroup walk at the next unvisited accepted island.
 * EnterIsland makes a child's unfold from its parent's unfold and a rotation about their shared
 * edge by the angle between the two triangles' normals. counter counts the islands marked visited,
 * so the outer loop can stop once all of them are.
 */
#include "IslandGroups.h"

#include "Islands.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kSmall = 1e-5;
constexpr double kPi = 3.141592653589793;

double Length(const SG_POINT& v) {
    return std::sqrt(sgSpaceMath::VectorsScalarMult(v, v));
}

// Marks x visited and, when the selector accepts it, sets its unfold matrix
// from the parent's and appends it; answers whether its links are to be walked.
bool EnterIsland(int32_t x, const sgCMatrix* parent, const IslandLink* link,
                 const std::vector<MeshTriangle>& triangles, std::vector<Island>& islands,
                 std::size_t& counter, const IslandSelector& selector, IslandGroup& group) {
    // An index out of range, such as -1, is turned away without marking anything.
    if (x < 0 || static_cast<std::size_t>(x) >= islands.size())
        return false;
    Island& island = islands[static_cast<std::size_t>(x)];
    if (island.visited)
        return false;
    // The island is marked and counted before Select, so a rejected island is neither tested again
    // nor counted twice.
    island.visited = true;
    ++counter;
    if (!selector.Select(triangles, island))
        return false;
    island.selected = true;

    sgCMatrix m;
    if (parent)
        m = *parent;
    sgCMatrix r;
    if (link) {
        // The link comes from the parent's links, so otherTriangle lies in x and ownTriangle lies
        // in the parent.
        SG_POINT nc = triangles[static_cast<std::size_t>(link->otherTriangle)].normal;
        SG_POINT np = triangles[static_cast<std::size_t>(link->ownTriangle)].normal;
        sgSpaceMath::NormalVector(nc);
        sgSpaceMath::NormalVector(np);
        SG_POINT axis = sgSpaceMath::VectorsVectorMult(nc, np);
        const double s = Length(axis);
        // Normals that are nearly parallel or nearly opposite have a cross product of almost zero,
        // and then no rotation is added.
        if (s > kSmall) {
            // Obtuse folds too: the cosine tells 80 from 100 degrees.
            const double angle = std::atan2(s, sgSpaceMath::VectorsScalarMult(nc, np));
            sgSpaceMath::NormalVector(axis);
            SG_POINT a = link->a;
            // The hinge point and the axis are carried into the parent's unfolded frame, so the
            // rotation turns about the edge where it now lies.
            m.ApplyMatrixToPoint(a);
            m.ApplyMatrixToVector(a, axis);
            r.Rotate(a, axis, angle);
        }
    }
    m.Multiply(r);
    island.unfold = m;
    group.push_back(x);
    return true;
}

} // namespace

std::vector<int32_t> IslandOfTriangles(const std::vector<MeshTriangle>& triangles,
                                       const std::vector<Island>& islands) {
    // A triangle in no island keeps -1.
    std::vector<int32_t> islandOf(triangles.size(), -1);
    // The walk runs backwards, so a triangle listed in several islands ends up with the lowest
    // island index; for islands 2 and 0, island 0 is written last.
    for (std::size_t i = islands.size(); i-- > 0;)
        for (int32_t t : islands[i].triangles)
            if (t >= 0 && static_cast<std::size_t>(t) < islandOf.size())
                islandOf[static_cast<std::size_t>(t)] = static_cast<int32_t>(i);
    return islandOf;
}

void BuildIslandLinks(const std::vector<MeshTriangle>& triangles, std::vector<Island>& islands,
                      const std::vector<int32_t>& islandOf, int32_t i) {
    Island& island = islands[static_cast<std::size_t>(i)];
    for (int32_t t : island.triangles) {
        for (const TriangleNeighbour& n : triangles[static_cast<std::size_t>(t)].creaseNeighbours) {
            if (n.other < 0 || static_cast<std::size_t>(n.other) >= islandOf.size())
                continue;
            const int32_t k = islandOf[static_cast<std::size_t>(n.other)];
            // Neighbours in no island give no link.
            if (k < 0)
                continue;
            // A neighbour in the same island makes a link to the island itself; the walk skips it
            // because that island is already visited.
            island.links[k] = IslandLink{n.other, t, n.a, n.b};
        }
    }
}

void CollectIslandGroup(int32_t root, const std::vector<MeshTriangle>& triangles,
                        std::vector<Island>& islands, std::size_t& counter,
                        const IslandSelector& selector, IslandGroup& group) {
    // Depth first with an explicit stack: each frame is an accepted island
    // and its next link, walked in ascending order of the adjacent island.
    using LinkIt = IslandLinks::const_iterator;
    std::vector<std::pair<int32_t, LinkIt>> stack;
    if (EnterIsland(root, nullptr, nullptr, triangles, islands, counter, selector, group))
        stack.emplace_back(root, islands[static_cast<std::size_t>(root)].links.cbegin());
    while (!stack.empty()) {
        const int32_t x = stack.back().first;
        const Island& island = islands[static_cast<std::size_t>(x)];
        // Once every link of the top frame is used, the frame is dropped.
        if (stack.back().second == island.links.cend()) {
            stack.pop_back();
            continue;
        }
        // The frame's iterator is moved on before EnterIsland may push, because emplace_back can
        // reallocate the stack and invalidate stack.back().
        const LinkIt link = stack.back().second++;
        const sgCMatrix parent = island.unfold;
        if (EnterIsland(link->first, &parent, &link->second, triangles, islands, counter, selector,
                        group))
            stack.emplace_back(link->first,
                               islands[static_cast<std::size_t>(link->first)].links.cbegin());
    }
}

std::size_t NextIslandGroup(const std::vector<MeshTriangle>& triangles,
                            std::vector<Island>& islands, std::size_t& counter,
                            const IslandSelector& selector, std::vector<IslandGroup>& groups,
                            std::size_t from) {
    for (std::size_t i = from; i < islands.size(); ++i) {
        Island& island = islands[i];
        if (island.visited)
            continue;
        // A rejected island is marked and counted here, so it can never start or join a group.
        if (!selector.Select(triangles, island)) {
            island.visited = true;
            ++counter;
            continue;
        }
        IslandGroup group;
        CollectIslandGroup(static_cast<int32_t>(i), triangles, islands, counter, selector, group);
        if (!group.empty())
            groups.push_back(std::move(group));
        // Only one group is found per call; the caller resumes after its root.
        return i + 1;
    }
    return islands.size();
}

std::vector<IslandGroup> FindIslandGroups(const std::vector<MeshTriangle>& triangles,
                                          std::vector<Island>& islands,
                                          const IslandSelector& selector) {
    const std::vector<int32_t> islandOf = IslandOfTriangles(triangles, islands);
    for (std::size_t i = 0; i < islands.size(); ++i)
        BuildIslandLinks(triangles, islands, islandOf, static_cast<int32_t>(i));
    ClearIslandVisited(islands);
    std::vector<IslandGroup> groups;
    std::size_t counter = 0;
    std::size_t from = 0;
    // The loop stops as soon as every island is visited, even if from has not reached the end.
    while (counter != islands.size() && from < islands.size())
        from = NextIslandGroup(triangles, islands, counter, selector, groups, from);
    return groups;
}

sgCMatrix RotationBetween(SG_POINT a, SG_POINT b, SG_POINT fallback) {
    sgCMatrix m;
    const SG_POINT origin{0.0, 0.0, 0.0};
    // An input of almost zero length gives the matrix as it was built, with no rotation.
    if (Length(a) < kSmall || Length(b) < kSmall)
        return m;
    sgSpaceMath::NormalVector(b);
    sgSpaceMath::NormalVector(a);
    const double gap = sgSpaceMath::PointsDistance(b, a);
    if (gap < kSmall)
        return m;
    // Unit vectors 2 apart are opposite, so a half turn about fallback is used.
    if (std::fabs(gap - 2.0) < kSmall) {
        if (Length(fallback) <= kSmall)
            return m;
        sgSpaceMath::NormalVector(fallback);
        m.Rotate(origin, fallback, kPi);
        return m;
    }
    SG_POINT w = sgSpaceMath::VectorsVectorMult(a, b);
    const double s = Length(w);
    if (s <= kSmall)
        return m;
    // asin only gives angles of 0 to 90 degrees, and min keeps rounding inside its domain.
    const double angle = std::asin(std::min(s, 1.0));
    sgSpaceMath::NormalVector(w);
    m.Rotate(origin, w, angle);
    m.ApplyMatrixToVector(origin, a);
    // If a misses b, the true angle is obtuse. For example, for a (1,0,0) and b (-0.707,0.707,0),
    // |a x b| is 0.707 and asin gives 45 degrees; turned that far, a lands on (0.707,0.707,0), so
    // the rotation is remade with 135 degrees.
    if (sgSpaceMath::PointsDistance(a, b) > kSmall) {
        m.Identity();
        m.Rotate(origin, w, kPi - angle);
    }
    return m;
}
