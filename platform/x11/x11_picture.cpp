// pic01's persistent image: JPEG decoding with TurboJPEG and the pen's lines and boxes.
#include "platform/x11/x11_picture.h"

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "platform/platform.h"
#include "platform/x11/x11_files.h"

namespace x11 {

Image::Image(int w, int h, std::uint32_t fill) {
  // Both sides are checked before anything is allocated. At the limit the buffer would still need
  // about 4 GB, so the assign below can throw std::bad_alloc.
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
    throw platform::ProgramError("Picture size " + std::to_string(w) + " x " +
                                 std::to_string(h) + " is out of range");
  }
  std::size_t count = 0;
  if (__builtin_mul_overflow(static_cast<std::size_t>(w), static_cast<std::size_t>(h), &count)) {
    throw platform::ProgramError("Picture size " + std::to_string(w) + " x " +
                                 std::to_string(h) + " is too large");
  }
  width = w;
  height = h;
  pixels.assign(count, fill);
}

namespace {

struct TjDeleter {
  // unique_ptr skips its deleter for a null pointer, so a failed tjInitDecompress is not passed to
  // tjDestroy.
  void operator()(void* handle) const { tjDestroy(handle); }
};

// Being noreturn, it lets callers treat a failed check as the end of the function.
[[noreturn]] void jpegFailure(const std::string& path, const std::string& reason) {
  throw platform::ProgramError("Cannot load picture " + path + ": " + reason);
}

}  // namespace

Image loadJpegFile(const std::string& path) {
  std::string data;
  std::string error;
  int err = 0;
  if (!readWholeFile(path, data, error, &err)) jpegFailure(path, std::strerror(err));
  // JPEG data starts with the bytes FF D8. The size test comes first so that both reads stay in
  // range, and the casts are needed because a signed char holds FF as -1.
  if (data.size() < 3 || static_cast<unsigned char>(data[0]) != 0xFF ||
      static_cast<unsigned char>(data[1]) != 0xD8) {
    jpegFailure(path, "not a JPEG file");
  }
  if (data.size() > ULONG_MAX) jpegFailure(path, "file too large");

  // TurboJPEG reports its decoder's errors through return codes; it never exits.
  std::unique_ptr<void, TjDeleter> tj(tjInitDecompress());
  // With no handle to ask, TurboJPEG gives its last global error for a null one.
  if (!tj) jpegFailure(path, tjGetErrorStr2(nullptr));
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const auto size = static_cast<unsigned long>(data.size());

  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  // Only the header is read here, so the size can be refused before memory is taken for the
  // pixels.
  if (tjDecompressHeader3(tj.get(), bytes, size, &width, &height, &subsamp, &colorspace) != 0) {
    jpegFailure(path, tjGetErrorStr2(tj.get()));
  }
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    jpegFailure(path, "picture size " + std::to_string(width) + " x " + std::to_string(height) +
                          " is out of range");
  }
  Image image;
  try {
    image = Image(width, height);
  } catch (const std::bad_alloc&) {
    // Turns the allocation failure into the same kind of error as the others, with the file's name
    // in it.
    jpegFailure(path, "not enough memory for a picture of " + std::to_string(width) + " x " +
                          std::to_string(height));
  }
  // A truncated file only draws a warning from the decoder (the rest is painted grey);
  // stopping on warnings makes it the error it is.
  if (tjDecompress2(tj.get(), bytes, size, reinterpret_cast<unsigned char*>(image.pixels.data()),
                    width, width * 4, height, TJPF_BGRX, TJFLAG_STOPONWARNING) != 0) {
    jpegFailure(path, tjGetErrorStr2(tj.get()));
  }
  // BGRX in memory is 0xXXRRGGBB on a little-endian machine; the X byte is undefined.
  for (std::uint32_t& p : image.pixels) p &= 0x00FFFFFFu;
  return image;
}

namespace {

int toPixel(float v) {
  // Infinity goes to the far end on its own side; NaN fails the comparison and goes to -1000000.
  // Both lie outside the largest picture, and the bound keeps the later sums and the number of
  // line steps small.
  if (!std::isfinite(v)) return v > 0 ? 1000000 : -1000000;
  const double clamped = std::clamp(static_cast<double>(v), -1e6, 1e6);
  // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int>(std::lround(clamped));
}

// Paints the inclusive rectangle [x1..x2] x [y1..y2], clipped to the image.
void fill(Image& image, long x1, long y1, long x2, long y2, std::uint32_t rgb) {
  // A rectangle wholly outside the image ends up with its start after its end, so the loops below
  // do not run.
  x1 = std::max(x1, 0L);
  y1 = std::max(y1, 0L);
  x2 = std::min(x2, static_cast<long>(image.width) - 1);
  y2 = std::min(y2, static_cast<long>(image.height) - 1);
  for (long y = y1; y <= y2; ++y) {
    for (long x = x1; x <= x2; ++x) image.at(static_cast<int>(x), static_cast<int>(y)) = rgb;
  }
}

}  // namespace

void drawBox(Image& image, float fx1, float fy1, float fx2, float fy2, std::uint32_t rgb,
             int penWidth) {
  long x1 = toPixel(fx1), y1 = toPixel(fy1), x2 = toPixel(fx2), y2 = toPixel(fy2);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const long pen = std::max(penWidth, 1);
  // The min and max keep each side within the box when the pen is thicker than the box. Rows 10 to
  // 20 with pen 3 give a top of 10 to 12 and a bottom of 18 to 20; rows 10 to 11 give 10 to 11 for
  // both.
  fill(image, x1, y1, x2, std::min(y1 + pen - 1, y2), rgb);  // top
  fill(image, x1, std::max(y2 - pen + 1, y1), x2, y2, rgb);  // bottom
  fill(image, x1, y1, std::min(x1 + pen - 1, x2), y2, rgb);  // left
  fill(image, std::max(x2 - pen + 1, x1), y1, x2, y2, rgb);  // right
}

void drawLine(Image& image, float fx1, float fy1, float fx2, float fy2, std::uint32_t rgb,
              int penWidth) {
  long x1 = toPixel(fx1), y1 = toPixel(fy1), x2 = toPixel(fx2), y2 = toPixel(fy2);
  const long pen = std::max(penWidth, 1);
  if (y1 == y2) {
    if (x1 > x2) std::swap(x1, x2);
    // The pen grows downward from the line's row: row 5 with pen 3 paints rows 5 to 7. A vertical
    // line grows to the right in the same way.
    fill(image, x1, y1, x2, y1 + pen - 1, rgb);
    return;
  }
  if (x1 == x2) {
    if (y1 > y2) std::swap(y1, y2);
    fill(image, x1, y1, x1 + pen - 1, y2, rgb);
    return;
  }
  // A slanted line: the pen's square stamped along the line's pixels.
  const long dx = std::labs(x2 - x1), dy = -std::labs(y2 - y1);
  const long sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // Bresenham's method, with dy held negative so that one error term serves both axes. From (0,0)
  // to (3,1) it starts at 3 - 1 = 2 and stamps (0,0), (1,0), (2,1) and (3,1).
  long err = dx + dy;
  for (;;) {
    fill(image, x1, y1, x1 + pen - 1, y1 + pen - 1, rgb);
    // Tested after the stamp, so the end point is painted too.
    if (x1 == x2 && y1 == y2) break;
    // Taken once before either step, so that both tests see the same error and one pass can move
    // diagonally.
    const long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

}  // namespace x11
