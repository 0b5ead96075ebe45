/*
 * Renders the model's plan as an SVG picture. PlanSvg turns walls, slabs, roofs, skylights and
 * objects that carry "et_coords" into Shape records of contours, measures their extent with
 * Bounds, then writes one path per shape. Polygon-based elements go through FromPolygon and
 * objects through FromEtCoords, and every coordinate passes through Num on its way into the text.
 * Plan y grows upward, so the drawing sits in a group flipped by scale(1,-1) and the viewBox is
 * placed to match.
 */
#include "hostsim/PlanPicture.h"

#include "hostsim/Project.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace hostsim {

namespace {

// Running extent of finite points. It starts inverted, with the minimums at +inf and the maximums
// at -inf, so the first point added sets all four edges.
struct Bounds {
    double xMin = std::numeric_limits<double>::infinity();
    double yMin = std::numeric_limits<double>::infinity();
    double xMax = -std::numeric_limits<double>::infinity();
    double yMax = -std::numeric_limits<double>::infinity();
    void Add(const API_Coord& p) {
        // NaN or infinite points are dropped so they cannot stretch the extent.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        xMin = std::fmin(xMin, p.x);
        yMin = std::fmin(yMin, p.y);
        xMax = std::fmax(xMax, p.x);
        yMax = std::fmax(yMax, p.y);
    }
    // True until a point is added; a single point gives a zero-size box, which is not empty.
    bool Empty() const { return !(xMin <= xMax && yMin <= yMax); }
};

using Contours = std::vector<std::vector<API_Coord>>;

// Fixed four-decimal text, so 1.5 becomes "1.5000"; NaN and infinities are written as 0.
std::string Num(double v) {
    if (!std::isfinite(v))
        v = 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Each contour of a memo polygon (the closing repetition left out).
Contours FromPolygon(const PlanPolygon& p) {
    Contours out;
    // contourEnds[k-1] and contourEnds[k] bound one contour. The points strictly between them are
    // taken, and the end index itself, which repeats the first point, is not. With contourEnds {0,
    // 5}, points 1 to 4 form one contour. Indices below 1 or past coords are skipped, and a
    // contour left empty is dropped.
    for (std::size_t k = 1; k < p.contourEnds.size(); ++k) {
        std::vector<API_Coord> c;
        for (int32_t i = p.contourEnds[k - 1] + 1; i < p.contourEnds[k]; ++i)
            if (i >= 1 && static_cast<std::size_t>(i) < p.coords.size())
                c.push_back(p.coords[static_cast<std::size_t>(i)]);
        if (!c.empty())
            out.push_back(std::move(c));
    }
    return out;
}

double NumberParam(const Element& e, const char* name) {
    const Param* p = FindParam(e.params, name);
    // A missing parameter, or one that is not a number, reads as 0.
    return p != nullptr && p->kind == ParamKind::Number ? p->number : 0.0;
}

// An object's "et_coords" rows (flag, x, y), a row flagged -1 closing its
// contour, in plan coordinates. A roof object's outline lies in the roof
// plane and is seen foreshortened by its slope ("ironAngleY"); a wall
// object's outline stands upright along its x axis and is seen as the
// stretch it covers along the wall.
Contours FromEtCoords(const Element& e, const Param& coords) {
    Contours out;
    std::vector<API_Coord> c;
    // A local (x, y) is rotated by the object's angle and then moved to its position.
    const double cs = std::cos(e.object.angle), sn = std::sin(e.object.angle);
    auto plan = [&](double x, double y) {
        return API_Coord{e.object.pos.x + x * cs - y * sn, e.object.pos.y + x * sn + y * cs};
    };
    // Wall case: only the x spread of the rows counts, giving a two-point segment along the
    // object's x axis at local y 0; rows flagged -1 are ignored here.
    if (NumberParam(e, "wall_reinforcement") > 1e-5) {
        double lo = 0, hi = 0;
        bool any = false;
        for (int32_t r = 0; r < coords.rows; ++r) {
            if (coords.At(r, 0) == -1.0)
                continue;
            const double x = coords.At(r, 1);
            lo = any ? std::fmin(lo, x) : x;
            hi = any ? std::fmax(hi, x) : x;
            any = true;
        }
        if (any)
            out.push_back({plan(lo, 0), plan(hi, 0)});
        return out;
    }
    // A missing slope reads as 0, so cos gives 1 and y stays unscaled; at a slope of pi/3, local y
    // is halved.
    const double foreshortening = std::cos(NumberParam(e, "ironAngleY"));
    for (int32_t r = 0; r < coords.rows; ++r) {
        // The -1 row's own x and y are not used; it only ends the current contour. Rows after the
        // last -1 still form a final contour.
        if (coords.At(r, 0) == -1.0) {
            if (!c.empty())
                out.push_back(std::move(c));
            c.clear();
            continue;
        }
        c.push_back(plan(coords.At(r, 1), coords.At(r, 2) * foreshortening));
    }
    if (!c.empty())
        out.push_back(std::move(c));
    return out;
}

// Each contour becomes "M x y L x y ... Z "; an empty list gives an empty string, which draws
// nothing.
std::string PathData(const Contours& contours) {
    std::string d;
    for (const auto& c : contours) {
        for (std::size_t i = 0; i < c.size(); ++i)
            d += (i == 0 ? "M" : " L") + Num(c[i].x) + " " + Num(c[i].y);
        d += " Z ";
    }
    return d;
}

// Replaces &, <, > and " with entities one character at a time, so an existing "&amp;" becomes
// "&amp;amp;"; all other bytes pass through unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// kind serves both as the CSS class and as the prefix of the path id.
struct Shape {
    std::string kind;
    std::string id;
    Contours contours;
};

} // namespace

std::string PlanSvg(const Model& model) {
    std::vector<Shape> shapes;
    for (const Element& e : model.elements) {
        const std::string id = LabelOrGuid(e);
        switch (e.type) {
        case API_WallID:
            shapes.push_back({"wall", id, FromPolygon(e.polygon)});
            break;
        case API_SlabID:
            shapes.push_back({"slab", id, FromPolygon(e.polygon)});
            break;
        case API_RoofID:
            // A poly roof with planes is drawn plane by plane, and each id is extended with its
            // three partId numbers, e.g. "R1/0.2.1". Without planes, the roof's own polygon is
            // used.
            if (e.roof.roofClass == API_PolyRoofID && !e.planes.empty()) {
                for (const RoofPlane& p : e.planes)
                    shapes.push_back({"roof-plane",
                                      id + "/" + std::to_string(p.partId[0]) + "." +
                                          std::to_string(p.partId[1]) + "." +
                                          std::to_string(p.partId[2]),
                                      FromPolygon(p.outline)});
            } else {
                shapes.push_back({"roof", id, FromPolygon(e.polygon)});
            }
            break;
        case API_SkylightID:
            shapes.push_back({"skylight", id, FromPolygon(e.polygon)});
            break;
        // Objects without a non-empty numeric "et_coords" are left out, as are all element types
        // not listed here.
        case API_ObjectID:
            if (const Param* c = FindParam(e.params, "et_coords");
                c != nullptr && c->kind == ParamKind::Numbers && c->rows > 0)
                shapes.push_back({"rf-object", id, FromEtCoords(e, *c)});
            break;
        default:
            break;
        }
    }
    Bounds b;
    for (const auto& s : shapes)
        for (const auto& c : s.contours)
            for (const auto& p : c)
                b.Add(p);
    // With no drawable point, the picture falls back to the unit square.
    if (b.Empty())
        b = Bounds{0, 0, 1, 1};
    // The margin is 5% of the larger extent and never below 0.05. For a 20 by 10 plan the margin
    // is 1, w is 22, h is 12, the stroke is 0.055 and the height attribute is 800*12/22 =
    // 436.3636.
    const double margin = 0.05 * std::fmax(1.0, std::fmax(b.xMax - b.xMin, b.yMax - b.yMin));
    const double w = b.xMax - b.xMin + 2 * margin, h = b.yMax - b.yMin + 2 * margin;
    const double stroke = std::fmax(w, h) / 400.0;

    std::ostringstream out;
    // The flip maps plan y to -y, so the top edge of the view is -yMax minus the margin. Dash
    // lengths are multiples of the stroke, so they scale with the plan size.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << Num(b.xMin - margin) << " "
        << Num(-b.yMax - margin) << " " << Num(w) << " " << Num(h) << "\" width=\"800\" height=\""
        << Num(800.0 * h / w) << "\">\n"
        << "<style>path{stroke-width:" << Num(stroke)
        << ";fill-rule:evenodd}.wall{fill:#c8c8c8;stroke:#404040}"
           ".slab{fill:#e8e0d0;stroke:#806040}.roof,.roof-plane{fill:#f0d8d0;stroke:#a04030}"
           ".skylight{fill:#d0e8f8;stroke:#3060a0}"
           ".rf-object{fill:none;stroke:#d01010;stroke-dasharray:"
        << Num(4 * stroke) << "," << Num(2 * stroke) << "}</style>\n"
        << "<g transform=\"scale(1,-1)\">\n";
    // Ids go through Escape; the d data holds only numbers and letters from PathData.
    for (const auto& s : shapes)
        out << "<path class=\"" << s.kind << "\" id=\"" << Escape(s.kind + ":" + s.id) << "\" d=\""
            << PathData(s.contours) << "\"/>\n";
    out << "</g>\n</svg>\n";
    return out.str();
}

} // namespace hostsim
