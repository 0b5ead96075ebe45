// The image kit: a picture read from a file (JPEG), and its form for a dialog.
#pragma once

#include "DG/DG.h"
#include "GS/Exception.h"
#include "IO/Location.h"

#include <cstdint>
#include <vector>

namespace GX {

// Raised when a picture file cannot be opened or decoded.
class ImageException : public GS::Exception {
  public:
    const char* what() const noexcept override { return "GX::ImageException"; }
};

class Image {
  public:
    Image() = default;
    // Reads and decodes the file; throws ImageException when it cannot.
    explicit Image(const IO::Location& file);

    bool IsEmpty() const { return width_ == 0 || height_ == 0; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    // RGB, row by row from the top.
    const std::vector<unsigned char>& GetPixels() const { return pixels_; }

    // The picture as a dialog shows it.
    DG::NativeImage ToNativeImage() const { return DG::NativeImage(file_, width_, height_); }

  private:
    IO::Location file_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<unsigned char> pixels_;
};

} // namespace GX
