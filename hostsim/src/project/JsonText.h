// A growing text that JSON is written into: room for a piece is made once,
// then its bytes are stored without the checks and calls of a std::string
// append for each character.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace hostsim {

class JsonText {
  public:
    std::size_t size() const { return used_; }
    bool empty() const { return used_ == 0; }
    std::string_view View() const { return {buf_.data(), used_}; }
    std::string_view View(std::size_t from) const { return {buf_.data() + from, used_ - from}; }
    void Clear() { used_ = 0; }

    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Put(std::string_view s) {
        std::memcpy(Room(s.size()), s.data(), s.size());
        used_ += s.size();
    }
    // A line end and the indentation of a value nested depth levels deep.
    void Line(int depth) {
        const std::size_t n = static_cast<std::size_t>(depth) * 2 + 1;
        if (n >= sizeof Indent) {
            DeepLine(n);
            return;
        }
        // The whole run is copied (one fixed-size move); only n bytes count.
        std::memcpy(Room(sizeof Indent), Indent, sizeof Indent);
        used_ += n;
    }
    // A line end at depth, then the quoted key and its colon.
    template <std::size_t N> void Key(int depth, const char (&key)[N]) {
        Line(depth);
        char* at = Room(N + 3);
        at[0] = '"';
        std::memcpy(at + 1, key, N - 1);
        std::memcpy(at + N, "\": ", 3);
        used_ += N + 3;
    }
    // A number as picojson writes it: whole numbers below 2^53 without a
    // fraction, the others in 17 significant digits.
    void Number(double d);
    // A quoted text with picojson's escapes.
    void String(std::string_view s);
    // A UTF-16 text as String writes its UTF-8 form.
    void String(const std::u16string& s);

  private:
    // Where the next n bytes go; they count once `used_` is moved past them.
    char* Room(std::size_t n) {
        if (buf_.size() - used_ < n)
            Grow(n);
        return buf_.data() + used_;
    }
    void Grow(std::size_t n);
    void DeepLine(std::size_t n);

    // A line end and the blanks of 31 levels (its last byte the terminator).
    static constexpr char Indent[64] =
        "\n                                                              ";

    std::string buf_; // its size is the room; the text is its first used_ bytes
    std::size_t used_ = 0;
};

} // namespace hostsim
