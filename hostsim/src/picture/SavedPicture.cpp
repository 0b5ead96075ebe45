/*
 * Renders elements into a white RGB buffer as black pixels and can save that buffer as a JPEG
 * file. DrawPlan sizes the picture to the box's proportions and wraps it in a Canvas, which maps
 * plan coordinates to pixels. It then hands each element to DrawElement, skipping those whose
 * layer is found and hidden. DrawElement draws a polygon outline, a beam, a column or an object.
 * Objects are read from their ironType, ironData and ironPos tables into Piece values, turned into
 * polylines and stamped with discs along each segment. WriteJpegFile routes libjpeg's errors
 * through a longjmp back to one cleanup point.
 */
#include "picture/SavedPicture.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

namespace hostsim {

namespace {

// Holds a picture and a zoom box; every drawing call converts plan metres to pixels with one
// uniform scale and writes black dots, each clipped to the picture.
class Canvas {
  public:
    Canvas(RgbPicture& pic, const Zoom& box) : pic_(pic), box_(box) {
        // The 1e-9 floor keeps the divisor positive for a flat or inverted box.
        const double w = std::max(box.xMax - box.xMin, 1e-9);
        const double h = std::max(box.yMax - box.yMin, 1e-9);
        // A small margin so that lines on the box's edge stay visible.
        scale_ = std::min((pic.width - 4) / w, (pic.height - 4) / h);
    }

    void Line(API_Coord a, API_Coord b) {
        double x0, y0, x1, y1;
        ToPixel(a, &x0, &y0);
        ToPixel(b, &x1, &y1);
        // One sample per pixel along the longer axis keeps the line free of gaps: from (2,10) to
        // (12,14) gives 10 steps and 11 dots.
        const double steps = std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
        // Non-finite coordinates, or segments longer than 100000 pixels, are dropped instead of
        // looped over.
        if (!std::isfinite(steps) || steps > 1e5)
            return;
        for (int i = 0; i <= static_cast<int>(steps); ++i) {
            // A zero-length segment still draws its single point.
            const double t = steps > 0 ? i / steps : 0.0;
            Dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 0);
        }
    }

    // A line of the given width in plan metres (at least one pixel).
    void ThickLine(API_Coord a, API_Coord b, double width) {
        double x0, y0, x1, y1;
        ToPixel(a, &x0, &y0);
        ToPixel(b, &x1, &y1);
        // Width times pixels per metre is the diameter, and half of it is the radius, never below
        // half a pixel; a 0.02 m bar at 500 px/m has a 5 px radius.
        const double radius = std::max(0.5, width * scale_ / 2);
        const double steps = std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
        if (!std::isfinite(steps) || steps > 1e5 || radius > 1e4)
            return;
        for (int i = 0; i <= static_cast<int>(steps); ++i) {
            const double t = steps > 0 ? i / steps : 0.0;
            DiscAt(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius);
        }
    }

    // A filled disc of the given diameter in plan metres (at least one pixel).
    void Disc(API_Coord c, double diameter) {
        double x, y;
        ToPixel(c, &x, &y);
        // Same radius rule as ThickLine; radii above 10000 px or not finite draw nothing.
        const double radius = std::max(0.5, diameter * scale_ / 2);
        if (std::isfinite(radius) && radius <= 1e4)
            DiscAt(x, y, radius);
    }

    // A filled square 2*radius+1 pixels on a side, with radius in pixels rather than metres;
    // radius 1 is 3x3.
    void Mark(API_Coord c, int radius) {
        double x, y;
        ToPixel(c, &x, &y);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                Dot(x + dx, y + dy, 0);
    }

  private:
    // Scans the square of half-side ceil(radius) and keeps integer offsets within the radius; with
    // the 0.25 slack, radius 0.5 is one dot and radius 1 a plus of five.
    void DiscAt(double x, double y, double radius) {
        const int r = static_cast<int>(std::ceil(radius));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= radius * radius + 0.25)
                    Dot(x + dx, y + dy, 0);
    }
    // Plan y grows upward but rows grow downward, so y is flipped; the 2-pixel offset is half the
    // 4-pixel margin taken off in the constructor, putting box.yMin on row height-3.
    void ToPixel(API_Coord c, double* x, double* y) const {
        *x = 2 + (c.x - box_.xMin) * scale_;
        *y = pic_.height - 3 - (c.y - box_.yMin) * scale_;
    }
    void Dot(double x, double y, unsigned char value) {
        const long ix = std::lround(x), iy = std::lround(y);
        if (ix < 0 || iy < 0 || ix >= pic_.width || iy >= pic_.height)
            return;
        // Pixel (ix,iy) starts at byte (iy*width+ix)*3; widening to size_t before multiplying
        // keeps large pictures from overflowing int.
        unsigned char* p = &pic_.rgb[(static_cast<std::size_t>(iy) * pic_.width + ix) * 3];
        p[0] = p[1] = p[2] = value;
    }

    // A reference, so the Canvas must not outlive the picture it was given.
    RgbPicture& pic_;
    Zoom box_;
    double scale_ = 1.0;
};

// Arcs are drawn as their chords.
void DrawPolygon(Canvas& c, const PlanPolygon& poly) {
    // Contour k covers the vertices after contourEnds[k-1] through contourEnds[k], and each
    // consecutive pair is joined; ends {0,5} join 1-2, 2-3, 3-4, 4-5. Pairs touching index 0 or
    // reaching past coords are skipped.
    for (std::size_t k = 1; k < poly.contourEnds.size(); ++k)
        for (int32_t i = poly.contourEnds[k - 1] + 1; i < poly.contourEnds[k]; ++i)
            if (i >= 1 && static_cast<std::size_t>(i + 1) < poly.coords.size())
                c.Line(poly.coords[static_cast<std::size_t>(i)],
                       poly.coords[static_cast<std::size_t>(i + 1)]);
}

// One piece as the library object draws it: its place, direction and
// side (mirrored pieces turn right), its ironType row and ironData values.
struct Piece {
    API_Coord pos{0, 0};
    // Radians, as passed to cos and sin.
    double angle = 0.0;
    bool mirrored = false;
    int code = 0;             // ironType column 1: 1 bar, 2 stirrup, 3 concrete, 4 mesh
    std::vector<double> data; // the ironData values the row counts
};

// A polyline from the piece's place along its direction, turning a quarter
// (left, right when mirrored) after each segment.
std::vector<API_Coord> PiecePolyline(const Piece& p, const std::vector<double>& segments) {
    // n segments give n+1 points: pos (0,0), angle 0 and segments {2,1} give (0,0), (2,0), (2,1).
    std::vector<API_Coord> pts{p.pos};
    double dir = p.angle;
    API_Coord at = p.pos;
    for (double s : segments) {
        at = {at.x + s * std::cos(dir), at.y + s * std::sin(dir)};
        pts.push_back(at);
        dir += (p.mirrored ? -1 : 1) * 3.14159265358979323846 / 2;
    }
    return pts;
}

// In a section (a complex element's preview) a bar is seen end-on, a disc
// of its diameter; in plan it is its bent shape drawn at its diameter.
// Stirrups are their loop at their bar's diameter, concrete blocks and mesh
// sheets their outline.
void DrawPiece(Canvas& c, const Piece& p, bool section) {
    // Answers 0 for a value the row lacks, so a short ironData row draws zero-length or zero-width
    // parts instead of reading past its end.
    const auto at = [&p](std::size_t i) { return i < p.data.size() ? p.data[i] : 0.0; };
    // Joins consecutive points with thick lines; width 0 still gives one-pixel lines through
    // ThickLine's half-pixel floor.
    const auto draw = [&c](const std::vector<API_Coord>& pts, double width) {
        for (std::size_t i = 1; i < pts.size(); ++i)
            c.ThickLine(pts[i - 1], pts[i], width);
    };
    switch (p.code) {
    case 1:
        if (section) {
            // at(0) is the diameter; dividing by 1000 turns it into the plan metres Canvas
            // expects.
            c.Disc(p.pos, at(0) / 1000);
        } else {
            // Values from index 2 on are the segment lengths; a row of two or fewer values gives
            // one point and so draws nothing.
            std::vector<double> segments(p.data.size() > 2 ? p.data.begin() + 2 : p.data.end(),
                                         p.data.end());
            draw(PiecePolyline(p, segments), at(0) / 1000);
        }
        break;
    case 2:
        // Four segments with quarter turns close a rectangle at(2) by at(3), drawn at the bar
        // diameter at(0).
        draw(PiecePolyline(p, {at(2), at(3), at(2), at(3)}), at(0) / 1000);
        break;
    case 3:
        // In section the block is at(0) by at(1), in plan at(2) by at(0); width 0 gives a thin
        // outline.
        draw(PiecePolyline(p, section ? std::vector<double>{at(0), at(1), at(0), at(1)}
                                      : std::vector<double>{at(2), at(0), at(2), at(0)}),
             0);
        break;
    case 4:
        draw(PiecePolyline(p, {at(3), at(2), at(3), at(2)}), 0);
        break;
    default:
        // Codes other than 1 to 4, including the 0 of a missing row, become a 3x3 mark.
        c.Mark(p.pos, 1);
        break;
    }
}

// The ironType / ironData row r of an object as a piece (no code when it
// has none).
Piece PieceRow(const Element& e, int32_t r, API_Coord pos, double angle, bool mirrored) {
    Piece p;
    p.pos = pos;
    p.angle = angle;
    p.mirrored = mirrored;
    // Code stays 0 when either table is missing or not numeric, when row r lies beyond either
    // table, or when ironType has fewer than three columns.
    const Param* type = FindParam(e.params, "ironType");
    const Param* data = FindParam(e.params, "ironData");
    if (type == nullptr || data == nullptr || type->kind != ParamKind::Numbers ||
        data->kind != ParamKind::Numbers || r >= type->rows || r >= data->rows || type->cols < 3)
        return p;
    p.code = static_cast<int>(type->At(r, 0));
    // Column 2 of the ironType row counts the piece's ironData values, capped at ironData's
    // columns: a count of 5 with 4 columns reads 4, and a negative count reads none.
    const int32_t n = std::min(static_cast<int32_t>(type->At(r, 2)), data->cols);
    for (int32_t k = 0; k < n; ++k)
        p.data.push_back(data->At(r, k));
    return p;
}

// An ironPos table with at least two columns makes the object complex; otherwise every ironType
// row is a piece at the object's own place and direction.
void DrawObject(Canvas& c, const Element& e) {
    const Param* pos = FindParam(e.params, "ironPos");
    const bool complex = pos != nullptr && pos->kind == ParamKind::Numbers && pos->cols >= 2;
    if (!complex) {
        // A piece of its own: each of its rows from its place.
        const Param* type = FindParam(e.params, "ironType");
        const int32_t rows = type != nullptr && type->kind == ParamKind::Numbers ? type->rows : 0;
        if (rows == 0)
            c.Mark(e.object.pos, 1);
        for (int32_t r = 0; r < rows; ++r)
            DrawPiece(c, PieceRow(e, r, e.object.pos, e.object.angle, e.object.reflected), false);
        return;
    }
    // A complex element: its pieces at their placement points, in section
    // while its preview is made.
    const Param* show = FindParam(e.params, "bShowSection");
    // Section view is on only when the value is above 0.1.
    const bool section = show != nullptr && show->kind == ParamKind::Number && show->number > 0.1;
    const Param* rotate = FindParam(e.params, "ironRotate");
    const Param* mirror = FindParam(e.params, "ironMirrored");
    // Column 0 of row r, or the given default when the table is missing, not numeric, too short or
    // has no columns.
    const auto column = [](const Param* q, int32_t r, double otherwise) {
        return q != nullptr && q->kind == ParamKind::Numbers && r < q->rows && q->cols > 0
                   ? q->At(r, 0)
                   : otherwise;
    };
    for (int32_t r = 0; r < pos->rows; ++r) {
        const API_Coord p{pos->At(r, 0), pos->At(r, 1)};
        // Rotation defaults to 0; a piece is mirrored only when its ironMirrored value is
        // negative, and the default of 1 is not.
        const Piece piece = PieceRow(e, r, p, column(rotate, r, 0.0), column(mirror, r, 1.0) < 0);
        // A placement point without piece data gets a 5x5 mark, larger than the 3x3 of a plain
        // object.
        if (piece.code == 0)
            c.Mark(p, 2);
        else
            DrawPiece(c, piece, section);
    }
}

void DrawElement(Canvas& c, const Element& e) {
    // A polygon wins over the element's type; types other than beam, column and object draw
    // nothing.
    if (e.HasPolygon()) {
        DrawPolygon(c, e.polygon);
        return;
    }
    if (e.type == API_BeamID) {
        c.ThickLine(e.beam.begC, e.beam.endC, e.beam.width);
        return;
    }
    if (e.type == API_ColumnID) {
        const API_Coord o = e.column.origoPos;
        const double hw = e.column.width / 2, hd = e.column.depth / 2;
        // Corners of a width by depth rectangle centred on origoPos, axis-aligned; no rotation is
        // applied.
        const API_Coord k[4] = {
            {o.x - hw, o.y - hd}, {o.x + hw, o.y - hd}, {o.x + hw, o.y + hd}, {o.x - hw, o.y + hd}};
        for (int i = 0; i < 4; ++i)
            c.Line(k[i], k[(i + 1) % 4]);
        return;
    }
    if (e.type == API_ObjectID)
        DrawObject(c, e);
}

// mgr must stay first: libjpeg passes back a pointer to it, and OnJpegError casts that pointer to
// the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's exiting error handler: it formats the message into err->message and jumps
// back to WriteJpegFile's setjmp, never returning.
void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

} // namespace

RgbPicture DrawPlan(const Project& p, const ElementList& elements, const Zoom& box,
                    int32_t longSide) {
    RgbPicture pic;
    // The long side gets longSide pixels (at least 16), and the other side keeps the box's ratio
    // with a floor of 16. A 20 by 5 box at 400 gives 400 by 100; a flat, inverted or non-finite
    // box gives a square.
    const double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
    longSide = std::max(longSide, 16);
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        pic.width = pic.height = longSide;
    } else if (w >= h) {
        pic.width = longSide;
        pic.height = std::max(16, static_cast<int32_t>(std::lround(longSide * h / w)));
    } else {
        pic.height = longSide;
        pic.width = std::max(16, static_cast<int32_t>(std::lround(longSide * w / h)));
    }
    // Every byte starts at 255 (white), and the Canvas only writes 0.
    pic.rgb.assign(static_cast<std::size_t>(pic.width) * pic.height * 3, 255);
    Canvas canvas(pic, box);
    for (const auto& e : elements) {
        const Layer* layer = p.FindLayer(e.layer);
        // Elements whose layer is not found are drawn.
        if (layer != nullptr && layer->hidden)
            continue;
        DrawElement(canvas, e);
    }
    return pic;
}

bool WriteJpegFile(const std::string& path, const RgbPicture& picture, int quality,
                   std::string* error) {
    // The file is opened before any libjpeg call, so the error path always has a file to close.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        *error = "cannot write " + path;
        return false;
    }
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = &OnJpegError;
    // Nonzero only when OnJpegError jumps back; the error manager is set before any libjpeg call
    // that can fail, so every failure lands here.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(f);
        *error = std::string("JPEG: ") + err.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    // Three interleaved bytes per pixel, matching RgbPicture's layout.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Row next_scanline starts at next_scanline*width*3; JSAMPROW is non-const, hence the
        // cast.
        JSAMPROW row = const_cast<JSAMPROW>(
            &picture.rgb[static_cast<std::size_t>(info.next_scanline) * picture.width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // A failed fclose can leave buffered bytes unwritten, so it counts as failure.
    const bool closed = std::fclose(f) == 0;
    if (!closed)
        *error = "cannot finish " + path;
    return closed;
}

} // namespace hostsim
