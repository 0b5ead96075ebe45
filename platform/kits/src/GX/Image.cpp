/*
 * Loads a JPEG file into an in-memory RGB pixel buffer when an Image is constructed. libjpeg's
 * fatal-error hook is redirected to a longjmp back into Decode, which turns any decoder error into
 * a false return. Its message output is silenced. The constructor throws ImageException when the
 * file can't be opened or decoding fails.
 */
#include "GX/Image.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace GX {

namespace {

// mgr must stay the first member: libjpeg hands back a pointer to it, which OnJpegError casts to
// the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void NoJpegMessage(j_common_ptr) {}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Decodes into pixels; false when the file is no JPEG it can read.
bool Decode(std::FILE* f, int32_t* width, int32_t* height, std::vector<unsigned char>* pixels) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = &OnJpegError;
    err.mgr.output_message = &NoJpegMessage;
    // Any libjpeg error after this point jumps back here with a nonzero value.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // RGB output makes every pixel three bytes, so a 640-pixel-wide image has a 1920-byte stride.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
    pixels->assign(stride * info.output_height, 0);
    // Rows are written one at a time straight into pixels; width and height are set only after
    // every row has been read.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &(*pixels)[info.output_scanline * stride];
        jpeg_read_scanlines(&info, &row, 1);
    }
    *width = static_cast<int32_t>(info.output_width);
    *height = static_cast<int32_t>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

Image::Image(const IO::Location& file) : file_(file) {
    // FileCloser closes the stream on every exit, including the throws below.
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.ToPath().c_str(), "rb"));
    if (!f)
        throw ImageException();
    if (!GS::GuardAlloc([&] { return Decode(f.get(), &width_, &height_, &pixels_); }))
        throw ImageException();
}

} // namespace GX
