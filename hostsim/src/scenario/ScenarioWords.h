// The words of a scenario line and how numbers, codes and JSON are read from
// them. Every reader answers "" or what is wrong, quoting the word.
#pragma once

#include "acapi/HostTypes.h"

#include <cstdint>
#include <picojson.h>
#include <string>
#include <vector>

namespace hostsim {

using Words = std::vector<std::string>;

// Splits at blanks; "double quotes" make one word (\" \\ \n \t \r inside).
bool SplitWords(const std::string& line, Words* words, std::string* error);
// The word as a scenario writes it (quoted when it holds a blank or is empty).
std::string ShowWord(const std::string& word);
std::string ShowWords(const Words& words);
// The text in double quotes, always ("\"wrong\"").
std::string Quoted(const std::string& text);

// A finite number.
std::string ReadNumber(const std::string& word, double* out);
// A whole number from lo to hi, decimal or 0x hexadecimal.
std::string ReadInt(const std::string& word, int64_t lo, int64_t hi, int64_t* out);
std::string ReadInt32(const std::string& word, int32_t lo, int32_t hi, int32_t* out);
// A host code: 32 bits, signed or not ("0x81060001" or "-2130313215").
std::string ReadCode(const std::string& word, GSErrCode* out);
// A JSON text (numbers beyond the double range are refused, not thrown).
std::string ReadJson(const std::string& word, picojson::value* out);

} // namespace hostsim
