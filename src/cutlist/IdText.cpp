/*
 * Copies IDs into fixed buffers, keeping at most 1023 bytes before the terminator; a null text
 * copies as empty.
 */
#include "cutlist/IdText.h"

#include <cstring>

namespace Cutlist {

void CopyIdText(char (&buffer)[IdTextSize], const char* text) {
    if (text == nullptr) {
        buffer[0] = '\0';
        return;
    }
    const std::size_t n = strnlen(text, IdTextSize - 1);
    std::memmove(buffer, text, n);
    buffer[n] = '\0';
}

std::string DecimalText(long long k) {
    return std::to_string(k);
}

} // namespace Cutlist
