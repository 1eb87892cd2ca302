// The picture work of the X11 layer: pic01's persistent image as a plain 32-bit buffer,
// JPEG decoding into it, the pen's lines and boxes, and Windows bitmap files. No X here:
// the same code composes the wallpaper whether or not a window shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace x11 {

// A picture held as rows of 0x00RRGGBB pixels, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Image() = default;
  // Throws ProgramError when the size is not positive or too large to hold.
  Image(int w, int h, std::uint32_t fill = 0);

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The largest width or height a picture may have: the most an X window can show.
inline constexpr int kMaxPictureSide = 32767;

// Decodes a JPEG file. Throws ProgramError naming the file when it is missing,
// unreadable, truncated, corrupt, not a JPEG, or of a size that cannot be held.
Image loadJpegFile(const std::string& path);
// Decodes a JPEG file's bytes, as loadJpegFile does; errors name `path`.
Image decodeJpeg(std::string_view data, const std::string& path);

// The pen's pixel rules (see platform::Surface): coordinates rounded to whole pixels, a
// pen `penWidth` pixels wide, boxes growing inward, everything clipped to the image.
void drawBox(Image& image, float x1, float y1, float x2, float y2, std::uint32_t rgb, int penWidth);
void drawLine(Image& image, float x1, float y1, float x2, float y2, std::uint32_t rgb, int penWidth);

// The bytes of an uncompressed 24-bit Windows bitmap file of the image.
std::string encodeBmp(const Image& image);
// Writes the image as a 24-bit bitmap file, replacing the file whole. Throws ProgramError
// naming the file when it cannot be written.
void saveBmpFile(const Image& image, const std::string& path);
// Reads an uncompressed 24- or 32-bit Windows bitmap file. Returns false, leaving `out`
// alone, when the file cannot be read or is not such a bitmap.
bool loadBmpFile(const std::string& path, Image& out);
// Reads such a bitmap from a file's bytes, as loadBmpFile does.
bool decodeBmp(std::string_view data, Image& out);

}  // namespace x11
