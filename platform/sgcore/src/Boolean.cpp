// Boolean intersection of two solids, split into its separate solids.
#include "KernelState.h"
#include "ObjectsImpl.h"

#include <BRepAlgoAPI_Common.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>

using sgkernel::Fail;
using sgkernel::Guarded;

namespace sgBoolean {

sgCGroup* Intersection(const sgC3DObject& a, const sgC3DObject& b) {
    return Guarded<sgCGroup*>(nullptr, [&]() -> sgCGroup* {
        if (!a.impl || !b.impl || a.impl->shape.IsNull() || b.impl->shape.IsNull())
            return Fail<sgCGroup*>(SG_ER_BAD_ARGUMENT, nullptr);
        TopTools_ListOfShape arguments, tools;
        arguments.Append(a.impl->shape);
        tools.Append(b.impl->shape);

        BRepAlgoAPI_Common common;
        common.SetArguments(arguments);
        common.SetTools(tools);
        common.SetRunParallel(false);
        common.SetNonDestructive(true);
        common.SetUseOBB(true);
        common.SetCheckInverted(false);
        common.SetToFillHistory(false);
        common.Build();
        if (!common.IsDone() || common.HasErrors())
            return Fail<sgCGroup*>(SG_ER_KERNEL_FAILURE, nullptr);

        auto group = std::make_unique<sgCGroup>();
        for (TopExp_Explorer it(common.Shape(), TopAbs_SOLID); it.More(); it.Next()) {
            group->pieces.push_back(nullptr);
            group->pieces.back() = sgkernel::NewSolidObject(it.Current());
        }
        if (group->pieces.empty())
            return Fail<sgCGroup*>(SG_ER_EMPTY_RESULT, nullptr);
        group->list.count = static_cast<int>(group->pieces.size());
        return group.release();
    });
}

} // namespace sgBoolean
