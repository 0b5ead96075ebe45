/*
 * Runs the cutting-list command. It reads the pieces and complex elements into groups, merges IDs,
 * sorts and compresses each kind, then rewrites the elements in one undoable command.
 */
#include "cutlist/CuttingList.h"

#include "RebarionStrings.h"
#include "cutlist/HostStageProgress.h"
#include "cutlist/PlacementManager.h"
#include "cutlist/RewriteElements.h"
#include "host/ProcessWindow.h"
#include "host/ResourceStrings.h"

void CreateCuttingList(int32_t type) {
    using namespace Cutlist;
    IronGroups groups(50);
    ComplexIronGroups complexGroups(50);
    HostStageProgress progress;
    PlacementManager manager(1, &progress);
    // A window left open by a close the host refused serves this command too.
    ProcessWindow window(GetResString(131, Ui::kOptimizationTitle), 10,
                         ProcessWindow::LeftOpen::Serve);

    API_Guid listGuid = APINULLGuid;
    // The chain stops at the first stage that fails; each kind is sorted by ID again after
    // compressing.
    const bool read =
        manager.ReadElements(groups, &complexGroups, nullptr, &listGuid, type, 0, false) &&
        manager.MergeIds(groups) && manager.SortById(groups) && manager.Compress(groups) &&
        manager.SortById(groups) && manager.MergeComplexIds(complexGroups) &&
        manager.SortComplexById(complexGroups) && manager.CompressComplex(complexGroups) &&
        manager.SortComplexById(complexGroups);
    manager.listGuid = listGuid;
    if (!read)
        return;
    // The finished message appears only when the command succeeded and the manager did not ask to
    // skip it.
    if (RunAsUndoableCommand(manager, groups, &complexGroups, nullptr) && !manager.skipFinalMessage)
        ReportResAlert(130, Msg::kOptimizationFinished);
}
