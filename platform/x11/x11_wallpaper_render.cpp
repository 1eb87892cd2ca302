// Laying the wallpaper picture over the screen: stretch, tile or centre.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/x11/x11_wallpaper_render.h"

namespace x11 {
namespace {

// Source sample positions for each target position of a bilinear stretch, in 1/256 steps.
struct Taps {
  std::vector<int> first, second, weight;  // weight of `second`, 0..256
};

Taps taps(int from, int to) {
  Taps t;
  t.first.resize(static_cast<std::size_t>(to));
  t.second.resize(static_cast<std::size_t>(to));
  t.weight.resize(static_cast<std::size_t>(to));
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    // Pixel centres map onto pixel centres, so that equal sizes copy exactly.
    const double pos = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(from - 1));
    const int lower = static_cast<int>(std::floor(pos));
    t.first[static_cast<std::size_t>(i)] = lower;
    t.second[static_cast<std::size_t>(i)] = std::min(lower + 1, from - 1);
    t.weight[static_cast<std::size_t>(i)] = static_cast<int>(std::lround((pos - lower) * 256));
  }
  return t;
}

// A pixel's three channels spread into 16-bit lanes of one word (blue at bit 0, green at
// 16, red at 32), so that one multiplication weighs all three. A lane holds at most
// 255 * 256 + 128, so no lane overflows into the next.
using Spread = std::uint64_t;
constexpr Spread kLaneMask = 0x000000FF00FF00FFull;
constexpr Spread kLaneHalf = 0x0000008000800080ull;

Spread spread(std::uint32_t p) {
  return (p & 0xFFu) | static_cast<Spread>(p & 0xFF00u) << 8 | static_cast<Spread>(p & 0xFF0000u) << 16;
}
std::uint32_t pack(Spread s) {
  return static_cast<std::uint32_t>((s & 0xFFu) | (s >> 8 & 0xFF00u) | (s >> 16 & 0xFF0000u));
}
// (a * (256 - w) + b * w) / 256, rounded, in every channel.
Spread blend(Spread a, Spread b, unsigned w) {
  return (a * (256 - w) + b * w + kLaneHalf) >> 8 & kLaneMask;
}

// One source row blended between its columns as the stretch's column taps say.
void stretchRow(const std::uint32_t* src, int srcWidth, const Taps& xs, std::vector<Spread>& spreadRow,
                Spread* out) {
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // In memory a pixel is its blue, green, red and zero bytes; spread, each byte simply
    // becomes a 16-bit number.
    using Bytes = std::uint8_t __attribute__((vector_size(8)));     // two pixels
    using Lanes = std::uint16_t __attribute__((vector_size(16)));   // the same, spread
    for (; x + 2 <= srcWidth; x += 2) {
      Bytes pair;
      std::memcpy(&pair, src + x, sizeof pair);
      const Lanes lanes = __builtin_convertvector(pair, Lanes);
      std::memcpy(&spreadRow[static_cast<std::size_t>(x)], &lanes, sizeof lanes);
    }
  }
  for (; x < srcWidth; ++x) spreadRow[static_cast<std::size_t>(x)] = spread(src[x]);
  const std::size_t count = xs.first.size();
  for (std::size_t x = 0; x < count; ++x) {
    out[x] = blend(spreadRow[static_cast<std::size_t>(xs.first[x])],
                   spreadRow[static_cast<std::size_t>(xs.second[x])], static_cast<unsigned>(xs.weight[x]));
  }
}

// Target pixels blended between two column-blended rows, `w` the weight of `lower`.
// Where the lanes lie in memory as 16-bit numbers, two pixels are blended at once.
void blendRows(const Spread* upper, const Spread* lower, unsigned w, int width, std::uint32_t* target) {
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    using Lanes = std::uint16_t __attribute__((vector_size(16)));  // two spread pixels
    using Bytes = std::uint8_t __attribute__((vector_size(8)));    // two 0x00RRGGBB pixels
    const auto keep = static_cast<std::uint16_t>(256 - w), take = static_cast<std::uint16_t>(w);
    for (; x + 2 <= width; x += 2) {
      Lanes a, b;
      std::memcpy(&a, upper + x, sizeof a);
      std::memcpy(&b, lower + x, sizeof b);
      const Lanes mixed = (a * keep + b * take + 128) >> 8;
      const Bytes out = __builtin_convertvector(mixed, Bytes);
      std::memcpy(target + x, &out, sizeof out);
    }
  }
  for (; x < width; ++x) target[x] = pack(blend(upper[x], lower[x], w));
}

// Bilinear: each target pixel blends the two nearest source columns of the two nearest
// source rows. The column blend of a source row is made once and kept while target rows
// still need it.
void stretch(PictureRows& src, int width, int height, int firstRow, int lastRow, std::uint32_t* out,
             std::size_t stride) {
  const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  if (src.width() == width && src.height() == height) {  // every tap falls on a pixel centre
    for (int y = firstRow; y < lastRow; ++y) {
      std::memcpy(out + static_cast<std::size_t>(y - firstRow) * stride, src.row(y), rowBytes);
    }
    return;
  }
  const Taps xs = taps(src.width(), width), ys = taps(src.height(), height);
  std::vector<Spread> spreadRow(static_cast<std::size_t>(src.width()));
  std::vector<Spread> upper(static_cast<std::size_t>(width)), lower(static_cast<std::size_t>(width));
  int upperRow = -1, lowerRow = -1;  // the source rows that `upper` and `lower` hold
  for (int y = firstRow; y < lastRow; ++y) {
    const auto yi = static_cast<std::size_t>(y);
    const int first = ys.first[yi], second = ys.second[yi];
    if (first != upperRow) {
      if (first == lowerRow) {
        std::swap(upper, lower);
        std::swap(upperRow, lowerRow);
      } else {
        stretchRow(src.row(first), src.width(), xs, spreadRow, upper.data());
        upperRow = first;
      }
    }
    std::uint32_t* target = out + static_cast<std::size_t>(y - firstRow) * stride;
    const auto w = static_cast<unsigned>(ys.weight[yi]);
    if (w == 0) {
      blendRows(upper.data(), upper.data(), 0, width, target);
      continue;
    }
    if (second != lowerRow) {
      stretchRow(src.row(second), src.width(), xs, spreadRow, lower.data());
      lowerRow = second;
    }
    blendRows(upper.data(), lower.data(), w, width, target);
  }
}

void tile(PictureRows& picture, int width, int firstRow, int lastRow, std::uint32_t* out,
          std::size_t stride) {
  for (int y = firstRow; y < lastRow; ++y) {
    const std::uint32_t* src = picture.row(y % picture.height());
    std::uint32_t* target = out + static_cast<std::size_t>(y - firstRow) * stride;
    for (int x = 0; x < width; x += picture.width()) {
      const int count = std::min(picture.width(), width - x);
      std::memcpy(target + x, src, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    }
  }
}

void centre(PictureRows& picture, int width, int height, int firstRow, int lastRow, std::uint32_t* out,
            std::size_t stride) {
  const int left = (width - picture.width()) / 2, top = (height - picture.height()) / 2;
  const int x1 = std::max(0, left), x2 = std::min(width, left + picture.width());
  for (int y = firstRow; y < lastRow; ++y) {
    std::uint32_t* target = out + static_cast<std::size_t>(y - firstRow) * stride;
    if (y < top || y >= top + picture.height() || x1 >= x2) {
      std::fill(target, target + width, 0x000000u);
      continue;
    }
    std::fill(target, target + x1, 0x000000u);
    std::memcpy(target + x1, picture.row(y - top) + (x1 - left),
                static_cast<std::size_t>(x2 - x1) * sizeof(std::uint32_t));
    std::fill(target + x2, target + width, 0x000000u);
  }
}

}  // namespace

WallpaperStyle wallpaperStyle(const std::optional<std::string>& tileWallpaper,
                              const std::optional<std::string>& style) {
  if (tileWallpaper == "1") return WallpaperStyle::Tile;
  if (style == "2") return WallpaperStyle::Stretch;
  return WallpaperStyle::Center;
}

void renderWallpaperRows(PictureRows& picture, int width, int height, WallpaperStyle style,
                         int firstRow, int rowCount, std::uint32_t* out, std::size_t stride) {
  if (firstRow < 0) {  // rows above the screen: skipped, their places in `out` kept
    out += static_cast<std::size_t>(-static_cast<long>(firstRow)) * stride;
    rowCount += firstRow;
    firstRow = 0;
  }
  const int lastRow = std::min(height, firstRow + std::max(rowCount, 0));
  if (picture.width() <= 0 || picture.height() <= 0) {  // no picture: nothing but black
    for (int y = firstRow; y < lastRow; ++y) {
      std::uint32_t* target = out + static_cast<std::size_t>(y - firstRow) * stride;
      std::fill(target, target + width, 0x000000u);
    }
    return;
  }
  switch (style) {
    case WallpaperStyle::Stretch:
      stretch(picture, width, height, firstRow, lastRow, out, stride);
      return;
    case WallpaperStyle::Tile:
      tile(picture, width, firstRow, lastRow, out, stride);
      return;
    case WallpaperStyle::Center:
      centre(picture, width, height, firstRow, lastRow, out, stride);
      return;
  }
}

void renderWallpaperInto(const Image& picture, int width, int height, WallpaperStyle style,
                         std::uint32_t* out, std::size_t stride) {
  ImageRows rows(picture);
  renderWallpaperRows(rows, width, height, style, 0, height, out, stride);
}

Image renderWallpaper(const Image& picture, int width, int height, WallpaperStyle style) {
  Image out(width, height);
  renderWallpaperInto(picture, width, height, style, out.pixels.data(), static_cast<std::size_t>(width));
  return out;
}

}  // namespace x11
