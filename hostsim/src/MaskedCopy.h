// Copies the bytes of a record that a change mask of the same layout sets.
#pragma once

#include <cstddef>

namespace hostsim {

// out[i] = in[i] wherever mask[i] != 0, for i below n; other bytes stay.
void CopyMaskedBytes(unsigned char* out, const unsigned char* in, const unsigned char* mask,
                     std::size_t n);

} // namespace hostsim
