/*
 * Loads an object library description from JSON text or from a file, and finds the single .lcf
 * file in a folder. ParseLibraryText checks the whole document and turns each entry of "parts"
 * into a LibPart with its name, ownUnID, optional script and default parameters. ReadLibraryPath
 * reads a file, passes its text to ParseLibraryText and puts the path in front of any error. Each
 * path that reports an error checks the error pointer first, so callers may pass null when they
 * want no message.
 */
#include "hostsim/LibraryFile.h"

#include "JsonFields.h"
#include "ParamJson.h"
#include "Text.h"
#include "hostsim/ParamScripts.h"

#include <algorithm>
#include <filesystem>
#include <picojson.h>
#include <set>

namespace hostsim {

namespace {
// Writes the message only when the caller gave somewhere to put it, and returns false so that a
// failing branch can end with a single return Fail(...).
bool Fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}
} // namespace

bool ParseLibraryText(const std::string& text, std::vector<LibPart>* parts, std::string* error) {
    picojson::value root;
    std::string err;
    if (!ParseJsonText(text, &root, &err))
        return Fail(error, "library file: " + err);
    if (!root.is<picojson::object>())
        return Fail(error, "library file: the top level must be an object");
    const auto& o = root.get<picojson::object>();
    auto format = o.find("format");
    if (format == o.end() || !format->second.is<std::string>() ||
        format->second.get<std::string>() != "object-library")
        return Fail(error, "library file: \"format\" must be \"object-library\"");
    auto list = o.find("parts");
    if (list == o.end() || !list->second.is<picojson::array>())
        return Fail(error, "library file: \"parts\" must be an array");
    // Parts are gathered in a local vector, so *parts keeps its old contents when any later part
    // fails.
    std::vector<LibPart> out;
    // ownUnIDs already taken in this file; a second part with the same ID fails the whole file,
    // while names may repeat.
    std::set<std::string> ids;
    for (const auto& pv : list->second.get<picojson::array>()) {
        if (!pv.is<picojson::object>())
            return Fail(error, "library file: a part must be an object");
        const auto& po = pv.get<picojson::object>();
        LibPart part;
        auto name = po.find("name");
        auto id = po.find("ownUnID");
        if (name == po.end() || !name->second.is<std::string>() ||
            name->second.get<std::string>().empty())
            return Fail(error, "library file: a part needs a name");
        part.name = name->second.get<std::string>();
        // The 127 limit counts bytes of the UTF-8 text that picojson holds, so 64 two-byte
        // characters (128 bytes) already fail.
        if (id == po.end() || !id->second.is<std::string>() ||
            id->second.get<std::string>().empty() || id->second.get<std::string>().size() > 127)
            return Fail(error, part.name + ": needs an ownUnID of 1 to 127 characters");
        part.ownUnID = id->second.get<std::string>();
        if (!ids.insert(part.ownUnID).second)
            return Fail(error, part.name + ": ownUnID used twice");
        // script is optional. An empty string is accepted and leaves the part without a script;
        // any other text must be a script that HasParamScript knows.
        auto script = po.find("script");
        if (script != po.end()) {
            if (!script->second.is<std::string>())
                return Fail(error, part.name + ": \"script\" must be a text");
            part.script = script->second.get<std::string>();
            if (!part.script.empty() && !HasParamScript(part.script))
                return Fail(error, part.name + ": unknown script " + part.script);
        }
        // parameters is required even when it is empty. Each entry becomes a default Param in file
        // order, and the first entry that ParamFromJson rejects fails the whole file.
        auto params = po.find("parameters");
        if (params == po.end() || !params->second.is<picojson::array>())
            return Fail(error, part.name + ": \"parameters\" must be an array");
        for (const auto& v : params->second.get<picojson::array>()) {
            Param p;
            std::string perr;
            if (!ParamFromJson(v, &p, &perr))
                return Fail(error, "library file: part " + part.name + ": parameter " + perr);
            part.defaults.push_back(std::move(p));
        }
        out.push_back(std::move(part));
    }
    *parts = std::move(out);
    return true;
}

// A read failure names only the file. A parse failure puts the path in front of the parser's
// message, e.g. "lib.lcf: Door: ownUnID used twice".
bool ReadLibraryPath(const std::string& path, std::vector<LibPart>* parts, std::string* error) {
    std::string text;
    if (!ReadTextFile(path, &text))
        return Fail(error, "cannot read library file " + path);
    if (!ParseLibraryText(text, parts, error)) {
        if (error)
            *error = path + ": " + *error;
        return false;
    }
    return true;
}

// Returns the path of the only regular file with the .lcf extension directly inside folder, and an
// empty string on failure with the reason in *error. The extension test is an exact comparison, so
// ".LCF" does not count, and subfolders are not searched.
std::string FindLibraryFile(const std::string& folder, std::string* error) {
    std::vector<std::string> found;
    std::error_code ec;
    // The error_code form reports listing failures through ec instead of throwing; a failed
    // construction or step sets ec and ends the loop.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".lcf" && it->is_regular_file())
            found.push_back(it->path().string());
    if (ec) {
        Fail(error, "cannot list " + folder + ": " + ec.message());
        return {};
    }
    if (found.size() == 1)
        return found[0];
    if (found.empty()) {
        Fail(error, "no object library file (.lcf) in " + folder);
        return {};
    }
    // Sorted so the message lists the names in a fixed order whatever order the directory gives;
    // b.lcf and a.lcf give "a.lcf, b.lcf".
    std::sort(found.begin(), found.end());
    std::string names;
    for (const auto& f : found)
        names += (names.empty() ? "" : ", ") + std::filesystem::path(f).filename().string();
    Fail(error, "more than one object library file in " + folder + ": " + names);
    return {};
}

} // namespace hostsim
