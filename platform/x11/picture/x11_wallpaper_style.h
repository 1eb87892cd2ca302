// The wallpaper's style, as the settings store records it.
#pragma once

#include <optional>
#include <string>

namespace x11 {

enum class WallpaperStyle { Center, Tile, Stretch };

// The style from the store's TileWallpaper and WallpaperStyle values: "1" tiles;
// otherwise WallpaperStyle "2" stretches and anything else centres.
WallpaperStyle wallpaperStyle(const std::optional<std::string>& tileWallpaper,
                              const std::optional<std::string>& style);

}  // namespace x11
