// The three complex kinds: 1 crowning, 2 beam, 3 column.
#pragma once

#include <cstdint>
#include <string>

namespace ComplexKind {
constexpr int32_t Crowning = 1;
constexpr int32_t Beam = 2;
constexpr int32_t Column = 3;
} // namespace ComplexKind

// The kind's word ("crowning", "beam", "column"); "" for another kind.
const char* ComplexKindWord(int32_t kind);
// The same word; false when the add-on's strings could not give it.
bool ReadComplexKindWord(int32_t kind, std::string* word);
// The unique-ID text of the kind's library part; "" for another kind.
const char* ComplexKindPartUnID(int32_t kind);
