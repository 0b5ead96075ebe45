/*
 * Reads the geometry library's polygon answer in one pass over the text, with no tree built.
 * Reader holds a cursor over the bytes. Value checks and skips a value of any kind, while Array
 * and Object hand each element or member to a callback, so ReadPolygon, ReadLoops and ReadPoint
 * fill AnswerPolygon fields as their keys are met. A syntax fault returns false up every level at
 * once. A value of the wrong kind is still parsed to its end but clears a fits flag that the
 * caller tests afterwards. An arrays budget passed down each call limits how deep arrays may nest.
 */
#include "generation/WallPolygonAnswer.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// Arrays may lie this many one inside another; objects do not count.
constexpr int kArrayDepth = 100;

// Takes an int so that Peek's -1 end marker is simply not a digit.
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// A looser set than a number's grammar, so a run such as "1.2.3" is taken whole and then judged as
// one piece.
bool IsNumberChar(char c) {
    return IsDigit(c) || c == '+' || c == '-' || c == 'e' || c == 'E' || c == '.';
}

// -?d+(.d+)?([eE][+-]?d+)?: read alike by from_chars and strtod.
bool IsPlainNumber(const char* p, const char* end) {
    // Moves the shared p past a run of digits and tells whether it took at least one.
    const auto digits = [&] {
        const char* start = p;
        while (p != end && IsDigit(*p))
            ++p;
        return p != start;
    };
    if (p != end && *p == '-')
        ++p;
    if (!digits())
        return false;
    // A '.' must be followed by a digit for the run to count as plain.
    if (p != end && *p == '.') {
        ++p;
        if (!digits())
            return false;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        if (!digits())
            return false;
    }
    // True only when the pattern ends exactly at end; any trailing byte sends the run to the
    // strtod path in Number.
    return p == end;
}

// A null out means the caller only checks the text. Code points up to 0x10FFFF come from
// CodePoint. Example: 0xE9 is below 0x800, so it is written as 0xC3 then 0xA9.
void AppendUtf8(std::string* out, int c) {
    if (out == nullptr)
        return;
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xc0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xe0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
        out->push_back(static_cast<char>(0xf0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
}

// Reads the text from its start; each reader answers false on a syntax
// fault. The "...Of" readers read a value of one expected kind and, for a
// value of another kind, only check it and set *fits to false.
class Reader {
  public:
    // The range is half-open; the reader only points into the caller's text and does not own it.
    Reader(const char* p, const char* end) : p_(p), end_(end) {}

    // The next byte after white space (not taken), -1 at the end.
    int Peek() {
        // Only the four JSON white-space bytes are skipped; any other byte ends the skip.
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
        // The byte is cast to unsigned char so that bytes above 0x7f stay positive and cannot be
        // mistaken for the -1 end marker.
        return p_ == end_ ? -1 : static_cast<unsigned char>(*p_);
    }

    bool Expect(char c) {
        if (Peek() != static_cast<unsigned char>(c))
            return false;
        ++p_;
        return true;
    }

    // Checks one value of any kind and keeps nothing; arrays is the nesting budget still left.
    bool Value(int arrays) {
        const int c = Peek();
        switch (c) {
        case 'n':
            return Word("null");
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case '"':
            // Passes the opening quote; String(nullptr) checks the escapes without building any
            // text.
            ++p_;
            return String(nullptr);
        case '[':
            return Array(arrays, [&](int inner) { return Value(inner); });
        case '{':
            // An object hands its members the same budget, so objects never use up depth.
            return Object(arrays, [&](std::string_view, int inner) { return Value(inner); });
        default:
            // A number may start only with a digit or '-'; '+', '.' or any other byte is a syntax
            // fault.
            if (IsDigit(c) || c == '-') {
                double d = 0.0;
                return Number(&d);
            }
            return false;
        }
    }

    // item(arraysLeft) reads one element.
    template <class Item> bool Array(int arrays, Item&& item) {
        // With kArrayDepth at 100, the 100th nested array hands 0 to its elements, so a 101st
        // array inside it is refused here.
        if (arrays == 0)
            return false;
        ++p_; // '['
        // An empty array is accepted without calling item.
        if (Expect(']'))
            return true;
        // A trailing comma, as in "[1,]", makes item meet ']' and fail.
        do {
            if (!item(arrays - 1))
                return false;
        } while (Expect(','));
        return Expect(']');
    }

    // member(key, arraysLeft) reads one member's value.
    template <class Member> bool Object(int arrays, Member&& member) {
        // An object is still refused at a zero budget, even though it does not lower the budget.
        if (arrays == 0)
            return false;
        ++p_; // '{'
        if (Expect('}'))
            return true;
        // One buffer is reused for every escaped key, so a key view is valid only until the next
        // key is read; member finishes with it before that.
        std::string decoded;
        do {
            std::string_view key;
            if (!Expect('"') || !Key(&key, &decoded) || !Expect(':'))
                return false;
            if (!member(key, arrays))
                return false;
        } while (Expect(','));
        return Expect('}');
    }

    // On a value of another kind, fits is cleared and the result is the syntax check alone, so the
    // read goes on past that value. fits is never set back to true here.
    template <class Item> bool ArrayOf(int arrays, bool* fits, Item&& item) {
        if (Peek() != '[') {
            *fits = false;
            return Value(arrays);
        }
        return Array(arrays, item);
    }

    template <class Member> bool ObjectOf(int arrays, bool* fits, Member&& member) {
        if (Peek() != '{') {
            *fits = false;
            return Value(arrays);
        }
        return Object(arrays, member);
    }

    // Works like ArrayOf: a value that is not a number clears fits but is still checked for
    // syntax.
    bool NumberOf(int arrays, double* value, bool* fits) {
        const int c = Peek();
        if (IsDigit(c) || c == '-')
            return Number(value);
        *fits = false;
        return Value(arrays);
    }

  private:
    // Compares letter by letter from the current byte; "nul" at the end of the text answers false.
    bool Word(const char* word) {
        for (; *word != '\0'; ++word, ++p_)
            if (p_ == end_ || *p_ != *word)
                return false;
        return true;
    }

    // Every byte that may belong to a number, read whole as strtod reads
    // it; a number out of range is refused.
    bool Number(double* value) {
        // Takes the locale-independent from_chars path when the run is plain. Anything else, or an
        // out-of-range result such as 1e400, is read again with strtod.
        const char* start = p_;
        while (p_ != end_ && IsNumberChar(*p_))
            ++p_;
        if (IsPlainNumber(start, p_)) {
            const std::from_chars_result r = std::from_chars(start, p_, *value);
            if (r.ec == std::errc() && r.ptr == p_)
                return true;
        }
        std::string s(start, p_);
        // strtod follows the C locale's decimal point, so each '.' is replaced by it. For example,
        // "2.5" still reads as 2.5 under a comma locale.
        const char* point = std::localeconv()->decimal_point;
        if (point[0] != '.' || point[1] != '\0') {
            std::string local;
            for (const char c : s)
                local += c == '.' ? std::string(point) : std::string(1, c);
            s = std::move(local);
        }
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        // The whole run must be used, and the value must be finite; 1e400 becomes infinity in
        // strtod and is refused here.
        if (end != s.c_str() + s.size() || !std::isfinite(d))
            return false;
        *value = d;
        return true;
    }

    // A member's key, after the opening quote: the text itself when it holds
    // no escape, else its decoded form kept in decoded.
    bool Key(std::string_view* key, std::string* decoded) {
        // Fast path: scans to the closing quote and gives back a view into the text, with no copy,
        // when the key has no escape or control byte.
        const char* start = p_;
        const char* q = start;
        while (q != end_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= ' ')
            ++q;
        if (q != end_ && *q == '"') {
            *key = std::string_view(start, static_cast<std::size_t>(q - start));
            p_ = q + 1;
            return true;
        }
        // p_ has not moved yet, so String reads the key again from its start and decodes it.
        decoded->clear();
        if (!String(decoded))
            return false;
        *key = *decoded;
        return true;
    }

    // After the opening quote; out (when given) gets the text.
    bool String(std::string* out) {
        while (p_ != end_) {
            // Control bytes are refused. Bytes from 0x80 upward are copied as they are.
            const unsigned char c = static_cast<unsigned char>(*p_++);
            if (c < ' ')
                return false;
            if (c == '"')
                return true;
            if (c != '\\') {
                if (out != nullptr)
                    out->push_back(static_cast<char>(c));
                continue;
            }
            if (p_ == end_)
                return false;
            // '"', '\\' and '/' stand for themselves; the other single-letter escapes become their
            // control bytes.
            char e = *p_++;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                break;
            case 'b':
                e = '\b';
                break;
            case 'f':
                e = '\f';
                break;
            case 'n':
                e = '\n';
                break;
            case 'r':
                e = '\r';
                break;
            case 't':
                e = '\t';
                break;
            case 'u':
                // CodePoint appends its own bytes, so continue skips the push below.
                if (!CodePoint(out))
                    return false;
                continue;
            default:
                return false;
            }
            if (out != nullptr)
                out->push_back(e);
        }
        return false;
    }

    // Reads exactly four hex digits and moves p_ past them. Example: "00e9" gives 0xE9. A short
    // text or a non-hex byte gives -1.
    int QuadHex() {
        int c = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            if (p_ == end_)
                return -1;
            const char h = *p_;
            if (IsDigit(h))
                c = c * 16 + (h - '0');
            else if (h >= 'A' && h <= 'F')
                c = c * 16 + (h - 'A' + 10);
            else if (h >= 'a' && h <= 'f')
                c = c * 16 + (h - 'a' + 10);
            else
                return -1;
        }
        return c;
    }

    // After "\u": one code point, a surrogate pair as two escapes.
    bool CodePoint(std::string* out) {
        int c = QuadHex();
        if (c == -1)
            return false;
        if (c >= 0xd800 && c <= 0xdfff) {
            if (c >= 0xdc00)
                return false;
            if (p_ == end_ || *p_ != '\\' || p_ + 1 == end_ || p_[1] != 'u')
                return false;
            p_ += 2;
            const int low = QuadHex();
            if (low < 0xdc00 || low > 0xdfff)
                return false;
            c = (((c - 0xd800) << 10) | ((low - 0xdc00) & 0x3ff)) + 0x10000;
        }
        AppendUtf8(out, c);
        return true;
    }

    const char* p_;
    const char* end_;
};

bool ReadPoint(Reader& in, int arrays, AnswerPoint* point, bool* fits) {
    // Each flag marks that its key was met and is cleared by NumberOf when the value is not a
    // number. If either key is missing, fits is cleared; if a key repeats, its last value is kept.
    bool x = false, z = false;
    const bool read = in.ObjectOf(arrays, fits, [&](std::string_view key, int inner) {
        if (key == "x") {
            x = true;
            return in.NumberOf(inner, &point->x, &x);
        }
        if (key == "z") {
            z = true;
            return in.NumberOf(inner, &point->z, &z);
        }
        return in.Value(inner);
    });
    if (!x || !z)
        *fits = false;
    return read;
}

// Each loop and point is appended before it is read, so a failed read leaves partly filled entries
// behind; the overall answer is then false. fits here is ReadPolygon's flag for "loops".
bool ReadLoops(Reader& in, int arrays, std::vector<std::vector<AnswerPoint>>* loops, bool* fits) {
    return in.ArrayOf(arrays, fits, [&](int inner) {
        loops->emplace_back();
        std::vector<AnswerPoint>& loop = loops->back();
        return in.ArrayOf(inner, fits, [&](int innermost) {
            loop.emplace_back();
            return ReadPoint(in, innermost, &loop.back(), fits);
        });
    });
}

bool ReadPolygon(Reader& in, int arrays, AnswerPolygon* polygon, bool* fits) {
    bool loops = false, outer = false;
    const bool read = in.ObjectOf(arrays, fits, [&](std::string_view key, int inner) {
        if (key == "loops") {
            // Cleared on each "loops" key, so only the last one given is kept.
            polygon->loops.clear();
            loops = true;
            return ReadLoops(in, inner, &polygon->loops, &loops);
        }
        if (key == "outerIndex") {
            outer = true;
            // outerIndex is kept as a double, so any finite number is accepted.
            return in.NumberOf(inner, &polygon->outerIndex, &outer);
        }
        return in.Value(inner);
    });
    if (!loops || !outer)
        *fits = false;
    return read;
}

} // namespace

bool ReadAnswerPolygons(const std::string& text, std::vector<AnswerPolygon>* polygons) {
    Reader in(text.data(), text.data() + text.size());
    // The top-level value must be an object. Text after its closing brace is never read.
    if (in.Peek() != '{')
        return false;
    // fits starts false, so a document without "polygons" answers false. Meeting the key sets it
    // true, and only a field of the wrong kind clears it again.
    bool found = false, fits = false;
    const bool read = in.Object(kArrayDepth, [&](std::string_view key, int arrays) {
        if (key != "polygons")
            return in.Value(arrays);
        // Cleared on each "polygons" key, so the last one given wins.
        polygons->clear();
        found = fits = true;
        return in.ArrayOf(arrays, &fits, [&](int inner) {
            polygons->emplace_back();
            return ReadPolygon(in, inner, &polygons->back(), &fits);
        });
    });
    return read && found && fits;
}
