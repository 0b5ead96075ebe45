/*
 * Reads the dialogs and alerts of a parsed resource file into maps keyed by id, checking each
 * against the format as it goes. ParseDialogResources runs ParseAll over "dialogs" and then
 * "alerts". ParseAll turns each key into an id and hands the value to ParseDialog or ParseAlert,
 * which use the small readers below. The first broken resource stops the whole read, and Fail puts
 * a message naming it into the optional error text.
 */
#include "DialogResources.h"

#include <cmath>

namespace hostsim {

namespace {

// The one table of kind words, read both by ParseItem and by DialogItemKindName.
struct KindName {
    DialogItemKind kind;
    const char* name;
};
constexpr KindName Kinds[] = {
    {DialogItemKind::Button, "button"}, {DialogItemKind::Static, "static"},
    {DialogItemKind::Edit, "edit"},     {DialogItemKind::Check, "check"},
    {DialogItemKind::Popup, "popup"},   {DialogItemKind::ListView, "listview"},
    {DialogItemKind::User, "user"},
};

// Stores the message only when the caller asked for one, and always gives false so a check can end
// with return Fail(...).
bool Fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// Only one to five decimal digits pass, so std::stol cannot overflow and signs or an empty key
// never reach it. "32768" passes the digit test but fails the range, as does "0".
bool ToId(const std::string& key, int32_t* id) {
    if (key.empty() || key.size() > 5 || key.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *id = static_cast<int32_t>(std::stol(key));
    return *id >= 1 && *id <= 32767;
}

bool Number(const picojson::value& v, double lo, double hi, int32_t* out) {
    if (!v.is<double>())
        return false;
    const double d = v.get<double>();
    // The range test is a negation so that a NaN fails too. With lo 0, 12.0 gives 12, while 12.5
    // and -1 are refused.
    if (!(d >= lo && d <= hi) || d != std::floor(d))
        return false;
    *out = static_cast<int32_t>(d);
    return true;
}

// Needs an array of exactly two whole numbers from 0 to 32767. On false, a may already hold the
// first number.
bool Pair(const picojson::object& o, const char* key, int32_t* a, int32_t* b) {
    const auto it = o.find(key);
    if (it == o.end() || !it->second.is<picojson::array>())
        return false;
    const auto& arr = it->second.get<picojson::array>();
    return arr.size() == 2 && Number(arr[0], 0, 32767, a) && Number(arr[1], 0, 32767, b);
}

bool Text(const picojson::object& o, const char* key, bool required, std::string* out) {
    const auto it = o.find(key);
    // A missing optional key leaves out as it was, so the field keeps its default. A present key
    // of another type fails even when optional.
    if (it == o.end())
        return !required;
    if (!it->second.is<std::string>())
        return false;
    *out = it->second.get<std::string>();
    return true;
}

// Appends each string. One non-string entry fails the list, with the earlier entries already
// appended.
bool Texts(const picojson::value& v, std::vector<std::string>* out) {
    if (!v.is<picojson::array>())
        return false;
    for (const auto& t : v.get<picojson::array>()) {
        if (!t.is<std::string>())
            return false;
        out->push_back(t.get<std::string>());
    }
    return true;
}

bool ParseItem(const picojson::value& v, const std::string& where, DialogItemResource* item,
               std::string* error) {
    if (!v.is<picojson::object>())
        return Fail(error, where + " is not an object");
    const auto& o = v.get<picojson::object>();
    std::string kind;
    bool known = false;
    // A missing or non-text kind leaves known false. The names in Kinds are distinct, so at most
    // one matches.
    if (Text(o, "kind", true, &kind))
        for (const auto& k : Kinds)
            if (kind == k.name) {
                item->kind = k.kind;
                known = true;
            }
    if (!known)
        return Fail(error, where + " has no known \"kind\"");
    if (!Pair(o, "pos", &item->x, &item->y) || !Pair(o, "size", &item->width, &item->height))
        return Fail(error, where + " needs \"pos\" and \"size\", two whole numbers each");
    // List views and user items may carry no text at all. For the other kinds, text is optional
    // and stays empty when absent.
    const bool textless =
        item->kind == DialogItemKind::ListView || item->kind == DialogItemKind::User;
    if ((textless && o.count("text")) || !Text(o, "text", false, &item->text))
        return Fail(error, where + " \"text\" is wrong for a " + kind);
    // Only an edit text may give maxChars. When absent it stays 0, meaning no limit.
    if (o.count("maxChars") && (item->kind != DialogItemKind::Edit ||
                                !Number(o.at("maxChars"), 1, 32767, &item->maxChars)))
        return Fail(error, where + " \"maxChars\" belongs to an edit text, from 1 to 32767");
    if (o.count("entries") &&
        (item->kind != DialogItemKind::Popup || !Texts(o.at("entries"), &item->entries)))
        return Fail(error, where + " \"entries\" belongs to a pop-up, as a list of texts");
    return true;
}

bool ParseDialog(int32_t id, const picojson::value& v, DialogResource* d, std::string* error) {
    const std::string where = "dialog " + std::to_string(id);
    if (!v.is<picojson::object>())
        return Fail(error, where + " is not an object");
    const auto& o = v.get<picojson::object>();
    d->id = id;
    if (!Text(o, "title", true, &d->title))
        return Fail(error, where + " needs a \"title\" text");
    // Size is required. Pos is optional and stays 0, 0 when absent.
    if (!Pair(o, "size", &d->width, &d->height) ||
        (o.count("pos") && !Pair(o, "pos", &d->x, &d->y)))
        return Fail(error, where + " \"size\" and \"pos\" are two whole numbers each");
    const auto items = o.find("items");
    // The cap keeps every item number, counted from 1, within 32767.
    if (items == o.end() || !items->second.is<picojson::array>() ||
        items->second.get<picojson::array>().empty() ||
        items->second.get<picojson::array>().size() > 32767)
        return Fail(error, where + " has no items");
    const auto& arr = items->second.get<picojson::array>();
    d->items.resize(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i)
        if (!ParseItem(arr[i], where + " item " + std::to_string(i + 1), &d->items[i], error))
            return false;
    return true;
}

// Note is optional. There must be one to three buttons, numbered from 1 by their place in the
// list.
bool ParseAlert(int32_t id, const picojson::value& v, AlertResource* a, std::string* error) {
    const std::string where = "alert " + std::to_string(id);
    if (!v.is<picojson::object>())
        return Fail(error, where + " is not an object");
    const auto& o = v.get<picojson::object>();
    a->id = id;
    if (!Text(o, "title", true, &a->title) || !Text(o, "text", true, &a->text) ||
        !Text(o, "note", false, &a->note))
        return Fail(error, where + " needs \"title\" and \"text\" texts");
    if (!o.count("buttons") || !Texts(o.at("buttons"), &a->buttons) || a->buttons.empty() ||
        a->buttons.size() > 3)
        return Fail(error, where + " needs one to three \"buttons\" texts");
    return true;
}

template <class R, class F>
bool ParseAll(const picojson::object& root, const char* key, F parse, std::map<int32_t, R>* out,
              std::string* error) {
    const auto it = root.find(key);
    // An absent key means no resources of that sort and is no error.
    if (it == root.end())
        return true;
    if (!it->second.is<picojson::object>())
        return Fail(error, std::string("\"") + key + "\" is not an object");
    for (const auto& [name, v] : it->second.get<picojson::object>()) {
        int32_t id = 0;
        if (!ToId(name, &id))
            return Fail(error, std::string(key) + ": id " + name + " is no number from 1 to 32767");
        // operator[] creates the entry before parse runs, so a failed parse leaves a partly filled
        // entry behind. ParseDialogResources then discards the whole map.
        if (!parse(id, v, &(*out)[id], error))
            return false;
    }
    return true;
}

} // namespace

const char* DialogItemKindName(DialogItemKind kind) {
    for (const auto& k : Kinds)
        if (k.kind == kind)
            return k.name;
    // Each enumerator has an entry in Kinds, so "?" comes only for a value outside the enum.
    return "?";
}

bool ParseDialogResources(const picojson::object& root, std::map<int32_t, DialogResource>* dialogs,
                          std::map<int32_t, AlertResource>* alerts, std::string* error) {
    // The maps are filled as locals and moved out only when both parts succeed, so on failure the
    // caller's maps are untouched. Alerts are not read once the dialogs fail.
    std::map<int32_t, DialogResource> d;
    std::map<int32_t, AlertResource> a;
    if (!ParseAll(root, "dialogs", ParseDialog, &d, error) ||
        !ParseAll(root, "alerts", ParseAlert, &a, error))
        return false;
    *dialogs = std::move(d);
    *alerts = std::move(a);
    return true;
}

} // namespace hostsim
