// Variable array of plain records (PODs, pointers), 0-based; lists of owned
// pointers are VAArrays whose owner frees the items. Out-of-range indices
// raise IndexOutOfRangeException; allocation failure raises
// OutOfMemoryException.
#pragma once

#include "GS/CheckedVector.h"

#include <cstdint>
#include <type_traits>

namespace GS {

template <typename T> class VAArray : public CheckedVector<T> {
    static_assert(std::is_trivially_copyable<T>::value, "VAArray holds plain records");

  public:
    VAArray() = default;
    // Room for capacity items, none in use.
    explicit VAArray(uint32_t capacity) { this->Reserve(capacity); }

    uint32_t GetItemCount() const { return this->GetSize(); }
};

} // namespace GS
