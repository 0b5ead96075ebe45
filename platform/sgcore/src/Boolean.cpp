// Boolean intersection of two solids, split into its separate solids.
#include "KernelState.h"
#include "ObjectsImpl.h"
#include "PlanarIntersection.h"

#include <BRepAlgoAPI_Common.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>

using sgkernel::Fail;
using sgkernel::Guarded;

namespace {

// Hands the pieces to a new group; none when there are none.
template <class Shape>
sgCGroup* GroupOf(const std::vector<Shape>& pieces, std::vector<sgkernel::PolyMesh>&& meshes = {}) {
    // Held in a unique_ptr, so an early return or a throw while pieces are made frees the group.
    auto group = std::make_unique<sgCGroup>();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // A null slot is pushed first so the vector has room before the object is made; if growing
        // the vector throws, no new object exists yet.
        group->pieces.push_back(nullptr);
        // Meshes pair with pieces by index; a piece with no mesh at its index gets none.
        group->pieces.back() = sgkernel::NewSolidObject(
            pieces[i], i < meshes.size() ? sgkernel::KeptMesh(std::move(meshes[i])) : nullptr);
    }
    // No pieces means an empty result; the unique_ptr frees the unused group.
    if (group->pieces.empty())
        return Fail<sgCGroup*>(SG_ER_EMPTY_RESULT, nullptr);
    // Keeps list.count equal to the number of pieces for GetChildrenList and BreakGroup.
    group->list.count = static_cast<int>(group->pieces.size());
    return group.release();
}

} // namespace

namespace sgBoolean {

sgCGroup* Intersection(const sgC3DObject& a, const sgC3DObject& b) {
    return Guarded<sgCGroup*>(nullptr, [&]() -> sgCGroup* {
        if (!a.impl || !b.impl || a.impl->shape.IsNull() || b.impl->shape.IsNull())
            return Fail<sgCGroup*>(SG_ER_BAD_ARGUMENT, nullptr);
        std::vector<TopoDS_Shape> pieces;
        // The planar path is tried first when it is enabled: Done and Empty are final, and only
        // Unsupported falls through to the general Boolean.
        if (sgkernel::PlanarIntersectionEnabled()) {
            std::vector<sgkernel::PolyMesh> meshes;
            std::vector<sgkernel::DeferredShape> planar;
            switch (sgkernel::IntersectPlanar(a.impl->shape, a.impl->mesh.get(), b.impl->shape,
                                              b.impl->mesh.get(), planar, meshes)) {
            case sgkernel::PlanarOutcome::Done:
                return GroupOf(planar, std::move(meshes));
            case sgkernel::PlanarOutcome::Empty:
                return Fail<sgCGroup*>(SG_ER_EMPTY_RESULT, nullptr);
            case sgkernel::PlanarOutcome::Unsupported:
                break;
            }
        }

        TopTools_ListOfShape arguments, tools;
        arguments.Append(a.impl->shape.Get());
        tools.Append(b.impl->shape.Get());

        BRepAlgoAPI_Common common;
        common.SetArguments(arguments);
        common.SetTools(tools);
        common.SetRunParallel(false);
        // Non-destructive mode leaves the input solids' shapes unmodified, and the run is
        // single-threaded.
        common.SetNonDestructive(true);
        common.SetUseOBB(true);
        common.SetCheckInverted(false);
        common.SetToFillHistory(false);
        common.Build();
        if (!common.IsDone() || common.HasErrors())
            return Fail<sgCGroup*>(SG_ER_KERNEL_FAILURE, nullptr);

        // Each solid in the result becomes one child; faces or edges with no solid are dropped, so
        // solids that only touch give an empty result.
        for (TopExp_Explorer it(common.Shape(), TopAbs_SOLID); it.More(); it.Next())
            pieces.push_back(it.Current());
        return GroupOf(pieces);
    });
}

} // namespace sgBoolean
