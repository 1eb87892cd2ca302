// A picture handed out a row at a time, so that the wallpaper can be laid over the screen
// band by band: from a picture in memory, or straight from a bitmap file, a few rows read
// at a time, without the whole picture ever being held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/picture/x11_picture.h"
#include "platform/x11/x11_result.h"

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

// The rows of an uncompressed 24- or 32-bit bitmap file, read a piece of neighbouring rows
// at a time: rows asked for in order, top down or bottom up, are read once each.
class BmpFileRows : public PictureRows {
 public:
  // Opens the file's rows into `rows`; a failure names the file and why it cannot be
  // read: missing, not a regular file, not such a bitmap, or cut short. The rows are read
  // in pieces of about `pieceBytes` (at least one row).
  static Result open(const std::string& path, std::unique_ptr<BmpFileRows>& rows,
                     std::size_t pieceBytes = 256 * 1024);
  const std::uint32_t* row(int y) override;
  Result failure() const override { return failure_; }

 private:
  BmpFileRows() = default;
  std::string path_;
  FileDescriptor file_;
  unsigned bits_ = 0;
  bool topDown_ = false;
  std::uint64_t offset_ = 0;  // of the first stored row
  std::size_t stride_ = 0;    // bytes from one stored row to the next
  int rowsPerPiece_ = 1;
  int first_ = 0, count_ = 0;  // the rows that `rows_` holds, top down
  std::vector<unsigned char> piece_;
  std::vector<std::uint32_t> rows_;
  Result failure_;
};

}  // namespace x11
