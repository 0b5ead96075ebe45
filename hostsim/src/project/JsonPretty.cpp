/*
 * Writes a picojson value as indented JSON into a JsonText, recursing one level deeper into each
 * array element and object member. The string-pointer form formats into a temporary JsonText and
 * appends its contents.
 */
#include "project/JsonPretty.h"

namespace hostsim {

void AppendPrettyJson(const picojson::value& v, int depth, std::string* text) {
    JsonText t;
    AppendPrettyJson(v, depth, t);
    text->append(t.View());
}

void AppendPrettyJson(const picojson::value& v, int depth, JsonText& text) {
    if (v.is<picojson::array>()) {
        const auto& a = v.get<picojson::array>();
        text.Put('[');
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i != 0)
                text.Put(',');
            text.Line(depth + 1);
            AppendPrettyJson(a[i], depth + 1, text);
        }
        // An empty array stays on one line as [], and an empty object as {}.
        if (!a.empty())
            text.Line(depth);
        text.Put(']');
    } else if (v.is<picojson::object>()) {
        const auto& o = v.get<picojson::object>();
        text.Put('{');
        bool first = true;
        for (const auto& [key, value] : o) {
            if (!first)
                text.Put(',');
            first = false;
            text.Line(depth + 1);
            text.String(std::string_view(key));
            // The key is written with the same escaping as string values.
            text.Put(": ");
            AppendPrettyJson(value, depth + 1, text);
        }
        if (!o.empty())
            text.Line(depth);
        text.Put('}');
    } else if (v.is<std::string>()) {
        text.String(std::string_view(v.get<std::string>()));
    } else if (v.is<double>()) {
        text.Number(v.get<double>());
    } else if (v.is<bool>()) {
        text.Put(v.get<bool>() ? "true" : "false");
    } else {
        text.Put("null");
    }
}

} // namespace hostsim
