// Windows bitmap files, written by our own small writer and read back: whole, or a few
// rows at a time for the wallpaper's bands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/x11/files/x11_files.h"
#include "platform/x11/picture/x11_picture.h"
#include "platform/x11/picture/x11_picture_rows.h"

namespace x11 {

// The bytes of an uncompressed 24-bit Windows bitmap file of the image.
std::string encodeBmp(const Image& image);
// Writes the image as a 24-bit bitmap file, replacing the file whole. Throws ProgramError
// naming the file when it cannot be written.
void saveBmpFile(const Image& image, const std::string& path);
// Reads an uncompressed 24- or 32-bit Windows bitmap file. A failure leaves `out` alone
// and names the file and why it cannot be read: missing, not a regular file, not such a
// bitmap, or cut short.
Result loadBmpFile(const std::string& path, Image& out);
// The same for the bytes of a bitmap file held in memory; the failure then names no file.
Result decodeBmp(std::string_view data, Image& out);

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
