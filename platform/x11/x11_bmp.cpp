// Windows bitmap files: the uncompressed 24-bit file that pic01 saves, and the reading
// back of such files when one is installed as the wallpaper.
#include <cstring>

#include "platform/platform.h"
#include "platform/x11/x11_files.h"
#include "platform/x11/x11_picture.h"

namespace x11 {
namespace {

// The two headers make 54 bytes, which is where encodeBmp starts the pixels.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
// 96 / 0.0254 is 3779.5, rounded up.
constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch

// The format is little-endian: the low byte goes first, whatever the machine's own order.
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Starts at the highest byte and shifts down to the lowest. The cast to unsigned char keeps a byte
// of 0x80 or more from spreading its sign over the others. The caller makes sure that four bytes
// exist at the offset.
std::uint32_t get32(const std::string& in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}
std::uint16_t get16(const std::string& in, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) |
                                    (static_cast<unsigned char>(in[at + 1]) << 8));
}

// Bytes of one stored row of `width` pixels at `bits` per pixel, padded to 4 bytes.
std::uint64_t rowBytes(std::uint64_t width, unsigned bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

// Sizes are worked out in 64 bits, so that a large picture is refused rather than wrapped. A width
// of 5 needs 15 bytes a row: (5 * 24 + 31) / 32 * 4 gives a stride of 16, hence one byte of
// padding.
std::string encodeBmp(const Image& image) {
  const std::uint64_t stride = rowBytes(static_cast<std::uint64_t>(image.width), 24);
  const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(image.height);
  const std::uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
  // The file's size has a 32-bit field. A negative side makes the sums above meaningless, but it
  // is caught here before they are used.
  if (image.width <= 0 || image.height <= 0 || fileSize > 0xFFFFFFFFu) {
    throw platform::ProgramError("Picture of " + std::to_string(image.width) + " x " +
                                 std::to_string(image.height) + " cannot be saved as a bitmap");
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(fileSize));
  out += "BM";
  put32(out, static_cast<std::uint32_t>(fileSize));
  put32(out, 0);
  put32(out, kFileHeaderSize + kInfoHeaderSize);
  put32(out, kInfoHeaderSize);
  put32(out, static_cast<std::uint32_t>(image.width));
  put32(out, static_cast<std::uint32_t>(image.height));  // positive: rows stored bottom-up
  put16(out, 1);                                          // planes
  put16(out, 24);                                         // bits per pixel
  put32(out, 0);                                          // BI_RGB, uncompressed
  put32(out, static_cast<std::uint32_t>(imageSize));
  put32(out, kPixelsPerMetre);
  put32(out, kPixelsPerMetre);
  put32(out, 0);  // colours used
  put32(out, 0);  // important colours
  const std::size_t padding = static_cast<std::size_t>(stride) - 3 * static_cast<std::size_t>(image.width);
  // The last row is written first, as the positive height promises.
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = image.at(x, y);
      out.push_back(static_cast<char>(p & 0xFF));          // blue
      out.push_back(static_cast<char>((p >> 8) & 0xFF));   // green
      out.push_back(static_cast<char>((p >> 16) & 0xFF));  // red
    }
    out.append(padding, '\0');
  }
  return out;
}

// The picture is encoded completely before the file is touched, so one that cannot be encoded
// leaves the old file as it was.
void saveBmpFile(const Image& image, const std::string& path) {
  const std::string bytes = encodeBmp(image);
  const std::string error = replaceFileWhole(path, bytes);
  if (!error.empty()) throw platform::ProgramError(error);
}

// Returns false for an unreadable file or a kind of bitmap not handled here; `out` is changed only
// on success.
bool loadBmpFile(const std::string& path, Image& out) {
  std::string in;
  std::string error;
  if (!readWholeFile(path, in, error)) return false;
  // With at least 54 bytes present, the header reads below, the last ending at byte 34, need no
  // checks of their own.
  if (in.size() < kFileHeaderSize + kInfoHeaderSize || in[0] != 'B' || in[1] != 'M') return false;
  const std::uint32_t offset = get32(in, 10);
  const std::uint32_t headerSize = get32(in, 14);
  // Shorter, older headers place the width and height differently.
  if (headerSize < kInfoHeaderSize) return false;
  const auto width = static_cast<std::int32_t>(get32(in, 18));
  const auto rawHeight = static_cast<std::int32_t>(get32(in, 22));
  const std::uint16_t planes = get16(in, 26);
  const std::uint16_t bits = get16(in, 28);
  const std::uint32_t compression = get32(in, 30);
  if (planes != 1 || (bits != 24 && bits != 32) || compression != 0) return false;
  // INT32_MIN has no positive counterpart, so it is refused before the negation below.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
  const bool topDown = rawHeight < 0;
  const std::int32_t height = topDown ? -rawHeight : rawHeight;
  if (width > kMaxPictureSide || height > kMaxPictureSide) return false;
  const std::uint64_t stride = rowBytes(static_cast<std::uint64_t>(width), bits);
  // The offset is compared first, as the subtraction would wrap otherwise. Every row must be there
  // with its padding, the last one too.
  if (offset > in.size() || stride * static_cast<std::uint64_t>(height) > in.size() - offset) {
    return false;
  }
  Image image;
  try {
    image = Image(width, height);
  } catch (const std::exception&) {  // out of memory: the file cannot be read either
    return false;
  }
  // 3 or 4 bytes per pixel; the fourth is skipped and the top byte of the stored pixel stays 0.
  const unsigned step = bits / 8;
  for (std::int32_t row = 0; row < height; ++row) {
    // In a bottom-up file of height 10, stored row 0 is picture row 9.
    const int y = topDown ? row : height - 1 - row;
    const char* src = in.data() + offset + static_cast<std::size_t>(stride) * static_cast<std::size_t>(row);
    for (std::int32_t x = 0; x < width; ++x, src += step) {
      image.at(x, y) = static_cast<std::uint32_t>(static_cast<unsigned char>(src[0])) |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(src[1])) << 8 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(src[2])) << 16;
    }
  }
  out = std::move(image);
  return true;
}

}  // namespace x11
