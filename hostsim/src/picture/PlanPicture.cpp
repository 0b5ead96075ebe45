/*
 * Rasterises plan elements into a black-on-white RGB picture and saves it as a JPEG. DrawPlan
 * sizes the picture to the zoom box's proportions, fills it white and hands each element not on a
 * hidden layer to DrawElement, which draws polygons, beams, columns and objects through a Canvas
 * that maps plan coordinates to pixels. WriteJpegFile compresses the finished pixels row by row
 * with libjpeg, turning its fatal errors into a false return through setjmp and longjmp.
 */
#include "picture/PlanPicture.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

namespace hostsim {

namespace {

class Canvas {
  public:
    Canvas(RgbPicture& pic, const Zoom& box) : pic_(pic), box_(box) {
        // Empty or inverted extents are clamped to 1e-9 so the scale stays finite; one scale
        // serves both axes, keeping proportions.
        const double w = std::max(box.xMax - box.xMin, 1e-9);
        const double h = std::max(box.yMax - box.yMin, 1e-9);
        // A small margin so that lines on the box's edge stay visible.
        scale_ = std::min((pic.width - 4) / w, (pic.height - 4) / h);
    }

    void Line(API_Coord a, API_Coord b) {
        double x0, y0, x1, y1;
        ToPixel(a, &x0, &y0);
        ToPixel(b, &x1, &y1);
        // One sample per pixel along the longer axis keeps the dotted line free of gaps; a
        // 10-pixel segment takes 11 dots.
        const double steps = std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
        // Skips segments whose ends map to infinity or that would need over 100000 samples.
        if (!std::isfinite(steps) || steps > 1e5)
            return;
        for (int i = 0; i <= static_cast<int>(steps); ++i) {
            // A zero-length segment (steps 0) draws a single dot at its start.
            const double t = steps > 0 ? i / steps : 0.0;
            Dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 0);
        }
    }

    void Mark(API_Coord c, int radius) {
        double x, y;
        ToPixel(c, &x, &y);
        // Fills a square of 2 * radius + 1 pixels a side: radius 1 gives 3x3, radius 2 gives 5x5.
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                Dot(x + dx, y + dy, 0);
    }

  private:
    // Plan y grows upward and pixel rows downward, so y is flipped; the 2-pixel offset matches the
    // 4 pixels the constructor keeps free.
    void ToPixel(API_Coord c, double* x, double* y) const {
        *x = 2 + (c.x - box_.xMin) * scale_;
        *y = pic_.height - 3 - (c.y - box_.yMin) * scale_;
    }
    void Dot(double x, double y, unsigned char value) {
        const long ix = std::lround(x), iy = std::lround(y);
        // Out-of-picture pixels are dropped, which clips lines and marks to the picture.
        if (ix < 0 || iy < 0 || ix >= pic_.width || iy >= pic_.height)
            return;
        // rgb is row-major with 3 bytes per pixel.
        unsigned char* p = &pic_.rgb[(static_cast<std::size_t>(iy) * pic_.width + ix) * 3];
        p[0] = p[1] = p[2] = value;
    }

    RgbPicture& pic_;
    Zoom box_;
    double scale_ = 1.0;
};

// Arcs are drawn as their chords.
void DrawPolygon(Canvas& c, const PlanPolygon& poly) {
    // A contour runs from one past the previous contourEnds entry to its own entry, whose point
    // repeats the first, so drawing edge i to i + 1 also draws the closing edge; index 0 is never
    // used.
    for (std::size_t k = 1; k < poly.contourEnds.size(); ++k)
        for (int32_t i = poly.contourEnds[k - 1] + 1; i < poly.contourEnds[k]; ++i)
            if (i >= 1 && static_cast<std::size_t>(i + 1) < poly.coords.size())
                c.Line(poly.coords[static_cast<std::size_t>(i)],
                       poly.coords[static_cast<std::size_t>(i + 1)]);
}

void DrawElement(Canvas& c, const Element& e) {
    // A polygon, when present, takes precedence over the type-specific shapes below.
    if (e.HasPolygon()) {
        DrawPolygon(c, e.polygon);
        return;
    }
    if (e.type == API_BeamID) {
        c.Line(e.beam.begC, e.beam.endC);
        return;
    }
    if (e.type == API_ColumnID) {
        const API_Coord o = e.column.origoPos;
        const double hw = e.column.width / 2, hd = e.column.depth / 2;
        // The column is drawn as an unrotated width-by-depth rectangle centred on origoPos.
        const API_Coord k[4] = {
            {o.x - hw, o.y - hd}, {o.x + hw, o.y - hd}, {o.x + hw, o.y + hd}, {o.x - hw, o.y + hd}};
        for (int i = 0; i < 4; ++i)
            c.Line(k[i], k[(i + 1) % 4]);
        return;
    }
    if (e.type != API_ObjectID)
        return;
    c.Mark(e.object.pos, 1);
    // ironPos holds one point per row in its first two columns; consecutive points are joined,
    // each marked with a 5x5 square.
    const Param* pos = FindParam(e.params, "ironPos");
    if (pos == nullptr || pos->kind != ParamKind::Numbers || pos->cols < 2)
        return;
    API_Coord prev{};
    for (int32_t r = 0; r < pos->rows; ++r) {
        const API_Coord p{pos->At(r, 0), pos->At(r, 1)};
        c.Mark(p, 2);
        if (r > 0)
            c.Line(prev, p);
        prev = p;
    }
}

// mgr must stay the first member: libjpeg keeps a pointer to it, and OnJpegError casts that
// pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    // libjpeg's standard error_exit ends the process; jumping back to WriteJpegFile's setjmp lets
    // it clean up and report instead.
    std::longjmp(err->jump, 1);
}

} // namespace

RgbPicture DrawPlan(const Project& p, const std::vector<Element>& elements, const Zoom& box,
                    int32_t longSide) {
    RgbPicture pic;
    const double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
    // At least 16 pixels on the long side, and the short side is kept at 16 or more too.
    longSide = std::max(longSide, 16);
    // A box without positive finite extents gets a square picture; otherwise a 20 by 5 box with
    // longSide 800 gives 800 by 200 pixels.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        pic.width = pic.height = longSide;
    } else if (w >= h) {
        pic.width = longSide;
        pic.height = std::max(16, static_cast<int32_t>(std::lround(longSide * h / w)));
    } else {
        pic.height = longSide;
        pic.width = std::max(16, static_cast<int32_t>(std::lround(longSide * w / h)));
    }
    // 255 in every channel starts the picture white.
    pic.rgb.assign(static_cast<std::size_t>(pic.width) * pic.height * 3, 255);
    Canvas canvas(pic, box);
    for (const auto& e : elements) {
        const Layer* layer = p.FindLayer(e.layer);
        // Elements whose layer is not found are still drawn; only a found, hidden layer skips
        // them.
        if (layer != nullptr && layer->hidden)
            continue;
        DrawElement(canvas, e);
    }
    return pic;
}

bool WriteJpegFile(const std::string& path, const RgbPicture& picture, int quality,
                   std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        *error = "cannot write " + path;
        return false;
    }
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = &OnJpegError;
    // A nonzero return means OnJpegError jumped back here after a libjpeg error, with the message
    // already formatted.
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
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before it.
    jpeg_set_defaults(&info);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines takes non-const rows; each row is width * 3 bytes starting at
        // next_scanline.
        JSAMPROW row = const_cast<JSAMPROW>(
            &picture.rgb[static_cast<std::size_t>(info.next_scanline) * picture.width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // fclose can fail while flushing buffered output, so its result decides success.
    const bool closed = std::fclose(f) == 0;
    if (!closed)
        *error = "cannot finish " + path;
    return closed;
}

} // namespace hostsim
