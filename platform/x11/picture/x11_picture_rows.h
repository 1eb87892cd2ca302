// A picture handed out a row at a time, so that the wallpaper can be laid over the screen
// band by band: from a picture in memory here, or straight from a bitmap file (x11_bmp.h),
// a few rows read at a time, without the whole picture ever being held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/x11/picture/x11_picture.h"

namespace x11 {

class PictureRows {
 public:
  virtual ~PictureRows() = default;
  int width() const { return width_; }
  int height() const { return height_; }
  // Row y (0 is the top row) as 0x00RRGGBB pixels; valid until the next call. A row that
  // cannot be read comes back black, and failure() says why.
  virtual const std::uint32_t* row(int y) = 0;
  // Done while every row so far was read; else the first row that was not.
  virtual Result failure() const { return {}; }

 protected:
  int width_ = 0;
  int height_ = 0;
};

// The rows of a picture in memory, which must outlive this.
class ImageRows : public PictureRows {
 public:
  explicit ImageRows(const Image& image) : image_(image) {
    width_ = image.width;
    height_ = image.height;
  }
  const std::uint32_t* row(int y) override {
    return image_.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }

 private:
  const Image& image_;
};

}  // namespace x11
