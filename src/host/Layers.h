// Reading and changing a layer's lock.
#pragma once

#include <cstdint>

bool IsLayerLocked(int16_t layerIndex);
bool IsLayerShown(int16_t layerIndex);
void LockLayer(int16_t layerIndex);
void UnlockLayer(int16_t layerIndex);
