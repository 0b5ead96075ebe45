#include "project/JsonPretty.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace hostsim {

void AppendJsonLine(int depth, std::string* text) {
    static const std::string line = "\n" + std::string(64, ' ');
    const std::size_t n = static_cast<std::size_t>(depth) * 2 + 1;
    if (n <= line.size()) {
        text->append(line, 0, n);
        return;
    }
    *text += '\n';
    text->append(n - 1, ' ');
}

void AppendJsonNumber(double d, std::string* text) {
    char buf[64];
    double whole = 0;
    if (std::fabs(d) < 9007199254740992.0 && std::modf(d, &whole) == 0) {
        if (d == 0 && std::signbit(d)) {
            *text += "-0";
            return;
        }
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(d));
        text->append(buf, r.ptr);
        return;
    }
    if (!std::isfinite(d)) {
        const int n = std::snprintf(buf, sizeof buf, "%.17g", d);
        text->append(buf, static_cast<std::size_t>(n));
        return;
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 17);
    text->append(buf, r.ptr);
}

void AppendJsonString(const std::string& s, std::string* text) {
    *text += '"';
    std::size_t plain = 0; // start of the run of characters written as they are
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char* escape = nullptr;
        switch (c) {
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        case '/':
            escape = "\\/";
            break;
        case '\b':
            escape = "\\b";
            break;
        case '\f':
            escape = "\\f";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\t':
            escape = "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
                continue;
        }
        text->append(s, plain, i - plain);
        plain = i + 1;
        if (escape) {
            *text += escape;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c & 0xff);
            text->append(buf, 6);
        }
    }
    text->append(s, plain, s.size() - plain);
    *text += '"';
}

void AppendPrettyJson(const picojson::value& v, int depth, std::string* text) {
    if (v.is<picojson::array>()) {
        const auto& a = v.get<picojson::array>();
        *text += '[';
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i != 0)
                *text += ',';
            AppendJsonLine(depth + 1, text);
            AppendPrettyJson(a[i], depth + 1, text);
        }
        if (!a.empty())
            AppendJsonLine(depth, text);
        *text += ']';
    } else if (v.is<picojson::object>()) {
        const auto& o = v.get<picojson::object>();
        *text += '{';
        bool first = true;
        for (const auto& [key, value] : o) {
            if (!first)
                *text += ',';
            first = false;
            AppendJsonLine(depth + 1, text);
            AppendJsonString(key, text);
            *text += ": ";
            AppendPrettyJson(value, depth + 1, text);
        }
        if (!o.empty())
            AppendJsonLine(depth, text);
        *text += '}';
    } else if (v.is<std::string>()) {
        AppendJsonString(v.get<std::string>(), text);
    } else if (v.is<double>()) {
        AppendJsonNumber(v.get<double>(), text);
    } else if (v.is<bool>()) {
        *text += v.get<bool>() ? "true" : "false";
    } else {
        *text += "null";
    }
}

} // namespace hostsim
