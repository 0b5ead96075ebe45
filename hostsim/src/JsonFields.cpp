#include "JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

namespace hostsim {

namespace {

// Text that no JSON string of ours holds: the mark of a number beyond range.
const char kOutOfRange[] = "\x01number beyond the double range\x01";

// picojson's own context, except that a number beyond the double range is
// kept as the mark instead of throwing std::overflow_error.
class SafeContext {
  public:
    // out is where this level's value goes. depths is how many more arrays may open below this
    // point, and callers start it at 100.
    SafeContext(picojson::value* out, std::size_t depths) : out_(out), depths_(depths) {}
    bool set_null() {
        *out_ = picojson::value();
        return true;
    }
    bool set_bool(bool b) {
        *out_ = picojson::value(b);
        return true;
    }
#ifdef PICOJSON_USE_INT64
    bool set_int64(int64_t i) {
        *out_ = picojson::value(i);
        return true;
    }
#endif
    // Only finite doubles stay numbers; for example 1e999 parses to infinity and is stored as the
    // mark string, which IsOutOfRange and JsonKind then recognise.
    bool set_number(double f) {
        *out_ = std::isfinite(f) ? picojson::value(f) : picojson::value(std::string(kOutOfRange));
        return true;
    }
    // Creates an empty string value in place and lets picojson fill it directly.
    template <typename Iter> bool parse_string(picojson::input<Iter>& in) {
        *out_ = picojson::value(picojson::string_type, false);
        return picojson::_parse_string(out_->get<std::string>(), in);
    }
    // Each nested array uses one level of the budget, which parse_array_stop gives back; with none
    // left the parse fails.
    bool parse_array_start() {
        if (depths_ == 0)
            return false;
        --depths_;
        *out_ = picojson::value(picojson::array_type, false);
        return true;
    }
    template <typename Iter> bool parse_array_item(picojson::input<Iter>& in, std::size_t) {
        picojson::array& a = out_->get<picojson::array>();
        a.push_back(picojson::value());
        // The item's context gets the already reduced budget, so nesting inside the item counts on
        // from this level.
        SafeContext ctx(&a.back(), depths_);
        return picojson::_parse(ctx, in);
    }
    bool parse_array_stop(std::size_t) {
        ++depths_;
        return true;
    }
    bool parse_object_start() {
        if (depths_ == 0)
            return false;
        *out_ = picojson::value(picojson::object_type, false);
        return true;
    }
    template <typename Iter>
    bool parse_object_item(picojson::input<Iter>& in, const std::string& key) {
        picojson::object& o = out_->get<picojson::object>();
        // o[key] overwrites an earlier value under a repeated key, so the last occurrence wins.
        SafeContext ctx(&o[key], depths_);
        return picojson::_parse(ctx, in);
    }
    bool parse_object_stop() {
        ++depths_;
        return true;
    }

  private:
    picojson::value* out_;
    std::size_t depths_;
};

// SafeContext's checks without its values: the top level's fields and the
// items of one of its arrays are noted where they lie.
class ScanContext {
  public:
    using Iter = std::string::const_iterator;

    // Only the top level's context gets top and itemsKey. The context for the value under the
    // items key gets top_ and items_ set afterwards. Every nested context gets nulls and only
    // checks syntax.
    ScanContext(Iter base, std::size_t depths, JsonTopLevel* top, const std::string* itemsKey)
        : base_(base), depths_(depths), top_(top), itemsKey_(itemsKey) {}

    bool set_null() { return true; }
    bool set_bool(bool) { return true; }
#ifdef PICOJSON_USE_INT64
    bool set_int64(int64_t) {
        return true;
    }
#endif
    bool set_number(double) {
        return true;
    }
    // The dummy string discards the characters, so only the string's syntax is checked.
    bool parse_string(picojson::input<Iter>& in) {
        picojson::null_parse_context::dummy_str s;
        return picojson::_parse_string(s, in);
    }
    // In the items value's context, an array start is what shows that the value under the items
    // key is an array.
    bool parse_array_start() {
        if (depths_ == 0)
            return false;
        --depths_;
        if (items_ != nullptr)
            top_->itemsArray = true;
        return true;
    }
    bool parse_array_item(picojson::input<Iter>& in, std::size_t) {
        // The item's own context has no top or items, so arrays and objects inside an item are
        // only checked.
        ScanContext ctx(base_, depths_, nullptr, nullptr);
        if (items_ == nullptr)
            return picojson::_parse(ctx, in);
        const std::size_t begin = Offset(in);
        if (!picojson::_parse(ctx, in))
            return false;
        items_->push_back({begin, Offset(in)});
        return true;
    }
    bool parse_array_stop(std::size_t) {
        ++depths_;
        return true;
    }
    bool parse_object_start() {
        if (depths_ == 0)
            return false;
        // Only the top level's own object sets isObject. The items value's context also has top_,
        // but items_ is set there, and nested contexts have no top_.
        if (top_ != nullptr && items_ == nullptr)
            top_->isObject = true;
        return true;
    }
    bool parse_object_item(picojson::input<Iter>& in, const std::string& key) {
        ScanContext ctx(base_, depths_, nullptr, nullptr);
        // Fields of nested objects, including objects in the items array, are only checked and not
        // recorded.
        if (top_ == nullptr || items_ != nullptr)
            return picojson::_parse(ctx, in);
        // A field of the top level.
        if (key == *itemsKey_) {
            // A repeated items key starts its items over, matching a parse that keeps the last
            // value. The child context then records the array start and each item.
            top_->itemsArray = false;
            top_->items.clear();
            ctx.top_ = top_;
            ctx.items_ = &top_->items;
        }
        const std::size_t begin = Offset(in);
        if (!picojson::_parse(ctx, in))
            return false;
        // Assigning by key keeps the span of the last occurrence of a repeated key.
        top_->fields[key] = {begin, Offset(in)};
        return true;
    }
    bool parse_object_stop() {
        ++depths_;
        return true;
    }

  private:
    // Where the input stands; the character it last read is never a line
    // end here, so the line count stays as the parse keeps it.
    std::size_t Offset(picojson::input<Iter>& in) const {
        return static_cast<std::size_t>(in.cur() - base_);
    }

    Iter base_;
    std::size_t depths_;
    JsonTopLevel* top_;                      // the top level's context, or the items array's
    const std::string* itemsKey_;            // the top level's context
    std::vector<JsonSpan>* items_ = nullptr; // the items array's context
};

} // namespace

namespace {

// picojson quotes the whole rest of the line after a syntax error (a project
// written on one line puts all of it into the message): keep a few dozen
// characters and say at which column they start.
std::string ShortSyntaxError(const std::string& text, const std::string& err) {
    constexpr std::size_t Context = 40;
    const std::string near = " near: ";
    const std::size_t at = err.find(near);
    const std::string lineMark = "at line ";
    const std::size_t lineAt = err.find(lineMark);
    if (at == std::string::npos || lineAt == std::string::npos)
        return err.size() > 200 ? err.substr(0, 200) + "..." : err;
    const std::string rest = err.substr(at + near.size());
    std::string out = err.substr(0, at);
    // The column: where the rest begins in its line.
    const long line = std::strtol(err.c_str() + lineAt + lineMark.size(), nullptr, 10);
    std::size_t begin = 0;
    for (long n = 1; n < line && begin != std::string::npos; ++n) {
        begin = text.find('\n', begin);
        if (begin != std::string::npos)
            ++begin;
    }
    if (begin != std::string::npos) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        // The rest runs to the end of its line, so it starts at end - rest.size(). For example, a
        // 10-character line with a 4-character rest gives column 7. When the rest is longer than
        // the line, no column is given.
        if (end - begin >= rest.size())
            out += ", column " + std::to_string(end - begin - rest.size() + 1);
    }
    // A rest over 40 characters is cut to its first 40 followed by "...".
    out += near + (rest.size() > Context ? rest.substr(0, Context) + "..." : rest);
    return out;
}

} // namespace

namespace {

// Runs picojson's parser with ctx over the whole text; false with the short
// syntax error when the text is not JSON.
template <class Context> bool RunParser(Context& ctx, const std::string& text, std::string* error) {
    std::string err;
    // Only err shows a failure; the iterator picojson returns is not used.
    picojson::_parse(ctx, text.begin(), text.end(), &err);
    if (err.empty())
        return true;
    if (error)
        *error = ShortSyntaxError(text, err);
    return false;
}

} // namespace

bool ParseJsonText(const std::string& text, picojson::value* out, std::string* error) {
    // Uses the same 100-level budget as ScanJsonText and ParseJsonSpan.
    SafeContext ctx(out, 100);
    return RunParser(ctx, text, error);
}

bool ScanJsonText(const std::string& text, const std::string& itemsKey, JsonTopLevel* out,
                  std::string* error) {
    *out = JsonTopLevel();
    // The reset above leaves no fields from an earlier scan. This context holds out and itemsKey,
    // which marks it as the top level's.
    ScanContext ctx(text.begin(), 100, out, &itemsKey);
    return RunParser(ctx, text, error);
}

// The span gets a fresh 100-level budget. An error here means the span did not come from a scan of
// this same text, so it throws logic_error instead of answering false.
void ParseJsonSpan(const std::string& text, JsonSpan span, picojson::value* out) {
    SafeContext ctx(out, 100);
    std::string err;
    const auto begin = text.begin() + static_cast<std::ptrdiff_t>(span.begin);
    picojson::_parse(ctx, begin, text.begin() + static_cast<std::ptrdiff_t>(span.end), &err);
    if (!err.empty())
        throw std::logic_error("a value not found by a scan of its text");
}

// Only string values can match, because set_number stores the mark as a string.
bool IsOutOfRange(const picojson::value& v) {
    return v.is<std::string>() && v.get<std::string>() == kOutOfRange;
}

// The mark is tested before is<std::string>; otherwise a number beyond range would be named a
// text.
std::string JsonKind(const picojson::value& v) {
    if (IsOutOfRange(v))
        return "a number beyond the double range";
    if (v.is<picojson::null>())
        return "null";
    if (v.is<bool>())
        return "true or false";
    if (v.is<double>())
        return "a number";
    if (v.is<std::string>())
        return "a text";
    if (v.is<picojson::array>())
        return "an array";
    return "an object";
}

// Needs exactly two items, both numbers. Out-of-range numbers are mark strings and fail the number
// check, which keeps coordinates finite. out is written only when both pass.
bool CoordFromJson(const picojson::value& v, API_Coord* out, std::string* problem) {
    if (!v.is<picojson::array>() || v.get<picojson::array>().size() != 2) {
        *problem = "must be [x, y], not " + JsonKind(v);
        return false;
    }
    const auto& a = v.get<picojson::array>();
    for (const auto& c : a)
        if (!c.is<double>()) {
            *problem = "coordinates must be numbers, not " + JsonKind(c);
            return false;
        }
    *out = {a[0].get<double>(), a[1].get<double>()};
    return true;
}

// object_ points into v, so v must outlive these fields. A non-object leaves object_ null: every
// read then finds no key and succeeds, and OnlyKeys passes.
JsonFields::JsonFields(const picojson::value& v, std::string place) : place_(std::move(place)) {
    if (v.is<picojson::object>())
        object_ = &v.get<picojson::object>();
}

bool JsonFields::Has(const char* key) const {
    return Get(key) != nullptr;
}

const picojson::value* JsonFields::Get(const char* key) const {
    if (object_ == nullptr)
        return nullptr;
    auto it = object_->find(key);
    return it == object_->end() ? nullptr : &it->second;
}

bool JsonFields::OnlyKeys(std::initializer_list<const char*> known) {
    return OnlyKeys(known, {});
}

// Only the first unknown key met is reported, and names are sorted just for its message. For
// example, known {"b", "a"} and key "c" give: unknown key "c" (the keys known here: a, b).
bool JsonFields::OnlyKeys(std::initializer_list<const char*> known,
                          std::initializer_list<const char*> moreKnown) {
    if (object_ == nullptr)
        return true;
    std::vector<std::string> names(known.begin(), known.end());
    names.insert(names.end(), moreKnown.begin(), moreKnown.end());
    for (const auto& kv : *object_) {
        if (std::find(names.begin(), names.end(), kv.first) != names.end())
            continue;
        std::sort(names.begin(), names.end());
        std::string list;
        for (const auto& n : names)
            list += (list.empty() ? "" : ", ") + n;
        return Fail("unknown key \"" + kv.first + "\" (the keys known here: " + list + ")");
    }
    return true;
}

// Each failure overwrites error_, so Error() holds the latest message, such as: P: field "h" must
// be a number, not a text.
bool JsonFields::Fail(const char* key, const std::string& problem) {
    error_ = place_ + ": field \"" + key + "\" " + problem;
    return false;
}

bool JsonFields::Fail(const std::string& problem) {
    error_ = place_ + ": " + problem;
    return false;
}

bool JsonFields::Number(const char* key, double* out) {
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return true;
    if (!v->is<double>())
        return Fail(key, "must be a number, not " + JsonKind(*v));
    *out = v->get<double>();
    return true;
}

bool JsonFields::Int(const char* key, int64_t lo, int64_t hi, int64_t* out) {
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return true;
    if (!v->is<double>())
        return Fail(key, "must be a whole number, not " + JsonKind(*v));
    const double d = v->get<double>();
    if (d != std::floor(d))
        return Fail(key, "must be a whole number, not " + v->serialize());
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
        return Fail(key, v->serialize() + " is out of range (" + std::to_string(lo) + " to " +
                             std::to_string(hi) + ")");
    *out = static_cast<int64_t>(d);
    return true;
}

bool JsonFields::Int32(const char* key, int32_t* out) {
    // v starts at the current value, so an absent key casts the same value back and leaves *out
    // unchanged.
    int64_t v = *out;
    if (!Int(key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), &v))
        return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// Only the lower bound comes from the caller; the upper bound is always int16's maximum.
bool JsonFields::Int16(const char* key, int16_t lo, int16_t* out) {
    int64_t v = *out;
    if (!Int(key, lo, std::numeric_limits<int16_t>::max(), &v))
        return false;
    *out = static_cast<int16_t>(v);
    return true;
}

bool JsonFields::Flag(const char* key, bool* out) {
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return true;
    if (!v->is<bool>())
        return Fail(key, "must be true or false, not " + JsonKind(*v));
    *out = v->get<bool>();
    return true;
}

bool JsonFields::Text(const char* key, std::string* out) {
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return true;
    // The mark is a string but is refused here, so a too-large number in a text field is reported
    // as a number beyond the double range.
    if (!v->is<std::string>() || IsOutOfRange(*v))
        return Fail(key, "must be a text, not " + JsonKind(*v));
    *out = v->get<std::string>();
    return true;
}

bool JsonFields::Coord(const char* key, API_Coord* out) {
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return true;
    std::string problem;
    if (!CoordFromJson(*v, out, &problem))
        return Fail(key, problem);
    return true;
}

bool JsonFields::Array(const char* key, const picojson::array** out) {
    *out = nullptr;
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return true;
    if (!v->is<picojson::array>())
        return Fail(key, "must be an array, not " + JsonKind(*v));
    *out = &v->get<picojson::array>();
    return true;
}

} // namespace hostsim
