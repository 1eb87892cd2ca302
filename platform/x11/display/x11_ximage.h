// Pictures in the screen's pixel format: XImages made from 0x00RRGGBB pixels, whatever
// layout the screen's visual has. The types are declared, not included, so that Xlib's
// macros stay out of every header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/result.h"
#include "platform/x11/picture/x11_picture.h"

struct _XDisplay;
struct _XImage;

namespace x11 {

void destroyXImage(_XImage* image);
struct DestroyXImage {
  void operator()(_XImage* image) const { destroyXImage(image); }
};
using OwnedXImage = std::unique_ptr<_XImage, DestroyXImage>;

// Each is done with the image in `out`, or says what failed (the screen's visual holds
// no true colour, no memory).

// An XImage of the picture in the screen's default visual.
Result createXImage(_XDisplay* display, int screen, const Image& image, OwnedXImage& out);
// An XImage of width x height pixels whose values are not set yet.
Result createBlankXImage(_XDisplay* display, int screen, int width, int height, OwnedXImage& out);

// The image's pixel rows when they hold 0x00RRGGBB words, as on the usual 24-bit screen,
// with `stride` set to the pixels from one row to the next; else nullptr.
std::uint32_t* rgbPixels(_XImage* image, std::size_t& stride);

// Packs rows of 0x00RRGGBB pixels into the image's first rows, in whatever layout its
// visual has.
void packPixels(const std::uint32_t* rows, std::size_t stride, int width, int rowCount, _XImage* image);

}  // namespace x11
