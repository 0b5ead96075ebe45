/*
 * Splits a scenario line into words and reads typed values out of single words. SplitWords breaks
 * a line at spaces, tabs and carriage returns, keeps a double-quoted run as one word and undoes
 * its backslash escapes. ShowWord, Quoted and ShowWords go the other way when words are echoed or
 * quoted in messages. Each Read function parses one word, writes through out only on success, and
 * returns either an empty string or a message that quotes the word. ReadInt32 and ReadCode narrow
 * the result of ReadInt.
 */
#include "ScenarioWords.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace hostsim {

bool SplitWords(const std::string& line, Words* words, std::string* error) {
    std::size_t i = 0;
    // Each pass skips a run of blanks and then takes one word, so a trailing run of blanks ends
    // the loop at the break without adding an empty word.
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        std::string w;
        if (line[i] == '"') {
            const std::size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char c = line[i + 1];
                    w.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c);
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    w.push_back(line[i++]);
                }
            }
            if (!closed) {
                *error = "unclosed quote at column " + std::to_string(open + 1) + ": " +
                         line.substr(open, 40);
                return false;
            }
        } else {
            // Outside quotes a quote or backslash is an ordinary character, so a"b stays the one
            // word a"b.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w.push_back(line[i++]);
        }
        // A quoted "" adds an empty word. Words are appended to what the vector already holds, and
        // on an unclosed quote the words before it have already been added.
        words->push_back(w);
    }
    return true;
}

std::string ShowWord(const std::string& word) {
    // An empty word, or one holding a blank, a newline or a quote, is quoted so that SplitWords
    // reads it back as the same word.
    if (!word.empty() && word.find_first_of(" \t\r\n\"") == std::string::npos)
        return word;
    return Quoted(word);
}

std::string Quoted(const std::string& word) {
    std::string out = "\"";
    for (const char c : word) {
        if (c == '"' || c == '\\')
            out += '\\';
        // Only the newline is rewritten as an escape. Tabs and carriage returns stay raw, which
        // SplitWords keeps as they are inside quotes.
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out + "\"";
}

std::string ShowWords(const Words& words) {
    std::string out;
    for (const auto& w : words)
        out += (out.empty() ? "" : " ") + ShowWord(w);
    return out;
}

std::string ReadNumber(const std::string& word, double* out) {
    errno = 0;
    char* end = nullptr;
    const double v = word.empty() ? 0 : std::strtod(word.c_str(), &end);
    // The whole word must be consumed, so "1.5x" fails here, and so does "nan". "inf" parses and
    // is refused on the next test.
    if (word.empty() || end != word.c_str() + word.size() || std::isnan(v))
        return Quoted(word) + " is not a number";
    // ERANGE with a magnitude above 1 means overflow. Underflow also sets ERANGE but leaves a tiny
    // value, so "1e-400" is accepted.
    if (std::isinf(v) || (errno == ERANGE && std::fabs(v) > 1))
        return Quoted(word) + " is beyond the range of numbers";
    *out = v;
    return "";
}

std::string ReadInt(const std::string& word, int64_t lo, int64_t hi, int64_t* out) {
    const std::string range =
        " (a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    // The sign is removed by hand because strtoull would accept "-5" by wrapping it around. The
    // check on the first digit then refuses "--5", "+-5" and a leading space, which strtoull would
    // otherwise skip.
    const bool negative = !word.empty() && word[0] == '-';
    const std::string digits =
        negative || (!word.empty() && word[0] == '+') ? word.substr(1) : word;
    // A hexadecimal word needs a digit after the prefix. "0x" alone is read as decimal, and
    // strtoull stops at the x.
    const bool hex =
        digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (digits.empty() || digits[0] == '-' || digits[0] == '+' || digits[0] == ' ')
        return Quoted(word) + " is not a whole number" + range;
    errno = 0;
    char* end = nullptr;
    const unsigned long long mag =
        std::strtoull(digits.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    // Either nothing was parsed or text follows the digits, as in "12abc" or "1.5".
    if (end == digits.c_str() + (hex ? 2 : 0) || *end != 0)
        return Quoted(word) + " is not a whole number" + range;
    const auto limit = static_cast<unsigned long long>(std::numeric_limits<int64_t>::max());
    // The magnitude may reach 2^63 only when the word is negative, so -9223372036854775808 is the
    // one value above the int64 maximum that is accepted.
    if (errno == ERANGE || mag > limit + (negative ? 1 : 0))
        return Quoted(word) + " is out of range" + range;
    // Negating 2^63 as an int64 would overflow, so that magnitude maps straight to the minimum.
    const int64_t v = negative ? (mag == limit + 1 ? std::numeric_limits<int64_t>::min()
                                                   : -static_cast<int64_t>(mag))
                               : static_cast<int64_t>(mag);
    if (v < lo || v > hi)
        return Quoted(word) + " is out of range" + range;
    *out = v;
    return "";
}

std::string ReadInt32(const std::string& word, int32_t lo, int32_t hi, int32_t* out) {
    int64_t v = 0;
    // lo and hi widen to int64, so ReadInt checks the range and the cast that follows cannot lose
    // bits.
    const std::string why = ReadInt(word, lo, hi, &v);
    if (why.empty())
        *out = static_cast<int32_t>(v);
    return why;
}

std::string ReadCode(const std::string& word, GSErrCode* out) {
    int64_t v = 0;
    // The range from the int32 minimum to the uint32 maximum accepts both signed and unsigned
    // spellings. Through the uint32 cast, "-1" and "0xffffffff" give the same code.
    if (!ReadInt(word, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(),
                 &v)
             .empty())
        return Quoted(word) + " is not a 32-bit code (0x00000000 to 0xffffffff, or -2147483648 "
                              "to 2147483647)";
    *out = static_cast<GSErrCode>(static_cast<uint32_t>(v));
    return "";
}

std::string ReadJson(const std::string& word, picojson::value* out) {
    std::string err;
    try {
        // Any std::exception thrown by the parser is reported as an out-of-range number. A
        // returned error text means the word is not JSON.
        err = picojson::parse(*out, word);
    } catch (const std::exception&) {
        return Quoted(word) + " holds a number beyond the range of numbers";
    }
    if (!err.empty())
        return Quoted(word) + " is not JSON";
    return "";
}

} // namespace hostsim
