#include "hostsim/ParamScripts.h"

#include "GS/CharCode.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

namespace hostsim {

namespace {

constexpr double Pi = 3.14159265358979323846;

using ScriptProc = GSErrCode (*)(Element&);

// Steel weight of `length` metres of bar of diameter d millimetres.
double BarWeight(double dMm, double length) {
    const double d = dMm / 1000.0;
    return Pi * d * d / 4.0 * length * SteelDensity;
}

// Place of the object's parameter called name; the list's size when it has
// none.
std::size_t PlaceOf(const Element& e, std::string_view name) {
    const ParamList& params = e.params;
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name)
            return i;
    return params.size();
}

// Whether the object's parameter at `at`, when it has it, holds rows of at
// least `width` columns: the columns are the part's, from its library file.
bool Fits(const Element& e, std::size_t at, int32_t width) {
    return at == e.params.size() || std::as_const(e.params)[at].cols >= width;
}

bool Fits(const Element& e, std::string_view name, int32_t width) {
    return Fits(e, PlaceOf(e, name), width);
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether p already holds rows of `width` values, each padded with zeros to
// its `cols` columns, bit for bit as SetNumbers would write them.
bool HoldsRows(const Param& p, int32_t rows, int32_t cols, int32_t width,
               const std::vector<double>& values) {
    if (p.kind != ParamKind::Numbers || p.rows != rows || p.cols != cols ||
        !SameBits(p.number, 0.0) || !p.text.empty() || !p.texts.empty() ||
        p.numbers.size() != static_cast<std::size_t>(rows) * cols)
        return false;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            const double want = c < width ? values[static_cast<std::size_t>(r) * width + c] : 0.0;
            if (!SameBits(p.numbers[static_cast<std::size_t>(r) * cols + c], want))
                return false;
        }
    return true;
}

// Writes rows of `width` values into the object's array parameter at `at`,
// each row padded with zeros to the parameter's own columns. Check Fits
// first.
void SetNumbers(Element& e, std::size_t at, int32_t width, const std::vector<double>& values) {
    const ParamList& current = e.params;
    if (at == current.size())
        return;
    const Param* p = &current[at];
    const int32_t cols = p->cols;
    const int32_t rows = static_cast<int32_t>(values.size()) / width;
    // A record that already holds the values is left shared, not copied.
    if (HoldsRows(*p, rows, cols, width, values))
        return;
    std::vector<double> cells(static_cast<std::size_t>(rows) * cols, 0.0);
    for (int32_t r = 0; r < rows; ++r)
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(r) * width, width,
                    cells.begin() + static_cast<std::ptrdiff_t>(r) * cols);
    Param next = Param::Numbers(p->name, rows, cols, cells);
    next.type = p->type;
    e.params.Replace(at, std::move(next));
}

void SetTexts(Element& e, std::string_view name, int32_t width,
              const std::vector<std::string>& values) {
    const std::size_t at = PlaceOf(e, name);
    if (at == e.params.size())
        return;
    const Param& p = std::as_const(e.params)[at];
    const int32_t cols = p.cols;
    const int32_t rows = static_cast<int32_t>(values.size()) / width;
    std::vector<std::string> cells(static_cast<std::size_t>(rows) * cols);
    for (int32_t r = 0; r < rows; ++r)
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(r) * width, width,
                    cells.begin() + static_cast<std::ptrdiff_t>(r) * cols);
    Param next = Param::Texts(p.name, rows, cols, cells);
    // A record that already holds the texts is left shared; the one it
    // replaces is not copied first.
    if (!ParamList::Identical(next, p))
        e.params.Replace(at, std::move(next));
}

// Symbol points of a polyline that starts at the object's position and
// turns 90 degrees left after each segment.
std::vector<double> PolylineSymbol(const Element& e, const std::vector<double>& segments) {
    std::vector<double> pts;
    double x = e.object.pos.x;
    double y = e.object.pos.y;
    double dir = e.object.angle;
    pts.insert(pts.end(), {x, y, e.object.level});
    for (double s : segments) {
        x += s * std::cos(dir);
        y += s * std::sin(dir);
        pts.insert(pts.end(), {x, y, e.object.level});
        dir += Pi / 2.0;
    }
    return pts;
}

// One listing row: count, diameter, single length, total length, weight.
void ListingRow(std::vector<double>& out, double count, double d, double length) {
    out.insert(out.end(), {count, d, length, count * length, BarWeight(d, count * length)});
}

// Writes the listing rows, one extra row per row (its length) and the
// symbol drawn from shape; changes nothing when one of them holds too few
// columns.
GSErrCode SetResults(Element& e, const std::vector<double>& listing,
                     const std::vector<double>& lengths, const std::vector<double>& shape) {
    const std::size_t listingAt = PlaceOf(e, "ironListingData");
    const std::size_t lengthsAt = PlaceOf(e, "ironExtraData");
    const std::size_t symbolAt = PlaceOf(e, "symbPos");
    if (!Fits(e, listingAt, 5) || !Fits(e, lengthsAt, 1) || !Fits(e, symbolAt, 3))
        return APIERR_BADPARS;
    SetNumbers(e, listingAt, 5, listing);
    SetNumbers(e, lengthsAt, 1, lengths);
    SetNumbers(e, symbolAt, 3, PolylineSymbol(e, shape));
    return NoError;
}

// The object's ironData numbers; null when missing or empty.
const Param* IronData(const Element& e) {
    const Param* data = FindParam(e.params, "ironData");
    if (data == nullptr || data->kind != ParamKind::Numbers || data->rows < 1)
        return nullptr;
    return data;
}

// Bars: ironData row k = diameter (mm), number of bars, then the segment
// lengths (m); ironType row k value 3 says how many of the row's values count.
GSErrCode BarScript(Element& e) {
    const Param* type = FindParam(std::as_const(e.params), "ironType");
    const Param* data = FindParam(std::as_const(e.params), "ironData");
    if (type == nullptr || data == nullptr || type->kind != ParamKind::Numbers ||
        data->kind != ParamKind::Numbers)
        return NoError;
    const int32_t rows = std::min(type->rows, data->rows);
    const Param* single = FindParam(std::as_const(e.params), "bOnlyOneBar");
    const bool onlyOne =
        single != nullptr && single->kind == ParamKind::Number && std::fabs(single->number) > 1e-9;
    std::vector<double> listing, lengths;
    std::vector<double> firstShape;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t n = std::min(static_cast<int32_t>(type->At(r, 2)), data->cols);
        const double d = data->At(r, 0);
        const double count = data->At(r, 1);
        double length = 0.0;
        std::vector<double> segments;
        for (int32_t c = 2; c < n; ++c) {
            length += data->At(r, c);
            segments.push_back(data->At(r, c));
        }
        if (r == 0)
            firstShape = segments;
        // A single bar is one piece, whatever the row's count says.
        ListingRow(listing, onlyOne ? 1.0 : count, d, length);
        lengths.push_back(length);
    }
    return SetResults(e, listing, lengths, firstShape);
}

// Stirrups: ironData = diameter (mm), number of stirrups, width, height and
// hook length (m); the closed loop plus two hooks.
GSErrCode StirrupScript(Element& e) {
    const Param* data = IronData(e);
    if (data == nullptr)
        return NoError;
    const double d = data->At(0, 0), count = data->At(0, 1);
    const double w = data->At(0, 2), h = data->At(0, 3), hook = data->At(0, 4);
    const double length = 2.0 * (w + h) + 2.0 * hook;
    std::vector<double> listing;
    ListingRow(listing, count, d, length);
    return SetResults(e, listing, {length}, {w, h, w, h});
}

// Concrete blocks: ironData = width, height, length (m).
GSErrCode ConcreteScript(Element& e) {
    const Param* data = IronData(e);
    if (data == nullptr)
        return NoError;
    const double w = data->At(0, 0), length = data->At(0, 2);
    return SetResults(e, {1.0, 0.0, length, length, 0.0}, {length}, {length, w, length, w});
}

// The object's outline in its own frame from "et_coords" rows (flag, x, y),
// a row flagged -1 closing each contour; empty when it has none.
std::vector<std::vector<API_Coord>> EtContours(const Element& e) {
    std::vector<std::vector<API_Coord>> out;
    const Param* c = FindParam(e.params, "et_coords");
    if (c == nullptr || c->kind != ParamKind::Numbers || c->cols < 3)
        return out;
    std::vector<API_Coord> contour;
    for (int32_t r = 0; r < c->rows; ++r) {
        if (c->At(r, 0) == -1.0) {
            if (contour.size() >= 3)
                out.push_back(contour);
            contour.clear();
        } else {
            contour.push_back({c->At(r, 1), c->At(r, 2)});
        }
    }
    if (contour.size() >= 3)
        out.push_back(contour);
    return out;
}

double ContourArea(const std::vector<API_Coord>& c) {
    double a = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const API_Coord& p = c[i];
        const API_Coord& q = c[(i + 1) % c.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// Length of the lines at spacing s (along x when alongX, else along y) that
// lie inside the contours (even-odd: holes cut them).
double GridLength(const std::vector<std::vector<API_Coord>>& contours, double s, bool alongX) {
    auto across = [alongX](const API_Coord& p) { return alongX ? p.y : p.x; };
    auto along = [alongX](const API_Coord& p) { return alongX ? p.x : p.y; };
    double lo = across(contours[0][0]), hi = lo;
    for (const auto& c : contours)
        for (const auto& p : c)
            lo = std::min(lo, across(p)), hi = std::max(hi, across(p));
    double total = 0;
    // Lines half a spacing in from the edge, then every spacing.
    for (double t = lo + s / 2; t < hi; t += s) {
        std::vector<double> cuts;
        for (const auto& c : contours)
            for (std::size_t i = 0; i < c.size(); ++i) {
                const API_Coord& p = c[i];
                const API_Coord& q = c[(i + 1) % c.size()];
                if ((across(p) > t) != (across(q) > t))
                    cuts.push_back(along(p) + (t - across(p)) * (along(q) - along(p)) /
                                                  (across(q) - across(p)));
            }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t k = 0; k + 1 < cuts.size(); k += 2)
            total += cuts[k + 1] - cuts[k];
    }
    return total;
}

// Meshes: ironData = diameter (mm), bar spacing, sheet width, sheet length
// (m). Without an outline one sheet is listed, bars running both ways across
// it. With an outline ("et_coords", the slab's, wall's or roof's area in the
// object's own frame) the bars are those of the grid inside the outline and
// the sheets as many as cover its area.
GSErrCode MeshScript(Element& e) {
    const Param* data = IronData(e);
    if (data == nullptr)
        return NoError;
    const double d = data->At(0, 0), s = data->At(0, 1);
    const double w = data->At(0, 2), length = data->At(0, 3);
    const auto contours = EtContours(e);
    if (contours.empty() || s <= 1e-6 || w * length <= 1e-12) {
        double total = 0.0;
        if (s > 1e-6)
            total = (std::floor(w / s + 1e-9) + 1.0) * length +
                    (std::floor(length / s + 1e-9) + 1.0) * w;
        return SetResults(e, {1.0, d, length, total, BarWeight(d, total)}, {length},
                          {length, w, length, w});
    }
    // The outline less its holes.
    double area = std::fabs(ContourArea(contours[0]));
    for (std::size_t k = 1; k < contours.size(); ++k)
        area -= std::fabs(ContourArea(contours[k]));
    const double sheets = std::max(1.0, std::ceil(area / (w * length) - 1e-9));
    const double total = GridLength(contours, s, true) + GridLength(contours, s, false);
    std::vector<double> listing;
    ListingRow(listing, sheets, d, total / sheets);
    return SetResults(e, listing, {total / sheets}, {length, w, length, w});
}

// Complex elements: the preview box (smallest x, y, largest x, y) of the
// pieces' placement points, half a metre wider on every side for the pieces'
// own extent, so that pieces in one row still give a box.
GSErrCode ComplexScript(Element& e) {
    const Param* pos = FindParam(std::as_const(e.params), "ironPos");
    if (pos == nullptr || pos->kind != ParamKind::Numbers || pos->rows < 1 || pos->cols < 2)
        return NoError;
    double x0 = pos->At(0, 0), y0 = pos->At(0, 1), x1 = x0, y1 = y0;
    for (int32_t r = 1; r < pos->rows; ++r) {
        x0 = std::min(x0, pos->At(r, 0));
        y0 = std::min(y0, pos->At(r, 1));
        x1 = std::max(x1, pos->At(r, 0));
        y1 = std::max(y1, pos->At(r, 1));
    }
    constexpr double reach = 0.5;
    const std::size_t at = PlaceOf(e, "ironBounding");
    if (!Fits(e, at, 4))
        return APIERR_BADPARS;
    SetNumbers(e, at, 4, {x0 - reach, y0 - reach, x1 + reach, y1 + reach});
    return NoError;
}

// Cutting lists: the table of the listed rows with a header, a total row per
// bar diameter and a grand total row.
GSErrCode ListScript(Element& e) {
    const Param* strings = FindParam(std::as_const(e.params), "ironStringData");
    const Param* listing = FindParam(std::as_const(e.params), "ironListingData");
    int32_t rows = 0;
    if (strings != nullptr && strings->kind == ParamKind::Texts)
        rows = strings->rows;
    if (listing != nullptr && listing->kind == ParamKind::Numbers)
        rows = std::min(rows, listing->rows);
    else
        rows = 0;
    const int32_t cols = 7;
    std::vector<std::string> cells = {"ID",         "Quality",          "\xC3\x98 (mm)", "Pieces",
                                      "Length (m)", "Total length (m)", "Weight (kg)"};
    double totalLength = 0.0, totalWeight = 0.0;
    for (int32_t r = 0; r < rows; ++r) {
        const auto cell = [&](int32_t c) {
            const std::size_t i = static_cast<std::size_t>(r) * strings->cols + c;
            return c < strings->cols && i < strings->texts.size()
                       ? GS::ConvertToUtf8(strings->texts[i])
                       : std::string();
        };
        cells.push_back(cell(0));
        cells.push_back(cell(1));
        cells.push_back(FormatNumber(listing->At(r, 1), 0));
        cells.push_back(FormatNumber(listing->At(r, 0), 0));
        cells.push_back(FormatNumber(listing->At(r, 2), 2));
        cells.push_back(FormatNumber(listing->At(r, 3), 2));
        cells.push_back(FormatNumber(listing->At(r, 4), 2));
        totalLength += listing->At(r, 3);
        totalWeight += listing->At(r, 4);
    }
    // One summary row per bar diameter, thinnest first; rows without steel
    // (diameter 0) are left out.
    struct Sum {
        double pieces = 0.0, length = 0.0, weight = 0.0;
    };
    std::map<double, Sum> byDiameter;
    for (int32_t r = 0; r < rows; ++r) {
        if (listing->At(r, 1) <= 0.0)
            continue;
        Sum& s = byDiameter[listing->At(r, 1)];
        s.pieces += listing->At(r, 0);
        s.length += listing->At(r, 3);
        s.weight += listing->At(r, 4);
    }
    for (const auto& [d, s] : byDiameter)
        cells.insert(cells.end(), {"Total \xC3\x98 " + FormatNumber(d, 0), "", FormatNumber(d, 0),
                                   FormatNumber(s.pieces, 0), "", FormatNumber(s.length, 2),
                                   FormatNumber(s.weight, 2)});
    cells.insert(cells.end(), {"Total", "", "", "", "", FormatNumber(totalLength, 2),
                               FormatNumber(totalWeight, 2)});
    if (!Fits(e, "tableContentTexts", cols))
        return APIERR_BADPARS;
    SetTexts(e, "tableContentTexts", cols, cells);
    return NoError;
}

const std::map<std::string, ScriptProc>& Scripts() {
    static const std::map<std::string, ScriptProc> scripts = {
        {"bar", BarScript},   {"stirrup", StirrupScript}, {"concrete", ConcreteScript},
        {"mesh", MeshScript}, {"complex", ComplexScript}, {"list", ListScript},
    };
    return scripts;
}

} // namespace

GSErrCode RunParamScript(const std::string& script, Element& object) {
    auto it = Scripts().find(script);
    if (it == Scripts().end())
        return APIERR_BADID;
    return it->second(object);
}

bool HasParamScript(const std::string& script) {
    return Scripts().count(script) != 0;
}

} // namespace hostsim
