// The picture laid over a screen in the wallpaper's style: stretched, tiled or centred.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/x11/picture/x11_picture.h"
#include "platform/x11/picture/x11_picture_rows.h"
#include "platform/x11/picture/x11_wallpaper_style.h"

namespace x11 {

// The picture laid over a screen of width x height: stretched (bilinear), tiled from the
// top left, or centred on black.
Image renderWallpaper(const Image& picture, int width, int height, WallpaperStyle style);
// The same, written into `out`: `height` rows of `width` 0x00RRGGBB pixels, each row
// starting `stride` pixels after the one above it.
void renderWallpaperInto(const Image& picture, int width, int height, WallpaperStyle style,
                         std::uint32_t* out, std::size_t stride);
struct StretchKernels;

// The picture laid over a screen of width x height in a style, made a band of rows at a
// time from the picture's rows as they are needed. What every band shares (the stretch's
// taps, the source rows it has blended last) is worked out once, for the whole screen.
class WallpaperRenderer {
 public:
  // `kernels` chooses the stretch's inner loops; by default the fastest this processor has.
  WallpaperRenderer(PictureRows& picture, int width, int height, WallpaperStyle style,
                    const StretchKernels* kernels = nullptr);
  ~WallpaperRenderer();
  WallpaperRenderer(const WallpaperRenderer&) = delete;
  WallpaperRenderer& operator=(const WallpaperRenderer&) = delete;

  // Rows firstRow .. firstRow + rowCount - 1 of the screen's picture, the first of them
  // written at `out`, each `stride` pixels after the one above it.
  void rows(int firstRow, int rowCount, std::uint32_t* out, std::size_t stride);

 private:
  struct Stretch;
  void stretchRows(int firstRow, int lastRow, std::uint32_t* out, std::size_t stride);

  PictureRows& picture_;
  int width_, height_;
  WallpaperStyle style_;
  std::unique_ptr<Stretch> stretch_;  // only when the stretch changes the size
};

}  // namespace x11
