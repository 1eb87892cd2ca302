/*
 * Makes client-side images for the screen's default visual and fills them from 0x00RRGGBB pixels.
 * The image is allocated first, because its masks, pixel size and byte order decide how it is
 * filled: rows are written straight into its buffer where the layout matches, else each pixel is
 * split into channels that are moved into the visual's masks.
 */
#include "platform/x11/display/x11_ximage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

namespace x11 {
namespace {

// Counts the zero bits below the mask: 0xF800 gives 11. An empty mask gives 0 instead of looping
// for ever.
int shiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Length of the mask's lowest run of set bits: 0x07E0 gives 6.
int bitsOf(unsigned long mask) {
  int bits = 0;
  for (mask >>= shiftOf(mask); mask & 1; mask >>= 1) ++bits;
  return bits;
}

// Places an 8-bit channel into the visual's mask.
unsigned long channel(std::uint32_t value8, unsigned long mask) {
  // Narrow masks drop low bits: for 0xF800, 5 bits wide, 0xFF becomes 31 and lands as 0xF800. Wide
  // ones shift up: in 10 bits 0xFF becomes 1020.
  const int bits = bitsOf(mask);
  const unsigned long v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
  return (v << shiftOf(mask)) & mask;
}

}  // namespace

Result createBlankXImage(Display* display, int screen, int width, int height, OwnedXImage& out) {
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  // Only these classes describe a pixel by red, green and blue masks, which packPixels depends on.
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
    return Result::failed("the screen has no true-colour visual");
  }
  OwnedXImage ximage(XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0));
  if (!ximage) return Result::failed("cannot make an image of the picture");
  const std::size_t bytes = static_cast<std::size_t>(ximage->bytes_per_line) * static_cast<std::size_t>(height);
  // Comes from malloc because XDestroyImage releases the data with free, together with the
  // structure.
  ximage->data = static_cast<char*>(std::malloc(bytes));
  if (ximage->data == nullptr) return Result::failed("out of memory for the picture");
  out = std::move(ximage);
  return {};
}

std::uint32_t* rgbPixels(XImage* image, std::size_t& stride) {
  // The last test keeps the stride a whole number of pixels.
  const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                      image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                      image->byte_order == LSBFirst && image->bytes_per_line % 4 == 0;
  if (!direct) return nullptr;
  stride = static_cast<std::size_t>(image->bytes_per_line) / 4;
  return reinterpret_cast<std::uint32_t*>(image->data);
}

void packPixels(const std::uint32_t* rows, std::size_t stride, int width, int rowCount, XImage* image) {
  for (int y = 0; y < rowCount; ++y) {
    const std::uint32_t* row = rows + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      // With 16-bit masks 0xF800, 0x07E0 and 0x001F, 0xFF8000 becomes 0xF800 | 0x0400 | 0 =
      // 0xFC00.
      XPutPixel(image, x, y,
                channel(p >> 16 & 0xFF, image->red_mask) | channel(p >> 8 & 0xFF, image->green_mask) |
                    channel(p & 0xFF, image->blue_mask));
    }
  }
}

Result createXImage(_XDisplay* display, int screen, const Image& image, OwnedXImage& out) {
  OwnedXImage ximage;
  if (Result made = createBlankXImage(display, screen, image.width, image.height, ximage); !made) return made;
  std::size_t stride = 0;
  if (std::uint32_t* direct = rgbPixels(ximage.get(), stride)) {
    for (int y = 0; y < image.height; ++y) {
      std::memcpy(direct + static_cast<std::size_t>(y) * stride, image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                  static_cast<std::size_t>(image.width) * 4);
    }
  } else {
    packPixels(image.pixels.data(), static_cast<std::size_t>(image.width), image.width, image.height,
               ximage.get());
  }
  // Set only here, so a failure leaves the caller's image as it was.
  out = std::move(ximage);
  return {};
}

// Defined here because XDestroyImage is a macro that calls through the image, which needs the full
// type and a non-null pointer.
void destroyXImage(_XImage* image) {
  if (image != nullptr) XDestroyImage(image);
}

}  // namespace x11
