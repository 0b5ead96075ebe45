/*
 * Loads a plug-in's JSON resource file into string lists, developer and local ids, and dialog and
 * alert resources. It serves those strings to the plug-in through a C-style callback whose context
 * is the Resources object. Parse clears everything first, so each call replaces the previous
 * contents.
 */
#include "PluginResources.h"

#include "GS/CharCode.h"
#include "Text.h"

#include <cstdint>
#include <cstdlib>
#include <picojson.h>

namespace hostsim {

namespace {

// An id given as a JSON number within the range of int32_t; others are skipped.
void ReadId(const picojson::object& o, const char* key, int32_t* out) {
    // A value that is missing, not a number, NaN or outside int32_t leaves *out as it was;
    // fractions are cut toward zero, so 3.7 gives 3.
    auto it = o.find(key);
    if (it == o.end() || !it->second.is<double>())
        return;
    const double v = it->second.get<double>();
    if (v >= INT32_MIN && v <= INT32_MAX)
        *out = static_cast<int32_t>(v);
}

} // namespace

Resources::Resources() {
    // The callback table carries this object as its context, so Module() is usable only while this
    // object stays at this address.
    module_.context = this;
    module_.GetString = &Resources::GetString;
}

void Resources::Clear() {
    lists_.clear();
    developerId = 0;
    localId = 0;
    dialogs.clear();
    alerts.clear();
}

bool Resources::Parse(const std::string& text, std::string* error) {
    Clear();
    picojson::value root;
    const std::string err = picojson::parse(root, text);
    if (!err.empty() || !root.is<picojson::object>()) {
        if (error)
            *error = "resource file: " + (err.empty() ? "not an object" : err);
        return false;
    }
    const auto& o = root.get<picojson::object>();
    auto strings = o.find("strings");
    if (strings != o.end() && strings->second.is<picojson::object>()) {
        for (const auto& kv : strings->second.get<picojson::object>()) {
            char* end = nullptr;
            // Keys must be whole decimal integers: "12" is used, while "12a" and "" are skipped,
            // as is any value that is not an array.
            const long id = std::strtol(kv.first.c_str(), &end, 10);
            if (end == kv.first.c_str() || *end != 0 || !kv.second.is<picojson::array>())
                continue;
            std::vector<std::string> list;
            for (const auto& s : kv.second.get<picojson::array>())
                list.push_back(s.is<std::string>() ? s.get<std::string>() : std::string());
            lists_[static_cast<int32_t>(id)] = std::move(list);
        }
    }
    auto mdid = o.find("MDID");
    if (mdid != o.end() && mdid->second.is<picojson::object>()) {
        const auto& m = mdid->second.get<picojson::object>();
        ReadId(m, "developer", &developerId);
        ReadId(m, "local", &localId);
    }
    // The dialog parse decides the result; string lists and ids already read stay filled if it
    // fails.
    return ParseDialogResources(o, &dialogs, &alerts, error);
}

bool Resources::Get(int32_t list, int32_t index, std::string* out) const {
    auto it = lists_.find(list);
    // index is 1-based: index 1 returns element 0, and 0 or anything past the list size fails.
    if (it == lists_.end() || index < 1 || index > static_cast<int32_t>(it->second.size()))
        return false;
    *out = it->second[static_cast<std::size_t>(index - 1)];
    return true;
}

GSErrCode Resources::GetString(void* context, int32_t listId, int32_t index, char16_t* buf,
                               int32_t cap) {
    const auto* self = static_cast<const Resources*>(context);
    std::string s;
    // Bad arguments return before buf is touched; an unknown string leaves buf holding an empty
    // string.
    if (self == nullptr || buf == nullptr || cap <= 0)
        return APIERR_BADPARS;
    if (!self->Get(listId, index, &s)) {
        buf[0] = 0;
        return APIERR_BADINDEX;
    }
    // The UTF-8 string is converted to UTF-16 and copied into at most cap units; a failure
    // reported by U16ToBuffer returns APIERR_BADPARS.
    return U16ToBuffer(GS::ConvertFromUtf8(s), buf, static_cast<std::size_t>(cap)) ? NoError
                                                                                   : APIERR_BADPARS;
}

} // namespace hostsim
