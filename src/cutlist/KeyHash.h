// Hashes of the parts of a key that equality compares exactly, so that equal
// keys always share a hash; keys that share one are still compared in full.
#pragma once

#include "cutlist/ComplexIronProperties.h"
#include "cutlist/IronProperties.h"

#include <cstdint>

namespace Cutlist {

// Type rows, data rows as far as the type rows count them, quality without
// letter case. Extra rows take no part: the filter length makes them count
// only for some pairs.
uint64_t PieceKeyHash(const IronProperties& key);

// Row count, which arrays are present, mirror flags and row qualities.
uint64_t ComplexKeyHash(const ComplexIronProperties& key);

// hash combined with the bytes of text.
uint64_t HashWithText(uint64_t hash, const char* text);

} // namespace Cutlist
