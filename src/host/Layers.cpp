#include "host/Layers.h"

#include "host/BestEffort.h"
#include "host/HostCalls.h"
#include "host/ResourceStrings.h"

#include "RebarionStrings.h"

namespace {

GSErrCode FetchLayer(int16_t layerIndex, API_Attribute* attr) {
    *attr = API_Attribute{};
    attr->typeID = API_LayerID;
    attr->index = layerIndex;
    return HostGetAttribute(attr);
}

// A layer that cannot be read is left alone (NoError); otherwise the host's
// answer to the write.
GSErrCode SetLockFlag(int16_t layerIndex, bool locked) {
    API_Attribute attr;
    if (FetchLayer(layerIndex, &attr) != NoError)
        return NoError;
    if (locked)
        attr.flags |= APILay_Locked;
    else
        attr.flags &= ~APILay_Locked;
    return HostModifyAttribute(&attr, 0);
}

} // namespace

bool IsLayerLocked(int16_t layerIndex) {
    API_Attribute attr;
    // A layer that cannot be read counts as not locked.
    BestEffort(FetchLayer(layerIndex, &attr));
    return (attr.flags & APILay_Locked) != 0;
}

bool IsLayerShown(int16_t layerIndex) {
    API_Attribute attr;
    return FetchLayer(layerIndex, &attr) == NoError && (attr.flags & APILay_Hidden) == 0;
}

void LockLayer(int16_t layerIndex) {
    // A lock the user set and the command took off must not go unnoticed.
    if (SetLockFlag(layerIndex, true) != NoError)
        ReportResAlert(130, Msg::kLayerNotLocked);
}

void UnlockLayer(int16_t layerIndex) {
    // A layer left locked refuses the writes that follow, and those are told.
    BestEffort(SetLockFlag(layerIndex, false));
}

OpenedLayer::OpenedLayer(int16_t layer) : layer_(layer) {
    locked_ = layer_ >= 0 && IsLayerLocked(layer_);
    if (locked_)
        UnlockLayer(layer_);
}

OpenedLayer::~OpenedLayer() {
    if (locked_)
        LockLayer(layer_);
}
