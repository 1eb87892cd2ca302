// The wallpaper's style and the picture laid over a screen in it: stretched, tiled or
// centred.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/x11/x11_picture.h"
#include "platform/x11/x11_picture_rows.h"

namespace x11 {

enum class WallpaperStyle { Center, Tile, Stretch };

// The style from the store's TileWallpaper and WallpaperStyle values: "1" tiles;
// otherwise WallpaperStyle "2" stretches and anything else centres.
WallpaperStyle wallpaperStyle(const std::optional<std::string>& tileWallpaper,
                              const std::optional<std::string>& style);

// The picture laid over a screen of width x height: stretched (bilinear), tiled from the
// top left, or centred on black.
Image renderWallpaper(const Image& picture, int width, int height, WallpaperStyle style);
// The same, written into `out`: `height` rows of `width` 0x00RRGGBB pixels, each row
// starting `stride` pixels after the one above it.
void renderWallpaperInto(const Image& picture, int width, int height, WallpaperStyle style,
                         std::uint32_t* out, std::size_t stride);
// Rows firstRow .. firstRow + rowCount - 1 of the same, the first of them written at `out`,
// so that a screen's picture can be made a band at a time, from the picture's rows as
// they are needed.
void renderWallpaperRows(PictureRows& picture, int width, int height, WallpaperStyle style,
                         int firstRow, int rowCount, std::uint32_t* out, std::size_t stride);

}  // namespace x11
