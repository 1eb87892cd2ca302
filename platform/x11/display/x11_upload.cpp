/*
 * Sends pixels to a drawable in horizontal bands, reusing one client-side image for all of them.
 * For each band a filler writes 0x00RRGGBB rows, either straight into the image or into a staging
 * buffer that is then packed into the visual's layout, and XPutImage sends them. A picture's
 * pixmap is filled by the same loop, with a filler that copies the picture's rows.
 */
#include "platform/x11/display/x11_upload.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/x11/display/x11_ximage.h"
#include "platform/x11/display/x11_owners.h"

namespace x11 {
namespace {

// The rows of a band: as many as one PutImage request may carry, so that each band goes
// to the server whole in one request, but no more than about half a megabyte, so that
// the band stays small beside the pictures the program holds.
int bandRows(Display* display, int width, int height) {
  constexpr std::size_t kBandBytes = 512 * 1024;
  constexpr std::size_t kPutImageHeader = 24;
  const long units = XExtendedMaxRequestSize(display) > 0 ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
  // Request limits count 4-byte units: 65535 units are 262140 bytes, 262116 without the header, so
  // at width 1920 (7680 bytes a row) 34 rows fit.
  const std::size_t requestBytes = static_cast<std::size_t>(units) * 4 - kPutImageHeader;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  const std::size_t rows = std::min(requestBytes, kBandBytes) / rowBytes;
  // At least one row, even when a single row exceeds the limit: uploadBands steps by this count,
  // and zero would never end its loop.
  return static_cast<int>(std::clamp<std::size_t>(rows, 1, static_cast<std::size_t>(height)));
}

}  // namespace

Result uploadBands(_XDisplay* display, int screen, unsigned long drawable, int width, int height,
                   const RowFiller& fill) {
  // Keeps a zero width out of the division in bandRows, and a zero height out of its clamp.
  if (width <= 0 || height <= 0) return {};
  const int band = bandRows(display, width, height);
  OwnedXImage image;
  if (Result made = createBlankXImage(display, screen, width, band, image); !made) return made;
  std::size_t stride = 0;
  std::uint32_t* pixels = rgbPixels(image.get(), stride);
  std::vector<std::uint32_t> staging;  // for screens that store pixels otherwise
  if (pixels == nullptr) {
    staging.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(band));
    pixels = staging.data();
    stride = static_cast<std::size_t>(width);
  }
  const OwnedGC gc(display, drawable);
  for (int top = 0; top < height; top += band) {
    // The last band may be shorter: height 100 in bands of 34 gives 34, 34 and 32 rows.
    const int rows = std::min(band, height - top);
    fill(top, rows, pixels, stride);
    if (!staging.empty()) packPixels(pixels, stride, width, rows, image.get());
    XPutImage(display, drawable, gc.get(), image.get(), 0, 0, 0, top, static_cast<unsigned>(width),
              static_cast<unsigned>(rows));
  }
  return {};
}

Result createPicturePixmap(_XDisplay* display, int screen, unsigned long drawable, const Image& picture,
                           unsigned long& out) {
  // XPutImage needs image and drawable to agree in depth, and createBlankXImage uses the default
  // depth too.
  OwnedPixmap pixmap(display, XCreatePixmap(display, drawable, static_cast<unsigned>(picture.width),
                                            static_cast<unsigned>(picture.height),
                                            static_cast<unsigned>(DefaultDepth(display, screen))));
  const std::size_t width = static_cast<std::size_t>(picture.width);
  const Result uploaded = uploadBands(
      display, screen, pixmap.get(), picture.width, picture.height,
      [&](int firstRow, int rowCount, std::uint32_t* rows, std::size_t stride) {
        for (int y = 0; y < rowCount; ++y) {
          std::memcpy(rows + static_cast<std::size_t>(y) * stride,
                      picture.pixels.data() + static_cast<std::size_t>(firstRow + y) * width,
                      width * 4);
        }
      });
  // On failure `out` stays untouched and the pixmap is freed by its owner.
  if (!uploaded) return uploaded;
  out = pixmap.release();
  return {};
}

}  // namespace x11
