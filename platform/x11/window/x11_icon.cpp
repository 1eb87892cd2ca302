/*
 * Decodes the embedded PNG pictures with cairo and joins them into one array, each as its size
 * followed by its pixels. Cairo pulls the bytes from memory through a read callback. A picture
 * that cannot be decoded, or that decodes to a format without alpha, is left out, so the array can
 * be empty.
 */
#include "platform/x11/window/x11_icon.h"

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace x11 {

struct EmbeddedPng {
  const unsigned char* data;
  std::size_t size;
};
extern const EmbeddedPng kIconPngs[];
extern const std::size_t kIconPngCount;

namespace {

// Cairo asks for the data in pieces, so the offset has to last from one call to the next.
struct PngReader {
  const EmbeddedPng& png;
  std::size_t offset = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
  auto& reader = *static_cast<PngReader*>(closure);
  // The offset never passes the size, so this subtraction cannot wrap.
  if (reader.png.size - reader.offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader.png.data + reader.offset, length);
  reader.offset += length;
  return CAIRO_STATUS_SUCCESS;
}

// Appends one picture of the icon: its size, then its pixels, whose colour the property
// holds at full strength rather than multiplied by the pixel's opacity as cairo keeps it.
void appendPicture(const EmbeddedPng& png, std::vector<unsigned long>& icon) {
  PngReader reader{png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &reader);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    icon.push_back(static_cast<unsigned long>(width));
    icon.push_back(static_cast<unsigned long>(height));
    for (int y = 0; y < height; ++y) {
      // The stride counts bytes and may include padding, so each row is found by it, not by the
      // width.
      const auto* row = reinterpret_cast<const std::uint32_t*>(rows + y * stride);
      for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = row[x];
        const std::uint32_t alpha = pixel >> 24;
        std::uint32_t argb = 0;
        // A fully transparent pixel stays 0, which also avoids dividing by zero.
        if (alpha != 0) {
          argb = alpha << 24;
          for (int shift : {16, 8, 0}) {
            const std::uint32_t c = (pixel >> shift) & 0xFF;
            // Adding half of alpha rounds to the nearest value: c 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128. The limit of 255 keeps a channel out of its neighbour's bits.
            argb |= std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha) << shift;
          }
        }
        icon.push_back(argb);
      }
    }
  }
  cairo_surface_destroy(surface);
}

}  // namespace

std::vector<unsigned long> programIcon() {
  std::vector<unsigned long> icon;
  for (std::size_t i = 0; i < kIconPngCount; ++i) appendPicture(kIconPngs[i], icon);
  return icon;
}

}  // namespace x11
