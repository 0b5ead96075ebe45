#include "host/Layers.h"

#include "host/HostCalls.h"

namespace {

GSErrCode FetchLayer(int16_t layerIndex, API_Attribute* attr) {
    *attr = API_Attribute{};
    attr->typeID = API_LayerID;
    attr->index = layerIndex;
    return HostGetAttribute(attr);
}

void SetLockFlag(int16_t layerIndex, bool locked) {
    API_Attribute attr;
    if (FetchLayer(layerIndex, &attr) != NoError)
        return;
    if (locked)
        attr.flags |= APILay_Locked;
    else
        attr.flags &= ~APILay_Locked;
    HostModifyAttribute(&attr, 0);
}

} // namespace

bool IsLayerLocked(int16_t layerIndex) {
    API_Attribute attr;
    FetchLayer(layerIndex, &attr); // a layer that cannot be read counts as not locked
    return (attr.flags & APILay_Locked) != 0;
}

bool IsLayerShown(int16_t layerIndex) {
    API_Attribute attr;
    return FetchLayer(layerIndex, &attr) == NoError && (attr.flags & APILay_Hidden) == 0;
}

void LockLayer(int16_t layerIndex) {
    SetLockFlag(layerIndex, true);
}

void UnlockLayer(int16_t layerIndex) {
    SetLockFlag(layerIndex, false);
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
