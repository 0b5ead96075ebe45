// A set of addresses (the live handles), open-addressed with linear probing:
// one flat array, no allocation per member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hostsim {

class HandleSet {
  public:
    bool Insert(const void* p); // false: already a member
    bool Erase(const void* p);  // false: not a member
    bool Contains(const void* p) const;
    std::size_t Size() const { return count_; }
    void Clear();
    // Calls f(p) for every member, in no particular order.
    template <class F> void ForEach(F f) const {
        for (uintptr_t k : slots_)
            if (k != 0)
                f(reinterpret_cast<void*>(k));
    }

  private:
    std::size_t Home(uintptr_t k) const;
    void Rehash(std::size_t capacity);
    std::vector<uintptr_t> slots_; // 0: empty; size a power of two
    std::size_t count_ = 0;
};

} // namespace hostsim
