// Reading the stand-in host's JSON files: a parse that keeps numbers beyond
// the double range as a mark instead of throwing, and typed field reads that
// say which field is wrong and why.
#pragma once

#include "acapi/HostTypes.h"

#include <cstddef>
#include <initializer_list>
#include <map>
#include <picojson.h>
#include <string>
#include <vector>

namespace hostsim {

// Parses text; false with picojson's message. A number beyond the double
// range (1e999) is kept as a value that IsOutOfRange recognises.
bool ParseJsonText(const std::string& text, picojson::value* out, std::string* error);
bool IsOutOfRange(const picojson::value& v);

// Where a value lies in a text: [begin, end).
struct JsonSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// A text's top level, found without building its values.
struct JsonTopLevel {
    bool isObject = false;
    // Each key's value; of a repeated key the last, as a parse keeps it.
    std::map<std::string, JsonSpan> fields;
    // Whether the value under the items key is an array, and its items.
    bool itemsArray = false;
    std::vector<JsonSpan> items;
};

// Checks text as ParseJsonText would (the same answer, the same message)
// without building its values, and finds its top level's fields and the
// items of the array under itemsKey.
bool ScanJsonText(const std::string& text, const std::string& itemsKey, JsonTopLevel* out,
                  std::string* error);
// Parses a value ScanJsonText found in the same text.
void ParseJsonSpan(const std::string& text, JsonSpan span, picojson::value* out);
// "a number", "a text", ... for messages; "a number beyond the double range" for the mark.
std::string JsonKind(const picojson::value& v);

// The fields of one JSON object; each read leaves its output alone when the
// key is absent and, on a bad value, answers false with Error() naming the
// place and the field.
class JsonFields {
  public:
    JsonFields(const picojson::value& v, std::string place);

    bool IsObject() const { return object_ != nullptr; }
    bool Has(const char* key) const;
    const picojson::value* Get(const char* key) const;

    bool Number(const char* key, double* out);
    // A whole number in [lo, hi].
    bool Int(const char* key, int64_t lo, int64_t hi, int64_t* out);
    bool Int32(const char* key, int32_t* out);
    bool Int16(const char* key, int16_t lo, int16_t* out);
    bool Flag(const char* key, bool* out);
    bool Text(const char* key, std::string* out);
    bool Coord(const char* key, API_Coord* out);
    // An array; null when absent.
    bool Array(const char* key, const picojson::array** out);

    // Fails, naming the first key that is not among known (a typo must not
    // silently become a default) and the keys known here.
    bool OnlyKeys(std::initializer_list<const char*> known);
    bool OnlyKeys(std::initializer_list<const char*> known,
                  std::initializer_list<const char*> moreKnown);

    // Fails with a message about this field.
    bool Fail(const char* key, const std::string& problem);
    bool Fail(const std::string& problem);
    // Fails with the message of a nested object's fields.
    bool Take(const JsonFields& inner) {
        error_ = inner.error_;
        return false;
    }
    const std::string& Error() const { return error_; }
    const std::string& Place() const { return place_; }

  private:
    const picojson::object* object_ = nullptr;
    std::string place_;
    std::string error_;
};

// A coordinate pair [x, y] of finite numbers.
bool CoordFromJson(const picojson::value& v, API_Coord* out, std::string* problem);

} // namespace hostsim
