/*
 * Renders a model's plan as a standalone SVG document. Shapes turns each supported element into a
 * Shape holding plan contours, used for bounds and label placement, and for polygons ready path
 * data that keeps arcs. PlanSvg sizes the view box from all contour points, writes a stylesheet
 * keyed by shape kind, emits one group per story with the current story last and the others faded,
 * and adds a scale bar below. Paths sit inside a y-flipping group so plan coordinates are written
 * unchanged, while labels and the scale bar lie outside it with y negated by hand.
 */
#include "hostsim/PlanSvg.h"

#include "hostsim/Project.h"

#include "GS/CharCode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>

namespace hostsim {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Axis-aligned box of finite points; it starts inverted (min +inf, max -inf) so the first added
// point sets all four limits.
struct Bounds {
    double xMin = std::numeric_limits<double>::infinity();
    double yMin = std::numeric_limits<double>::infinity();
    double xMax = -std::numeric_limits<double>::infinity();
    double yMax = -std::numeric_limits<double>::infinity();
    void Add(const API_Coord& p) {
        // Non-finite points are ignored so one bad coordinate cannot widen the box to infinity.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        xMin = std::fmin(xMin, p.x);
        yMin = std::fmin(yMin, p.y);
        xMax = std::fmax(xMax, p.x);
        yMax = std::fmax(yMax, p.y);
    }
    // True until at least one finite point has been added.
    bool Empty() const { return !(xMin <= xMax && yMin <= yMax); }
};

using Contours = std::vector<std::vector<API_Coord>>;

std::string Num(double v) {
    // Non-finite values are written as 0 so the SVG stays parseable; four decimals, so 1.5 becomes
    // 1.5000.
    if (!std::isfinite(v))
        v = 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Each contour of a memo polygon (the closing repetition left out).
Contours FromPolygon(const PlanPolygon& p) {
    Contours out;
    for (std::size_t k = 1; k < p.contourEnds.size(); ++k) {
        std::vector<API_Coord> c;
        // Indices run from one past the previous contourEnds entry up to, not including, the
        // contour's own entry; index 0 is never read.
        for (int32_t i = p.contourEnds[k - 1] + 1; i < p.contourEnds[k]; ++i)
            if (i >= 1 && static_cast<std::size_t>(i) < p.coords.size())
                c.push_back(p.coords[static_cast<std::size_t>(i)]);
        // Contours left empty by out-of-range indices are dropped.
        if (!c.empty())
            out.push_back(std::move(c));
    }
    return out;
}

double NumberParam(const Element& e, const char* name) {
    const Param* p = FindParam(e.params, name);
    // Missing parameters and ones of another kind read as 0.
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
    // Local (x, y) is rotated by the object's angle and moved to its position.
    const double cs = std::cos(e.object.angle), sn = std::sin(e.object.angle);
    auto plan = [&](double x, double y) {
        return API_Coord{e.object.pos.x + x * cs - y * sn, e.object.pos.y + x * sn + y * cs};
    };
    // Wall reinforcement collapses to one segment along local x, from the smallest to the largest
    // x of the unflagged rows; their y values are ignored.
    if (NumberParam(e, "wall_reinforcement") > 1e-5) {
        double lo = 0, hi = 0;
        bool any = false;
        for (int32_t r = 0; r < coords.rows; ++r) {
            if (coords.At(r, 0) == -1.0)
                continue;
            const double x = coords.At(r, 1);
            // The first counted row seeds both limits.
            lo = any ? std::fmin(lo, x) : x;
            hi = any ? std::fmax(hi, x) : x;
            any = true;
        }
        if (any)
            out.push_back({plan(lo, 0), plan(hi, 0)});
        return out;
    }
    // Example: ironAngleY pi/3 gives cos 0.5, so a local y of 2 is drawn at 1; a missing parameter
    // reads 0 and leaves y unscaled.
    const double foreshortening = std::cos(NumberParam(e, "ironAngleY"));
    for (int32_t r = 0; r < coords.rows; ++r) {
        // A -1 row ends the current contour; its own x and y are not used.
        if (coords.At(r, 0) == -1.0) {
            if (!c.empty())
                out.push_back(std::move(c));
            c.clear();
            continue;
        }
        c.push_back(plan(coords.At(r, 1), coords.At(r, 2) * foreshortening));
    }
    // A final contour without a closing row is still kept.
    if (!c.empty())
        out.push_back(std::move(c));
    return out;
}

std::string PathData(const Contours& contours) {
    std::string d;
    for (const auto& c : contours) {
        // Each contour becomes M, then L per further point, then Z: {(0,0), (1,0), (1,1)} gives
        // "M0.0000 0.0000 L1.0000 0.0000 L1.0000 1.0000 Z ".
        for (std::size_t i = 0; i < c.size(); ++i)
            d += (i == 0 ? "M" : " L") + Num(c[i].x) + " " + Num(c[i].y);
        d += " Z ";
    }
    return d;
}

// A memo polygon as path data, arcs drawn as arcs (plan y up: a positive
// angle turns counter-clockwise, sweep 1 in the path's own coordinates).
std::string PolygonPath(const PlanPolygon& p) {
    std::string d;
    for (std::size_t k = 1; k < p.contourEnds.size(); ++k) {
        const int32_t first = p.contourEnds[k - 1] + 1, last = p.contourEnds[k];
        // Skips contours whose index range is reversed, starts at 0 or reaches past coords.
        if (first < 1 || static_cast<std::size_t>(last) >= p.coords.size() || last <= first)
            continue;
        for (int32_t i = first; i < last; ++i) {
            const API_Coord& a = p.coords[static_cast<std::size_t>(i)];
            if (i == first)
                d += "M" + Num(a.x) + " " + Num(a.y);
            const API_Coord& b = p.coords[static_cast<std::size_t>(i + 1)];
            double angle = 0;
            // An arc is keyed by the index of its start point; if several share it, the last one
            // wins.
            for (const auto& arc : p.arcs)
                if (arc.begIndex == i)
                    angle = arc.arcAngle;
            // A closing edge that is an arc is still written before Z, since Z alone would draw it
            // straight.
            if (i + 1 == last && angle == 0)
                break; // Z closes the last straight edge
            if (angle == 0) {
                d += " L" + Num(b.x) + " " + Num(b.y);
                continue;
            }
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            // From chord = 2 r sin(|a|/2); a quarter turn over a chord of sqrt 2 gives r = 1.
            const double r = chord / (2 * std::sin(std::fabs(angle) / 2));
            // The large-arc flag is 1 only beyond a half turn; the sweep flag follows the angle's
            // sign.
            d += " A" + Num(r) + " " + Num(r) + " 0 " + (std::fabs(angle) > Pi ? "1" : "0") + " " +
                 (angle > 0 ? "1" : "0") + " " + Num(b.x) + " " + Num(b.y);
        }
        d += " Z ";
    }
    return d;
}

// A rectangle along from -> to, reaching `left` to its left and `right` to
// its right (negative: the other side).
Contours Band(const API_Coord& from, const API_Coord& to, double left, double right) {
    // n is the unit normal to the left of from -> to; the corners run along the right side
    // forward, then the left side back.
    const double len = std::hypot(to.x - from.x, to.y - from.y);
    // A zero-length stretch yields no contour.
    if (len <= 0)
        return {};
    const double nx = -(to.y - from.y) / len, ny = (to.x - from.x) / len;
    return {{{from.x - nx * right, from.y - ny * right},
             {to.x - nx * right, to.y - ny * right},
             {to.x + nx * left, to.y + ny * left},
             {from.x + nx * left, from.y + ny * left}}};
}

// Each opening of a straight or curved wall: the stretch it covers along
// the wall's reference line, across the wall's whole thickness.
std::vector<Contours> Openings(const Element& e) {
    std::vector<Contours> out;
    const API_WallType& w = e.wall;
    const API_Coord b = w.begC, f = w.endC;
    const double chord = std::hypot(f.x - b.x, f.y - b.y);
    // An element with coincident begC and endC gets no openings.
    if (chord <= 0)
        return out;
    // Sides of the reference line the wall's outline reaches.
    const double ux = (f.x - b.x) / chord, uy = (f.y - b.y) / chord;
    double left = 0, right = 0;
    for (const auto& c : FromPolygon(e.polygon))
        for (const auto& p : c) {
            // side is an outline point's signed distance from the line begC -> endC, positive to
            // the left; left and right keep the largest reach on each side, starting at 0.
            const double side = -(p.x - b.x) * uy + (p.y - b.y) * ux;
            left = std::fmax(left, side);
            right = std::fmax(right, -side);
        }
    // An angle under 1e-9 counts as straight; each opening spans o.begin to o.begin + o.width
    // along the chord direction from begC.
    if (std::fabs(w.angle) < 1e-9) {
        for (const auto& o : e.openings) {
            const API_Coord from{b.x + ux * o.begin, b.y + uy * o.begin};
            const API_Coord to{b.x + ux * (o.begin + o.width), b.y + uy * (o.begin + o.width)};
            out.push_back(Band(from, to, left, right));
        }
        return out;
    }
    // A curved wall: positions along its arc, across the radii its outline
    // covers.
    const double r = chord / (2 * std::sin(std::fabs(w.angle) / 2));
    const double cot = std::cos(w.angle / 2) / std::sin(w.angle / 2) / 2;
    const API_Coord c{(b.x + f.x) / 2 - (f.y - b.y) * cot, (b.y + f.y) / 2 + (f.x - b.x) * cot};
    // rIn and rOut start at the reference radius and widen to the nearest and farthest outline
    // points from the centre.
    double rIn = r, rOut = r;
    for (const auto& contour : FromPolygon(e.polygon))
        for (const auto& p : contour) {
            const double d = std::hypot(p.x - c.x, p.y - c.y);
            rIn = std::fmin(rIn, d);
            rOut = std::fmax(rOut, d);
        }
    const double a0 = std::atan2(b.y - c.y, b.x - c.x);
    // Distances along the arc become angles through the reference radius, turning
    // counter-clockwise for a positive angle.
    const double dir = w.angle > 0 ? 1.0 : -1.0;
    for (const auto& o : e.openings) {
        std::vector<API_Coord> band;
        // Each opening becomes one ring: 9 points on the outer arc going forward, then 9 on the
        // inner arc coming back.
        const int n = 8;
        for (int k = 0; k <= n; ++k) {
            const double t = a0 + dir * (o.begin + o.width * k / n) / r;
            band.push_back({c.x + rOut * std::cos(t), c.y + rOut * std::sin(t)});
        }
        for (int k = n; k >= 0; --k) {
            const double t = a0 + dir * (o.begin + o.width * k / n) / r;
            band.push_back({c.x + rIn * std::cos(t), c.y + rIn * std::sin(t)});
        }
        // Each opening's Contours holds that single ring.
        out.push_back({band});
    }
    return out;
}

std::string Escape(const std::string& text) {
    // Escapes the characters that would break element text or a double-quoted attribute; other
    // bytes, including non-ASCII ones, pass through.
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

struct Shape {
    // Both the CSS class and the id prefix of the path.
    std::string kind;
    // The element's label or GUID, with a suffix for openings and roof planes.
    std::string id;
    Contours contours; // for the bounds and the label's place
    std::string path;  // path data; from contours when empty
    // Story the shape is grouped under.
    int16_t story = 0;
    std::string label; // shown beside the shape ("" none)
};

// The element's label, or for objects the ID text their memo carries.
std::string LabelText(const Element& e) {
    // infoText is converted to UTF-8; an object without it falls back to label.
    if (e.type == API_ObjectID && !e.infoText.empty())
        return GS::ConvertToUtf8(e.infoText);
    return e.label;
}

// A round length (1, 2 or 5 times a power of ten) near a fifth of span.
double ScaleLength(double span) {
    // Example: span 37 gives target 7.4 and power 1, so 5 is returned; span 12 gives 2.4 and
    // returns 2; tiny spans are held at a target of 1e-6.
    const double target = std::fmax(span / 5, 1e-6);
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    // The largest of 5, 2 and 1 times the power that does not exceed the target.
    for (double m : {5.0, 2.0, 1.0})
        if (m * power <= target)
            return m * power;
    return power;
}

std::vector<Shape> Shapes(const Model& model) {
    std::vector<Shape> shapes;
    for (const Element& e : model.elements) {
        // The element's id and label are computed once and shared by every shape it yields.
        const std::string id = LabelOrGuid(e);
        const std::string label = LabelText(e);
        auto add = [&](const std::string& kind, const std::string& shapeId, Contours c,
                       std::string path, const std::string& text) {
            shapes.push_back({kind, shapeId, std::move(c), std::move(path), e.story, text});
        };
        switch (e.type) {
        case API_WallID:
            add("wall", id, FromPolygon(e.polygon), PolygonPath(e.polygon), label);
            for (std::size_t k = 0; k < e.openings.size(); ++k) {
                // Opening k is named "<wall id>/k+1", numbered from 1.
                const auto openings = Openings(e);
                if (k < openings.size())
                    add("opening", id + "/" + std::to_string(k + 1), openings[k], "", "");
            }
            break;
        case API_SlabID:
            add("slab", id, FromPolygon(e.polygon), PolygonPath(e.polygon), label);
            break;
        case API_RoofID:
            if (e.roof.roofClass == API_PolyRoofID && !e.planes.empty()) {
                // A polygonal roof with planes yields one shape per plane, named "<id>/a.b.c" from
                // its partId; the label goes only on the last plane, so it is drawn once.
                for (const RoofPlane& p : e.planes)
                    add("roof-plane",
                        id + "/" + std::to_string(p.partId[0]) + "." + std::to_string(p.partId[1]) +
                            "." + std::to_string(p.partId[2]),
                        FromPolygon(p.outline), PolygonPath(p.outline), "");
                shapes.back().label = label;
            } else {
                // Other roofs, and polygonal ones without planes, use the element polygon.
                add("roof", id, FromPolygon(e.polygon), PolygonPath(e.polygon), label);
            }
            break;
        case API_SkylightID:
            add("skylight", id, FromPolygon(e.polygon), PolygonPath(e.polygon), label);
            break;
        case API_BeamID: {
            const double half = e.beam.width / 2;
            // A beam is a band of its full width centred on the line begC -> endC.
            add("beam", id, Band(e.beam.begC, e.beam.endC, half, half), "", label);
            break;
        }
        case API_ColumnID: {
            const API_Coord c = e.column.origoPos;
            const double w = e.column.width / 2, d = e.column.depth / 2;
            // An unrotated width-by-depth rectangle centred on origoPos.
            add("column", id,
                {{{c.x - w, c.y - d}, {c.x + w, c.y - d}, {c.x + w, c.y + d}, {c.x - w, c.y + d}}},
                "", label);
            break;
        }
        case API_ObjectID:
            // Only objects with a non-empty numeric et_coords table are drawn.
            if (const Param* c = FindParam(e.params, "et_coords");
                c != nullptr && c->kind == ParamKind::Numbers && c->rows > 0)
                add("rf-object", id, FromEtCoords(e, *c), "", label);
            break;
        // Other element types produce no shape.
        default:
            break;
        }
    }
    return shapes;
}

} // namespace

std::string PlanSvg(const Model& model, int16_t currentStory) {
    const std::vector<Shape> shapes = Shapes(model);
    Bounds b;
    // Bounds come from contour points only; path data is not read, so arcs in it do not widen the
    // box.
    for (const auto& s : shapes)
        for (const auto& c : s.contours)
            for (const auto& p : c)
                b.Add(p);
    if (b.Empty())
        b = Bounds{0, 0, 1, 1};
    // The margin is 5% of the larger extent but at least 0.05; a 40 by 10 drawing gets a margin of
    // 2.
    const double margin = 0.05 * std::fmax(1.0, std::fmax(b.xMax - b.xMin, b.yMax - b.yMin));
    // Room below the drawing for the scale bar.
    const double w = b.xMax - b.xMin + 2 * margin, h = b.yMax - b.yMin + 3 * margin;
    // Stroke and font scale with the view, so they keep the same size relative to the picture
    // whatever the model's units.
    const double stroke = std::fmax(w, h) / 400.0;
    const double fontSize = std::fmax(w, h) / 60.0;

    std::ostringstream out;
    // The viewBox y starts at -yMax - margin because paths are drawn mirrored in y; the pixel
    // height keeps the view box's aspect at 800 wide.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << Num(b.xMin - margin) << " "
        << Num(-b.yMax - margin) << " " << Num(w) << " " << Num(h) << "\" width=\"800\" height=\""
        << Num(800.0 * h / w) << "\">\n"
        << "<style>path{stroke-width:" << Num(stroke)
        << ";fill-rule:evenodd}.wall{fill:#c8c8c8;stroke:#404040}"
           ".opening{fill:#ffffff;stroke:#404040}"
           ".slab{fill:#e8e0d0;stroke:#806040}.roof,.roof-plane{fill:#f0d8d0;stroke:#a04030}"
           ".skylight{fill:#d0e8f8;stroke:#3060a0}"
           ".beam{fill:#d8d8f0;stroke:#404080}.column{fill:#909090;stroke:#202020}"
           ".rf-object{fill:none;stroke:#d01010;stroke-dasharray:"
        << Num(4 * stroke) << "," << Num(2 * stroke)
        << "}.story-other{opacity:0.25}"
           "text{font-family:sans-serif;font-size:"
        << Num(fontSize) << "px;fill:#000000}</style>\n";
    // One group per story, the current one drawn last (on top), the others faint.
    std::map<int16_t, std::vector<const Shape*>> byStory;
    // std::map keeps stories in ascending order, and each list keeps the shapes' model order.
    for (const auto& s : shapes)
        byStory[s.story].push_back(&s);
    std::vector<int16_t> order;
    for (const auto& [story, list] : byStory)
        if (story != currentStory)
            order.push_back(story);
    // The current story is drawn only when it has shapes.
    if (byStory.count(currentStory) != 0)
        order.push_back(currentStory);
    for (int16_t story : order) {
        out << "<g class=\"" << (story == currentStory ? "story-current" : "story-other")
            << "\" id=\"story:" << story << "\">\n<g transform=\"scale(1,-1)\">\n";
        for (const Shape* s : byStory[story])
            out << "<path class=\"" << s->kind << "\" id=\"" << Escape(s->kind + ":" + s->id)
                << "\" d=\"" << (s->path.empty() ? PathData(s->contours) : s->path) << "\"/>\n";
        out << "</g>\n";
        // Labels upright, at the middle of each shape's extent.
        for (const Shape* s : byStory[story]) {
            if (s->label.empty())
                continue;
            Bounds sb;
            for (const auto& c : s->contours)
                for (const auto& p : c)
                    sb.Add(p);
            if (sb.Empty())
                continue;
            // y is negated by hand because labels lie outside the flipped group; a shape spanning
            // y 2 to 6 is labelled at SVG y -4.
            out << "<text class=\"label\" x=\"" << Num((sb.xMin + sb.xMax) / 2) << "\" y=\""
                << Num(-(sb.yMin + sb.yMax) / 2) << "\" text-anchor=\"middle\">" << Escape(s->label)
                << "</text>\n";
        }
        out << "</g>\n";
    }
    // The scale bar, below the drawing's left end.
    const double bar = ScaleLength(b.xMax - b.xMin + 2 * margin);
    // y0 is 1.5 margins below the lowest plan point, in the unflipped SVG coordinates used outside
    // the story groups.
    const double x0 = b.xMin, y0 = -(b.yMin - 1.5 * margin);
    char length[32];
    // %g drops trailing zeros, so a bar of 5 is labelled "5 m".
    std::snprintf(length, sizeof length, "%g m", bar);
    out << "<g class=\"scale\"><path d=\"M" << Num(x0) << " " << Num(y0) << " L" << Num(x0 + bar)
        << " " << Num(y0) << "\" style=\"stroke:#000000;stroke-width:" << Num(2 * stroke)
        << "\"/><text x=\"" << Num(x0 + bar + fontSize / 2) << "\" y=\"" << Num(y0 + fontSize / 3)
        << "\">" << length << "</text></g>\n";
    out << "</svg>\n";
    return out.str();
}

} // namespace hostsim
