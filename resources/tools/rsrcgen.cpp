// Builds a plug-in's resource file from the string-list source.
//
//   rsrcgen <source.json> <output.rsrc> <lf|crlf>
//   rsrcgen <source.json> <output.h> names
//
// The source keeps each list as an object of numbered strings ("1", "2", ...);
// the output keeps them as arrays, string k at element k-1, up to the highest
// number. Numbers a list leaves out become empty strings.
// Line breaks inside strings are written as LF or CR LF.
// Dialog and alert resources ("dialogs", "alerts", keyed by resource id) are
// checked against the format in resources/FORMAT.md and copied with their
// texts' line breaks converted the same way.
// With "names" it writes a C++ header instead: one constant per named string
// of the "names" map (resources/FORMAT.md), so code says Msg::kWallNotVertical
// where it means string 65 of list 130.
#include <picojson.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

bool Fail(const std::string& message) {
    std::cerr << "rsrcgen: " << message << "\n";
    return false;
}

std::string WithLineEnds(const std::string& text, bool crlf) {
    if (!crlf)
        return text;
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

bool ConvertLists(const picojson::object& source, bool crlf, picojson::object* lists) {
    for (const auto& [listId, entries] : source) {
        if (!entries.is<picojson::object>())
            return Fail("list " + listId + " is not an object");
        const picojson::object& numbered = entries.get<picojson::object>();
        std::size_t highest = 0;
        for (const auto& [number, text] : numbered) {
            const bool digits = !number.empty() && number.size() <= 5 && number[0] != '0' &&
                                number.find_first_not_of("0123456789") == std::string::npos;
            if (!digits)
                return Fail("list " + listId + " has a string numbered " + number);
            if (!text.is<std::string>())
                return Fail("list " + listId + " string " + number + " is no text");
            highest = std::max<std::size_t>(highest, std::stoul(number));
        }
        picojson::array strings(highest, picojson::value(std::string()));
        for (const auto& [number, text] : numbered)
            strings[std::stoul(number) - 1] =
                picojson::value(WithLineEnds(text.get<std::string>(), crlf));
        (*lists)[listId] = picojson::value(strings);
    }
    return true;
}

bool IsResourceId(const std::string& id) {
    return !id.empty() && id.size() <= 5 &&
           id.find_first_not_of("0123456789") == std::string::npos && std::stol(id) >= 1 &&
           std::stol(id) <= 32767;
}

bool IsPair(const picojson::value& v) {
    if (!v.is<picojson::array>() || v.get<picojson::array>().size() != 2)
        return false;
    for (const auto& n : v.get<picojson::array>())
        if (!n.is<double>() || n.get<double>() < 0 || n.get<double>() > 32767)
            return false;
    return true;
}

// A text field: absent when optional, else a string, line breaks converted.
bool CopyText(const picojson::object& in, const char* key, bool required, bool crlf,
              const std::string& where, picojson::object* out) {
    const auto it = in.find(key);
    if (it == in.end())
        return required ? Fail(where + " has no \"" + key + "\"") : true;
    if (!it->second.is<std::string>())
        return Fail(where + " \"" + key + "\" is no text");
    (*out)[key] = picojson::value(WithLineEnds(it->second.get<std::string>(), crlf));
    return true;
}

bool ConvertItem(const picojson::value& item, bool crlf, const std::string& where,
                 picojson::array* items) {
    static const char* const Kinds[] = {"button", "static",   "edit", "check",
                                        "popup",  "listview", "user"};
    if (!item.is<picojson::object>())
        return Fail(where + " is not an object");
    const picojson::object& in = item.get<picojson::object>();
    picojson::object out;
    const auto kind = in.find("kind");
    bool known = false;
    for (const char* k : Kinds)
        known = known || (kind != in.end() && kind->second.is<std::string>() &&
                          kind->second.get<std::string>() == k);
    if (!known)
        return Fail(where + " has no known \"kind\"");
    const std::string k = kind->second.get<std::string>();
    out["kind"] = kind->second;
    for (const char* key : {"pos", "size"}) {
        if (!in.count(key) || !IsPair(in.at(key)))
            return Fail(where + " \"" + key + "\" is not two numbers from 0 to 32767");
        out[key] = in.at(key);
    }
    const bool hasText = k != "listview" && k != "user";
    if (!hasText && in.count("text"))
        return Fail(where + " of kind " + k + " has no text");
    if (hasText && !CopyText(in, "text", false, crlf, where, &out))
        return false;
    if (in.count("maxChars")) {
        const picojson::value& m = in.at("maxChars");
        if (k != "edit" || !m.is<double>() || m.get<double>() < 1 || m.get<double>() > 32767)
            return Fail(where + " \"maxChars\" belongs to an edit text, from 1 to 32767");
        out["maxChars"] = m;
    }
    if (in.count("entries")) {
        const picojson::value& e = in.at("entries");
        if (k != "popup" || !e.is<picojson::array>())
            return Fail(where + " \"entries\" belongs to a pop-up, as a list of texts");
        picojson::array entries;
        for (const auto& t : e.get<picojson::array>()) {
            if (!t.is<std::string>())
                return Fail(where + " has an entry that is no text");
            entries.emplace_back(WithLineEnds(t.get<std::string>(), crlf));
        }
        out["entries"] = picojson::value(entries);
    }
    items->emplace_back(out);
    return true;
}

bool ConvertDialogs(const picojson::value& source, bool crlf, picojson::object* dialogs) {
    if (!source.is<picojson::object>())
        return Fail("\"dialogs\" is not an object");
    for (const auto& [id, dialog] : source.get<picojson::object>()) {
        const std::string where = "dialog " + id;
        if (!IsResourceId(id))
            return Fail(where + ": the id is no number from 1 to 32767");
        if (!dialog.is<picojson::object>())
            return Fail(where + " is not an object");
        const picojson::object& in = dialog.get<picojson::object>();
        picojson::object out;
        if (!CopyText(in, "title", true, crlf, where, &out))
            return false;
        if (!in.count("size") || !IsPair(in.at("size")))
            return Fail(where + " \"size\" is not two numbers from 0 to 32767");
        out["size"] = in.at("size");
        if (in.count("pos")) {
            if (!IsPair(in.at("pos")))
                return Fail(where + " \"pos\" is not two numbers from 0 to 32767");
            out["pos"] = in.at("pos");
        }
        if (!in.count("items") || !in.at("items").is<picojson::array>() ||
            in.at("items").get<picojson::array>().empty())
            return Fail(where + " has no items");
        picojson::array items;
        const picojson::array& sourceItems = in.at("items").get<picojson::array>();
        for (std::size_t i = 0; i < sourceItems.size(); ++i)
            if (!ConvertItem(sourceItems[i], crlf, where + " item " + std::to_string(i + 1),
                             &items))
                return false;
        out["items"] = picojson::value(items);
        (*dialogs)[id] = picojson::value(out);
    }
    return true;
}

bool ConvertAlerts(const picojson::value& source, bool crlf, picojson::object* alerts) {
    if (!source.is<picojson::object>())
        return Fail("\"alerts\" is not an object");
    for (const auto& [id, alert] : source.get<picojson::object>()) {
        const std::string where = "alert " + id;
        if (!IsResourceId(id))
            return Fail(where + ": the id is no number from 1 to 32767");
        if (!alert.is<picojson::object>())
            return Fail(where + " is not an object");
        const picojson::object& in = alert.get<picojson::object>();
        picojson::object out;
        if (!CopyText(in, "title", true, crlf, where, &out) ||
            !CopyText(in, "text", true, crlf, where, &out) ||
            !CopyText(in, "note", false, crlf, where, &out))
            return false;
        const auto buttons = in.find("buttons");
        if (buttons == in.end() || !buttons->second.is<picojson::array>() ||
            buttons->second.get<picojson::array>().empty() ||
            buttons->second.get<picojson::array>().size() > 3)
            return Fail(where + " needs one to three \"buttons\"");
        picojson::array texts;
        for (const auto& b : buttons->second.get<picojson::array>()) {
            if (!b.is<std::string>())
                return Fail(where + " has a button that is no text");
            texts.emplace_back(WithLineEnds(b.get<std::string>(), crlf));
        }
        out["buttons"] = picojson::value(texts);
        (*alerts)[id] = picojson::value(out);
    }
    return true;
}

bool IsIdentifier(const std::string& name) {
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) &&
           name.find_first_not_of(
               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") ==
               std::string::npos;
}

// The first line of a string, as a comment beside its constant.
std::string CommentText(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    return line.size() < text.size() ? line + " ..." : line;
}

// One namespace per named list: "constexpr int32_t k<Name> = <number>;" with
// the string's text beside it. Every name must name a string of its list.
bool WriteNames(const picojson::value& source, std::ostream& out) {
    out << "// Generated by rsrcgen from Rebarion.strings.json: do not edit.\n"
           "// Named strings of the add-on's string lists, for ReportResAlert and\n"
           "// GetResString.\n"
           "#pragma once\n\n#include <cstdint>\n";
    if (!source.contains("names"))
        return true;
    if (!source.get("names").is<picojson::object>())
        return Fail("\"names\" is not an object");
    const picojson::object& strings = source.get("strings").get<picojson::object>();
    for (const auto& [listId, named] : source.get("names").get<picojson::object>()) {
        const std::string where = "names of list " + listId;
        const auto list = strings.find(listId);
        if (list == strings.end() || !list->second.is<picojson::object>())
            return Fail(where + ": no such string list");
        if (!named.is<picojson::object>() || !named.contains("namespace") ||
            !named.get("namespace").is<std::string>() ||
            !IsIdentifier(named.get("namespace").get<std::string>()) ||
            !named.contains("strings") || !named.get("strings").is<picojson::object>())
            return Fail(where + " needs a \"namespace\" name and a \"strings\" object");
        const picojson::object& texts = list->second.get<picojson::object>();
        std::vector<std::pair<long, std::string>> constants;
        for (const auto& [number, name] : named.get("strings").get<picojson::object>()) {
            const auto text = texts.find(number);
            if (text == texts.end() || !text->second.is<std::string>())
                return Fail(where + ": string " + number + " does not exist");
            if (!name.is<std::string>() || !IsIdentifier(name.get<std::string>()))
                return Fail(where + ": string " + number + " has no valid name");
            for (const auto& other : constants)
                if (other.second == name.get<std::string>())
                    return Fail(where + ": the name " + other.second + " is used twice");
            constants.emplace_back(std::stol(number), name.get<std::string>());
        }
        std::sort(constants.begin(), constants.end());
        out << "\n// String list " << listId << ".\nnamespace "
            << named.get("namespace").get<std::string>() << " {\n";
        for (const auto& [number, name] : constants)
            out << "constexpr int32_t k" << name << " = " << number << "; // \""
                << CommentText(texts.at(std::to_string(number)).get<std::string>()) << "\"\n";
        out << "} // namespace " << named.get("namespace").get<std::string>() << "\n";
    }
    return true;
}

// Writes `text` to `path` through a temporary file, so a failed write leaves
// the old file whole.
bool WriteFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return Fail("cannot write " + temporary);
        out << text;
        if (!out)
            return Fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        return Fail("cannot replace " + path);
    return true;
}

bool Generate(const std::string& sourcePath, const std::string& outputPath, bool crlf, bool names) {
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in)
        return Fail("cannot read " + sourcePath);
    std::stringstream text;
    text << in.rdbuf();

    picojson::value source;
    const std::string error = picojson::parse(source, text.str());
    if (!error.empty())
        return Fail(sourcePath + ": " + error);
    if (!source.is<picojson::object>() || !source.contains("strings") ||
        !source.get("strings").is<picojson::object>() || !source.contains("MDID"))
        return Fail(sourcePath + ": needs \"strings\" and \"MDID\"");
    if (names) {
        std::ostringstream header;
        return WriteNames(source, header) && WriteFile(outputPath, header.str());
    }

    picojson::object lists;
    if (!ConvertLists(source.get("strings").get<picojson::object>(), crlf, &lists))
        return false;

    picojson::object output;
    output["strings"] = picojson::value(lists);
    output["MDID"] = source.get("MDID");
    if (source.contains("icons") && source.get("icons").is<picojson::object>()) {
        picojson::array icons;
        for (const auto& entry : source.get("icons").get<picojson::object>()) {
            const std::string& id = entry.first;
            if (id.empty() || id.size() > 9 ||
                id.find_first_not_of("0123456789") != std::string::npos)
                return Fail("icon id " + id + " is no number");
            icons.emplace_back(static_cast<double>(std::stol(id)));
        }
        output["icons"] = picojson::value(icons);
    }

    if (source.contains("dialogs")) {
        picojson::object dialogs;
        if (!ConvertDialogs(source.get("dialogs"), crlf, &dialogs))
            return false;
        output["dialogs"] = picojson::value(dialogs);
    }
    if (source.contains("alerts")) {
        picojson::object alerts;
        if (!ConvertAlerts(source.get("alerts"), crlf, &alerts))
            return false;
        output["alerts"] = picojson::value(alerts);
    }

    return WriteFile(outputPath, picojson::value(output).serialize(true));
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[3] : "";
    if (mode != "lf" && mode != "crlf" && mode != "names") {
        std::cerr << "usage: rsrcgen <source.json> <output.rsrc> <lf|crlf>\n"
                     "       rsrcgen <source.json> <output.h> names\n";
        return 2;
    }
    return Generate(argv[1], argv[2], mode == "crlf", mode == "names") ? 0 : 1;
}
