// The picture work of the X11 layer: pic01's persistent image as a plain 32-bit buffer,
// JPEG decoding into it, and the pen's lines and boxes. No X here:
// the same code composes the wallpaper whether or not a window shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace x11 {

// Pixel storage whose new elements are left unset, so that a decoder that writes every
// pixel touches each one once, and memory it never reaches is never touched at all.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using Pixels = std::vector<std::uint32_t, UnsetAllocator<std::uint32_t>>;

// A picture held as rows of 0x00RRGGBB pixels, top row first. The top byte of a pixel is
// padding, whatever it holds (the JPEG decoder leaves its own there): no reader takes it
// for colour, and at() gives the colour without it.
struct Image {
  int width = 0;
  int height = 0;
  Pixels pixels;

  Image() = default;
  // Throws ProgramError when the size is not one a picture may have (see below) or is too
  // large to hold.
  Image(int w, int h, std::uint32_t fill = 0);
  // A picture whose pixels are left unset, for a decoder that writes every one of them.
  static Image unset(int w, int h);

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu; }
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes a JPEG file. Throws ProgramError naming the file when it is missing,
// unreadable, not a regular file, larger than kPictureFileLimit, truncated, corrupt, not
// a JPEG, or of a size that cannot be held.
Image loadJpegFile(const std::string& path);
// Decodes JPEG data held in memory; `name` names it in the error.
Image decodeJpeg(std::string_view data, const std::string& name);

// The pen's pixel rules (see platform::Surface): coordinates rounded to whole pixels, a
// pen `penWidth` pixels wide, boxes growing inward, everything clipped to the image.
void drawBox(Image& image, float x1, float y1, float x2, float y2, std::uint32_t rgb, int penWidth);
void drawLine(Image& image, float x1, float y1, float x2, float y2, std::uint32_t rgb, int penWidth);

// Copies the w x h rectangle at (sx, sy) of `from` to (dx, dy) of `to`, clipped to both.
void copyPixels(const Image& from, int sx, int sy, int w, int h, Image& to, int dx, int dy);

}  // namespace x11
