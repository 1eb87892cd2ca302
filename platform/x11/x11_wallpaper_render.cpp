// Laying the wallpaper picture over the screen: stretch, tile or centre.
#include <algorithm>
#include <cmath>

#include "platform/x11/x11_wallpaper.h"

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

std::uint32_t blend(std::uint32_t a, std::uint32_t b, int w) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = static_cast<int>(a >> shift & 0xFF), cb = static_cast<int>(b >> shift & 0xFF);
    out |= static_cast<std::uint32_t>((ca * (256 - w) + cb * w + 128) >> 8) << shift;
  }
  return out;
}

Image stretch(const Image& src, int width, int height) {
  Image out(width, height);
  const Taps xs = taps(src.width, width), ys = taps(src.height, height);
  for (int y = 0; y < height; ++y) {
    const auto yi = static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x) {
      const auto xi = static_cast<std::size_t>(x);
      const std::uint32_t top = blend(src.at(xs.first[xi], ys.first[yi]),
                                      src.at(xs.second[xi], ys.first[yi]), xs.weight[xi]);
      const std::uint32_t bottom = blend(src.at(xs.first[xi], ys.second[yi]),
                                         src.at(xs.second[xi], ys.second[yi]), xs.weight[xi]);
      out.at(x, y) = blend(top, bottom, ys.weight[yi]);
    }
  }
  return out;
}

}  // namespace

WallpaperStyle wallpaperStyle(const std::optional<std::string>& tileWallpaper,
                              const std::optional<std::string>& style) {
  if (tileWallpaper == "1") return WallpaperStyle::Tile;
  if (style == "2") return WallpaperStyle::Stretch;
  return WallpaperStyle::Center;
}

Image renderWallpaper(const Image& picture, int width, int height, WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Stretch:
      return stretch(picture, width, height);
    case WallpaperStyle::Tile: {
      Image out(width, height);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) out.at(x, y) = picture.at(x % picture.width, y % picture.height);
      }
      return out;
    }
    case WallpaperStyle::Center:
      break;
  }
  Image out(width, height, 0x000000);
  const int left = (width - picture.width) / 2, top = (height - picture.height) / 2;
  for (int y = std::max(0, top); y < std::min(height, top + picture.height); ++y) {
    for (int x = std::max(0, left); x < std::min(width, left + picture.width); ++x) {
      out.at(x, y) = picture.at(x - left, y - top);
    }
  }
  return out;
}

}  // namespace x11
