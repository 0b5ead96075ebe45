// Reading and changing a layer's lock.
#pragma once

#include <cstdint>

bool IsLayerLocked(int16_t layerIndex);
bool IsLayerShown(int16_t layerIndex);
// Locks the layer; tells the user when the host refuses.
void LockLayer(int16_t layerIndex);
void UnlockLayer(int16_t layerIndex);

// A locked layer opened while this lives, locked again on every way out.
class OpenedLayer {
  public:
    explicit OpenedLayer(int16_t layer);
    ~OpenedLayer();
    OpenedLayer(const OpenedLayer&) = delete;
    OpenedLayer& operator=(const OpenedLayer&) = delete;
    bool WasLocked() const { return locked_; }
    // Leaves the relocking to someone else.
    void Release() { locked_ = false; }

  private:
    int16_t layer_;
    bool locked_ = false;
};
