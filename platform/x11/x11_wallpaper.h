// The system wallpaper on X11: a bitmap file rendered over the screen as the settings
// store's style says, set as the root window's background with the _XROOTPMAP_ID and
// ESETROOT_PMAP_ID conventions, so that compositors and transparent terminals see it.
#pragma once

#include <optional>
#include <string>

#include "platform/x11/x11_picture.h"
#include "platform/x11/x11_registry.h"

namespace x11 {

enum class WallpaperStyle { Center, Tile, Stretch };

// The style from the store's TileWallpaper and WallpaperStyle values: "1" tiles;
// otherwise WallpaperStyle "2" stretches and anything else centres.
WallpaperStyle wallpaperStyle(const std::optional<std::string>& tileWallpaper,
                              const std::optional<std::string>& style);

// The picture laid over a screen of width x height: stretched (bilinear), tiled from the
// top left, or centred on black.
Image renderWallpaper(const Image& picture, int width, int height, WallpaperStyle style);

// Sets the picture as the root window's background on the display named by $DISPLAY.
// The pixmap outlives the program; the previous owner's pixmap is freed. Returns "" on
// success, else what failed.
std::string setRootWallpaper(const Image& picture, WallpaperStyle style);

// What SystemParametersInfoA(SPI_SETDESKWALLPAPER) does: loads the bitmap file, sets it
// in the store's style, and with `record` writes "Wallpaper" = path into the store's
// desktop key. Returns false, changing nothing, when the file cannot be read or the
// wallpaper cannot be set.
bool installWallpaperFile(const std::string& path, RegistryStore& store, bool record);

}  // namespace x11
