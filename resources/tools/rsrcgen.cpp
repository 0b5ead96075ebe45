// Builds a plug-in's resource file from the string-list source.
//
//   rsrcgen <source.json> <output.rsrc> <lf|crlf>
//
// The source keeps each list as an object of numbered strings ("1", "2", ...);
// the output keeps them as arrays, string k at element k-1, up to the highest
// number. Numbers a list leaves out become empty strings.
// Line breaks inside strings are written as LF or CR LF.
#include <picojson.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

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

bool Generate(const std::string& sourcePath, const std::string& outputPath, bool crlf) {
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

    const std::string temporary = outputPath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return Fail("cannot write " + temporary);
        out << picojson::value(output).serialize(true);
        if (!out)
            return Fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), outputPath.c_str()) != 0)
        return Fail("cannot replace " + outputPath);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[3]) != "lf" && std::string(argv[3]) != "crlf")) {
        std::cerr << "usage: rsrcgen <source.json> <output.rsrc> <lf|crlf>\n";
        return 2;
    }
    return Generate(argv[1], argv[2], std::string(argv[3]) == "crlf") ? 0 : 1;
}
