// pic01's persistent image: JPEG decoding with TurboJPEG and the pen's lines and boxes.
#include "platform/x11/picture/x11_picture.h"

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "platform/platform.h"
#include "platform/x11/files/x11_files.h"

namespace x11 {

Image Image::unset(int w, int h) {
  if (const std::string problem = platform::pictureSizeProblem(w, h); !problem.empty()) {
    throw platform::ProgramError("Cannot make a picture: " + problem);
  }
  Image image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  return image;
}

Image::Image(int w, int h, std::uint32_t fill) : Image(unset(w, h)) {
  std::fill(pixels.begin(), pixels.end(), fill);
}

namespace {

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};

[[noreturn]] void jpegFailure(const std::string& path, const std::string& reason) {
  throw platform::ProgramError("Cannot load picture " + path + ": " + reason);
}

// Whether an Adobe (APP14) segment comes before the first scan. Photo editors that write
// CMYK store the inks inverted (0 = full ink) and mark it so; a CMYK file without the mark
// holds the inks as they are.
bool hasAdobeSegment(const unsigned char* bytes, std::size_t size) {
  std::size_t at = 2;  // past the start-of-image marker
  while (at + 4 <= size && bytes[at] == 0xFF) {
    const unsigned char marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // the scan starts, or the image ends
    const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    if (length < 2 || at + 2 + length > size) return false;
    if (marker == 0xEE && length >= 2 + 5 && std::memcmp(bytes + at + 4, "Adobe", 5) == 0) {
      return true;
    }
    at += 2 + length;
  }
  return false;
}

// CMYK pixels (one byte per ink, in that order) to 0x00RRGGBB, in place: each colour is
// what its ink and the black leave of white.
void cmykToRgb(std::uint32_t* pixels, std::size_t count, bool inverted) {
  const std::uint32_t flip = inverted ? 0u : 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char ink[4];
    const std::uint32_t left = pixels[i] ^ flip;  // each byte: how much white is left
    std::memcpy(ink, &left, 4);
    auto times = [k = ink[3]](unsigned v) { return (v * k + 127) / 255; };
    pixels[i] = times(ink[0]) << 16 | times(ink[1]) << 8 | times(ink[2]);
  }
}

// Decodes the pixels of a JPEG whose header has been read into an image of its size.
// TurboJPEG turns YCbCr and grey into BGRX itself; CMYK and YCCK come out as inks.
bool decodePixels(void* tj, const unsigned char* bytes, unsigned long size, int colorspace,
                  Image& image) {
  const bool inks = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  // A truncated file only draws a warning from the decoder (the rest is painted grey);
  // stopping on warnings makes it the error it is.
  if (tjDecompress2(tj, bytes, size, reinterpret_cast<unsigned char*>(image.pixels.data()),
                    image.width, image.width * 4, image.height, inks ? TJPF_CMYK : TJPF_BGRX,
                    TJFLAG_STOPONWARNING) != 0) {
    return false;
  }
  if (inks) {
    cmykToRgb(image.pixels.data(), image.pixels.size(),
              colorspace == TJCS_YCCK || hasAdobeSegment(bytes, size));
  }
  // Otherwise BGRX in memory is 0xXXRRGGBB on a little-endian machine: the decoder's own
  // padding byte lies where the image keeps its padding, so no pass over the pixels is due.
  return true;
}

}  // namespace

void copyPixels(const Image& from, int sx, int sy, int w, int h, Image& to, int dx, int dy) {
  // Clip the source to `from` and the destination to `to`, moving the other end alike.
  const auto clip = [&](int& s, int& d, int& n, int sourceSize, int destSize) {
    if (s < 0) n += s, d -= s, s = 0;
    if (d < 0) n += d, s -= d, d = 0;
    n = std::min({n, sourceSize - s, destSize - d});
  };
  clip(sx, dx, w, from.width, to.width);
  clip(sy, dy, h, from.height, to.height);
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row) {
    const auto source = from.pixels.begin() + static_cast<std::ptrdiff_t>(sy + row) * from.width + sx;
    std::copy(source, source + w,
              to.pixels.begin() + static_cast<std::ptrdiff_t>(dy + row) * to.width + dx);
  }
}

Image loadJpegFile(const std::string& path) {
  FileBytes data;
  if (const Result read = readWholeFile(path, kPictureFileLimit, data); !read) jpegFailure(path, read.error());
  return decodeJpeg(data.view(), path);
}

Image decodeJpeg(std::string_view data, const std::string& path) {
  if (data.size() < 3 || static_cast<unsigned char>(data[0]) != 0xFF ||
      static_cast<unsigned char>(data[1]) != 0xD8) {
    jpegFailure(path, "not a JPEG file");
  }
  if (data.size() > ULONG_MAX) jpegFailure(path, "file too large");

  // TurboJPEG reports its decoder's errors through return codes; it never exits.
  std::unique_ptr<void, TjDeleter> tj(tjInitDecompress());
  if (!tj) jpegFailure(path, tjGetErrorStr2(nullptr));
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const auto size = static_cast<unsigned long>(data.size());

  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), bytes, size, &width, &height, &subsamp, &colorspace) != 0) {
    jpegFailure(path, tjGetErrorStr2(tj.get()));
  }
  // The size is checked from the header, before any memory is taken for the pixels.
  if (const std::string problem = platform::pictureSizeProblem(width, height); !problem.empty()) {
    jpegFailure(path, problem);
  }
  Image image;
  try {
    image = Image::unset(width, height);
  } catch (const std::bad_alloc&) {
    jpegFailure(path, "not enough memory for a picture of " + std::to_string(width) + " x " +
                          std::to_string(height));
  }
  if (!decodePixels(tj.get(), bytes, size, colorspace, image)) {
    jpegFailure(path, tjGetErrorStr2(tj.get()));
  }
  return image;
}

namespace {

int toPixel(float v) {
  if (!std::isfinite(v)) return v > 0 ? 1000000 : -1000000;
  const double clamped = std::clamp(static_cast<double>(v), -1e6, 1e6);
  return static_cast<int>(std::lround(clamped));
}

// Paints the inclusive rectangle [x1..x2] x [y1..y2], clipped to the image.
void fill(Image& image, long x1, long y1, long x2, long y2, std::uint32_t rgb) {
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
  long err = dx + dy;
  for (;;) {
    fill(image, x1, y1, x1 + pen - 1, y1 + pen - 1, rgb);
    if (x1 == x2 && y1 == y2) break;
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
