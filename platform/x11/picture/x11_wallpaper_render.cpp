// Laying the wallpaper picture over the screen: stretch, tile or centre.
#include "platform/x11/picture/x11_wallpaper_render.h"

#include <algorithm>
#include <cstring>

#include "platform/x11/picture/x11_wallpaper_stretch.h"

namespace x11 {
namespace {

// Rows wrap by the remainder of the screen's y, not the band's, so the tiles line up however the
// screen is cut into bands. The picture must have a positive width and height, which rows() checks
// first: a zero height would divide by zero and a zero width would never end the inner loop.
void tile(PictureRows& picture, int width, int firstRow, int lastRow, std::uint32_t* out,
          std::size_t stride) {
  for (int y = firstRow; y < lastRow; ++y) {
    const std::uint32_t* src = picture.row(y % picture.height());
    std::uint32_t* target = out + static_cast<std::size_t>(y - firstRow) * stride;
    for (int x = 0; x < width; x += picture.width()) {
      // The last tile is cut at the right edge: a picture 500 wide on a screen of 1920 is copied
      // at 0, 500, 1000 and 1500, the last time only 420 pixels.
      const int count = std::min(picture.width(), width - x);
      std::memcpy(target + x, src, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    }
  }
}

void centre(PictureRows& picture, int width, int height, int firstRow, int lastRow, std::uint32_t* out,
            std::size_t stride) {
  // Both are negative when the picture is larger than the screen, which then shows its middle.
  // With a width of 1000 and a picture of 1200, left is -100, x1 is 0 and x2 is 1000, so the copy
  // below starts at the picture's column 100.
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

// The stretch's taps and the two source rows it blended last, kept from band to band: a
// source row is blended between its columns once, however many target rows and bands
// use it.
struct WallpaperRenderer::Stretch {
  // Held by reference, so kernels handed to the constructor must outlive the renderer.
  const StretchKernels& kernels;
  StretchColumns columns;
  StretchTaps rows;
  std::vector<std::uint16_t> spread, upper, lower;
  // -1 matches no source row, so the first use of either buffer fills it.
  int upperRow = -1, lowerRow = -1;  // the source rows that `upper` and `lower` hold
};

WallpaperRenderer::WallpaperRenderer(PictureRows& picture, int width, int height, WallpaperStyle style,
                                     const StretchKernels* kernels)
    : picture_(picture), width_(width), height_(height), style_(style) {
  const bool resized = picture.width() != width || picture.height() != height;
  // Without stretch_, rows() copies the picture's rows unchanged or, for an empty picture, paints
  // black.
  if (style != WallpaperStyle::Stretch || !resized || picture.width() <= 0 || picture.height() <= 0 ||
      width <= 0 || height <= 0) {
    return;
  }
  stretch_ = std::make_unique<Stretch>(Stretch{kernels ? *kernels : bestStretchKernels(),
                                               stretchColumns(picture.width(), width),
                                               stretchTaps(picture.height(), height), {}, {}, {}});
  const std::size_t lanes = stretch_->columns.first.size() * kSpreadLanes;
  stretch_->spread.resize((static_cast<std::size_t>(picture.width()) + 1) * kSpreadLanes);
  // Both buffers have the same size, so stretchRows can swap them freely.
  stretch_->upper.resize(lanes);
  stretch_->lower.resize(lanes);
}

WallpaperRenderer::~WallpaperRenderer() = default;

// Bilinear: each target pixel blends the two nearest source columns of the two nearest
// source rows.
void WallpaperRenderer::stretchRows(int firstRow, int lastRow, std::uint32_t* out, std::size_t stride) {
  Stretch& s = *stretch_;
  const StretchKernels& k = s.kernels;
  // A source row's pointer holds only until the next row is asked for, so its blend is finished
  // into a buffer of our own here.
  auto blendSource = [&](int row, std::vector<std::uint16_t>& into) {
    k.spreadRow(picture_.row(row), picture_.width(), s.spread.data());
    k.blendColumns(s.spread.data(), s.columns, into.data());
  };
  for (int y = firstRow; y < lastRow; ++y) {
    const auto yi = static_cast<std::size_t>(y);
    const int first = s.rows.first[yi];
    const auto take = static_cast<unsigned>(s.rows.weight[yi]);
    // A weight of 0 needs no second row, so none is read for it; below the last source row there
    // is none, so that row stands in for it.
    const int second = take == 0 ? first : std::min(first + 1, picture_.height() - 1);
    if (first != s.upperRow) {
      // Moving from source rows 4 and 5 to 5 and 6, the lower buffer already holds 5: it becomes
      // the upper one and only 6 is blended. The row numbers must be swapped along with the
      // buffers.
      if (first == s.lowerRow) {
        std::swap(s.upper, s.lower);
        std::swap(s.upperRow, s.lowerRow);
      } else {
        blendSource(first, s.upper);
        s.upperRow = first;
      }
    }
    std::uint32_t* target = out + static_cast<std::size_t>(y - firstRow) * stride;
    if (second == first) {
      k.blendRows(s.upper.data(), s.upper.data(), 0, width_, target);
      continue;
    }
    if (second != s.lowerRow) {
      blendSource(second, s.lower);
      s.lowerRow = second;
    }
    k.blendRows(s.upper.data(), s.lower.data(), take, width_, target);
  }
}

void WallpaperRenderer::rows(int firstRow, int rowCount, std::uint32_t* out, std::size_t stride) {
  if (firstRow < 0) {  // rows above the screen: skipped, their places in `out` kept
    out += static_cast<std::size_t>(-static_cast<long>(firstRow)) * stride;
    rowCount += firstRow;
    firstRow = 0;
  }
  // A band wholly above the screen leaves a negative count, taken as 0; one below it gets a
  // lastRow not past firstRow. Either way nothing is written.
  const int lastRow = std::min(height_, firstRow + std::max(rowCount, 0));
  if (picture_.width() <= 0 || picture_.height() <= 0) {  // no picture: nothing but black
    for (int y = firstRow; y < lastRow; ++y) {
      std::uint32_t* target = out + static_cast<std::size_t>(y - firstRow) * stride;
      std::fill(target, target + width_, 0x000000u);
    }
    return;
  }
  switch (style_) {
    case WallpaperStyle::Stretch:
      if (stretch_) {
        stretchRows(firstRow, lastRow, out, stride);
      } else {  // the same size: every tap falls on a pixel centre
        for (int y = firstRow; y < lastRow; ++y) {
          std::memcpy(out + static_cast<std::size_t>(y - firstRow) * stride, picture_.row(y),
                      static_cast<std::size_t>(width_) * sizeof(std::uint32_t));
        }
      }
      return;
    case WallpaperStyle::Tile:
      tile(picture_, width_, firstRow, lastRow, out, stride);
      return;
    case WallpaperStyle::Center:
      centre(picture_, width_, height_, firstRow, lastRow, out, stride);
      return;
  }
}

void renderWallpaperInto(const Image& picture, int width, int height, WallpaperStyle style,
                         std::uint32_t* out, std::size_t stride) {
  // Wraps the picture without copying it; the whole screen is then made as a single band.
  ImageRows rows(picture);
  WallpaperRenderer(rows, width, height, style).rows(0, height, out, stride);
}

Image renderWallpaper(const Image& picture, int width, int height, WallpaperStyle style) {
  Image out(width, height);
  renderWallpaperInto(picture, width, height, style, out.pixels.data(), static_cast<std::size_t>(width));
  return out;
}

}  // namespace x11
