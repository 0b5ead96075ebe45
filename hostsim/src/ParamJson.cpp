/*
 * Converts parameter records between JSON and Param. ParamFromJson reads the explicit object form:
 * a name, a type word, and either "value" or "array" rows. ParamFromValue reads a bare value whose
 * JSON type picks the shape; it hands objects to ParamFromJson with the name filled in.
 * ParamToJson builds a picojson tree, and AppendParamJson writes the same keys straight into a
 * JsonText, indented by depth. Readers report failure through Fail and build into a local Param,
 * so *out changes only on success.
 */
#include "ParamJson.h"

#include "GS/CharCode.h"
#include "JsonFields.h"
#include "project/JsonPretty.h"

#include <cmath>
#include <utility>

namespace hostsim {

namespace {

// Pairs each JSON type word with its API_AddParID; TypeFromName and NameOfType both scan TypeNames
// in order.
struct TypeName {
    const char* name;
    API_AddParID id;
};
const TypeName TypeNames[] = {{"Integer", APIParT_Integer}, {"Length", APIParT_Length},
                              {"Angle", APIParT_Angle},     {"RealNum", APIParT_RealNum},
                              {"Boolean", APIParT_Boolean}, {"CString", APIParT_CString}};

// Matches exactly and case-sensitively, so "integer" is rejected; *id is left unchanged when
// nothing matches.
bool TypeFromName(const std::string& name, API_AddParID* id) {
    for (const auto& t : TypeNames)
        if (name == t.name) {
            *id = t.id;
            return true;
        }
    return false;
}

const char* NameOfType(API_AddParID id) {
    for (const auto& t : TypeNames)
        if (t.id == id)
            return t.name;
    // An id missing from the table is written as "RealNum", so a JSON round trip turns it into
    // APIParT_RealNum.
    return "RealNum";
}

// error may be null; the result is always false, so callers can write `return Fail(...)`.
bool Fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

bool ValidName(const std::string& name) {
    // A name must be non-empty and strictly shorter than API_NameLen bytes.
    return !name.empty() && name.size() < API_NameLen;
}

// Rows of an array value; every row must hold cols values of the wanted JSON type.
bool ReadRows(const std::string& name, const picojson::array& rows, bool texts, int32_t colsHint,
              Param* p, std::string* error) {
    // Cells are appended row-major to p->numbers or p->texts, so p should arrive with both empty.
    p->rows = static_cast<int32_t>(rows.size());
    // -1 means the width is taken from the first row; an empty array keeps colsHint, e.g.
    // {"array": [], "cols": 3} reads as 0 rows by 3 columns.
    p->cols = rows.empty() ? colsHint : -1;
    for (const auto& row : rows) {
        if (!row.is<picojson::array>())
            return Fail(error, name + ": array rows must be arrays");
        const auto& cells = row.get<picojson::array>();
        if (p->cols < 0)
            p->cols = static_cast<int32_t>(cells.size());
        // Every later row must match the first row's length: [[1,2],[3]] fails on its second row,
        // while [[],[]] reads as 2 rows of 0 columns.
        if (static_cast<int32_t>(cells.size()) != p->cols)
            return Fail(error, name + ": array rows differ in length");
        for (const auto& c : cells) {
            if (texts) {
                if (!c.is<std::string>() || IsOutOfRange(c))
                    return Fail(error,
                                name + ": text array cells must be texts, not " + JsonKind(c));
                // Text cells are stored after conversion from UTF-8.
                p->texts.push_back(GS::ConvertFromUtf8(c.get<std::string>()));
            } else {
                if (!c.is<double>() || !std::isfinite(c.get<double>()))
                    return Fail(error, name + ": number array cells must be finite numbers, not " +
                                           JsonKind(c));
                p->numbers.push_back(c.get<double>());
            }
        }
    }
    if (p->cols < 0)
        p->cols = 0;
    return true;
}

} // namespace

bool ParamFromJson(const picojson::value& v, Param* out, std::string* error) {
    if (!v.is<picojson::object>())
        return Fail(error, "a parameter must be an object");
    const auto& o = v.get<picojson::object>();
    auto name = o.find("name");
    auto type = o.find("type");
    if (name == o.end() || !name->second.is<std::string>() ||
        !ValidName(name->second.get<std::string>()))
        return Fail(error, "a parameter needs a name of 1 to 31 bytes");
    Param p;
    p.name = name->second.get<std::string>();
    if (type == o.end() || !type->second.is<std::string>() ||
        !TypeFromName(type->second.get<std::string>(), &p.type))
        return Fail(error, p.name + ": unknown type");
    // CString is the only type read as text; every other type, Boolean and Integer included, takes
    // numbers.
    const bool texts = p.type == APIParT_CString;
    auto array = o.find("array");
    auto value = o.find("value");
    // "array" wins when both "array" and "value" are present.
    if (array != o.end()) {
        if (!array->second.is<picojson::array>())
            return Fail(error, p.name + ": \"array\" must be an array of rows");
        int32_t cols = 0;
        auto c = o.find("cols");
        if (c != o.end()) {
            // "cols" only matters for an empty array, because ReadRows otherwise takes the width
            // from the first row.
            if (!c->second.is<double>() || c->second.get<double>() < 0 ||
                c->second.get<double>() > 1e6 ||
                c->second.get<double>() != std::floor(c->second.get<double>()))
                return Fail(error, p.name + ": \"cols\" must be a whole number 0 to 1000000, not " +
                                       c->second.serialize());
            cols = static_cast<int32_t>(c->second.get<double>());
        }
        p.kind = texts ? ParamKind::Texts : ParamKind::Numbers;
        if (!ReadRows(p.name, array->second.get<picojson::array>(), texts, cols, &p, error))
            return false;
    } else if (value != o.end()) {
        if (texts) {
            if (!value->second.is<std::string>() || IsOutOfRange(value->second))
                return Fail(error,
                            p.name + ": value must be a text, not " + JsonKind(value->second));
            p.kind = ParamKind::Text;
            p.text = GS::ConvertFromUtf8(value->second.get<std::string>());
            // The length is checked after conversion, counted in converted units, so the text plus
            // a terminator fits API_UAddParStrLen.
            if (p.text.size() >= API_UAddParStrLen)
                return Fail(error, p.name + ": text longer than 255 units");
        } else {
            if (!value->second.is<double>() || !std::isfinite(value->second.get<double>()))
                return Fail(error, p.name + ": value must be a finite number, not " +
                                       JsonKind(value->second));
            p.kind = ParamKind::Number;
            p.number = value->second.get<double>();
        }
    } else {
        return Fail(error, p.name + ": needs \"value\" or \"array\"");
    }
    *out = std::move(p);
    return true;
}

bool ParamFromValue(const std::string& name, const picojson::value& v, Param* out,
                    std::string* error) {
    if (!ValidName(name))
        return Fail(error, "parameter name must be 1 to 31 bytes");
    Param p;
    p.name = name;
    // IsOutOfRange is checked before the dispatch by JSON type.
    if (IsOutOfRange(v))
        return Fail(error, name + ": a number beyond the double range");
    if (v.is<double>()) {
        if (!std::isfinite(v.get<double>()))
            return Fail(error, name + ": not a finite number");
        p = Param::Number(name, v.get<double>());
    } else if (v.is<bool>()) {
        // true and false become 1.0 and 0.0, typed Boolean.
        p = Param::Number(name, v.get<bool>() ? 1.0 : 0.0, APIParT_Boolean);
    } else if (v.is<std::string>()) {
        p = Param::Text(name, v.get<std::string>());
        if (p.text.size() >= API_UAddParStrLen)
            return Fail(error, name + ": text longer than 255 units");
    } else if (v.is<picojson::array>()) {
        const auto& rows = v.get<picojson::array>();
        bool texts = false;
        // The first cell of the first row decides the kind: [["a","b"]] gives Texts typed CString,
        // while [[1,2]], [] and [[]] give Numbers typed RealNum.
        if (!rows.empty() && rows[0].is<picojson::array>() &&
            !rows[0].get<picojson::array>().empty())
            texts = rows[0].get<picojson::array>()[0].is<std::string>();
        p.type = texts ? APIParT_CString : APIParT_RealNum;
        p.kind = texts ? ParamKind::Texts : ParamKind::Numbers;
        // A colsHint of 0 makes an empty array read as 0 by 0.
        if (!ReadRows(name, rows, texts, 0, &p, error))
            return false;
    } else if (v.is<picojson::object>()) {
        // The object is copied so that the outer name can be set; it overwrites any "name" key the
        // object had, and ParamFromJson still requires "type".
        picojson::object o = v.get<picojson::object>();
        o["name"] = picojson::value(name);
        return ParamFromJson(picojson::value(o), out, error);
    } else {
        return Fail(error, name + ": unsupported value");
    }
    *out = std::move(p);
    return true;
}

picojson::value ParamToJson(const Param& p) {
    picojson::object o;
    o["name"] = picojson::value(p.name);
    o["type"] = picojson::value(std::string(NameOfType(p.type)));
    switch (p.kind) {
    case ParamKind::Number:
        o["value"] = picojson::value(p.number);
        break;
    case ParamKind::Text:
        o["value"] = picojson::value(GS::ConvertToUtf8(p.text));
        break;
    case ParamKind::Numbers:
    case ParamKind::Texts: {
        picojson::array rows;
        for (int32_t r = 0; r < p.rows; ++r) {
            picojson::array row;
            for (int32_t c = 0; c < p.cols; ++c) {
                // The index is row-major: with cols 3, r=1 and c=2 give i=5. Cells past the stored
                // vector are written as 0 or as empty text, so the output is always rows by cols.
                const std::size_t i = static_cast<std::size_t>(r) * p.cols + c;
                if (p.kind == ParamKind::Numbers)
                    row.emplace_back(i < p.numbers.size() ? p.numbers[i] : 0.0);
                else
                    row.emplace_back(i < p.texts.size() ? GS::ConvertToUtf8(p.texts[i])
                                                        : std::string());
            }
            rows.emplace_back(std::move(row));
        }
        o["array"] = picojson::value(std::move(rows));
        // "cols" is written even with rows present, so an empty array keeps its width when read
        // back by ParamFromJson.
        o["cols"] = picojson::value(static_cast<double>(p.cols));
        break;
    }
    }
    return picojson::value(std::move(o));
}

// The keys in ParamToJson's (sorted) order.
void AppendParamJson(const Param& p, int depth, JsonText& text) {
    // Keys follow ParamToJson's order: array and cols (rows only), then name and type, then value
    // (scalars only).
    const bool rows = p.kind == ParamKind::Numbers || p.kind == ParamKind::Texts;
    text.Put('{');
    if (rows) {
        text.Key(depth + 1, "array");
        text.Put('[');
        for (int32_t r = 0; r < p.rows; ++r) {
            if (r != 0)
                text.Put(',');
            text.Line(depth + 2);
            text.Put('[');
            for (int32_t c = 0; c < p.cols; ++c) {
                const std::size_t i = static_cast<std::size_t>(r) * p.cols + c;
                if (c != 0)
                    text.Put(',');
                text.Line(depth + 3);
                if (p.kind == ParamKind::Numbers)
                    text.Number(i < p.numbers.size() ? p.numbers[i] : 0.0);
                else if (i < p.texts.size())
                    text.String(p.texts[i]);
                else
                    text.Put("\"\"");
            }
            if (p.cols > 0)
                text.Line(depth + 2);
            text.Put(']');
        }
        if (p.rows > 0)
            text.Line(depth + 1);
        // The comma after the array is unconditional because "cols" always follows it.
        text.Put("],");
        text.Key(depth + 1, "cols");
        text.Number(static_cast<double>(p.cols));
        text.Put(',');
    }
    text.Key(depth + 1, "name");
    text.String(std::string_view(p.name));
    text.Put(',');
    text.Key(depth + 1, "type");
    text.String(std::string_view(NameOfType(p.type)));
    // Only scalar kinds get a "value" key, and the comma is written before it, so no trailing
    // comma precedes '}'.
    if (p.kind == ParamKind::Number) {
        text.Put(',');
        text.Key(depth + 1, "value");
        text.Number(p.number);
    } else if (p.kind == ParamKind::Text) {
        text.Put(',');
        text.Key(depth + 1, "value");
        text.String(p.text);
    }
    text.Line(depth);
    text.Put('}');
}

void AppendParamJson(const Param& p, int depth, std::string* text) {
    JsonText t;
    AppendParamJson(p, depth, t);
    // Writes into a temporary JsonText, then appends its view to *text.
    text->append(t.View());
}

void SharedParamTexts::Append(const ParamList& params, std::size_t i, int depth, JsonText& text) {
    const Param& p = params[i];
    // A record two lists hold at most is written where it is: keeping its
    // text would cost more than writing it again, and the other list is
    // most often the model an undo step keeps, not written at all.
    if (params.Holders(i) <= 2) {
        AppendParamJson(p, depth, text);
        return;
    }
    // try_emplace adds an empty entry on first sight. A different depth means the cached
    // indentation no longer matches, so the record is rewritten and its cached text is replaced.
    auto [it, made] = texts_.try_emplace(&p);
    if (made || it->second.depth != depth) {
        // Written in place, then kept for the lists after this one.
        const std::size_t from = text.size();
        AppendParamJson(p, depth, text);
        it->second.depth = depth;
        it->second.text.assign(text.View(from));
        return;
    }
    text.Put(it->second.text);
}

} // namespace hostsim
