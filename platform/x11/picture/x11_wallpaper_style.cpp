/*
 * Compares two optional strings with exact texts, the tile test first; an absent value equals
 * neither, so both absent centres.
 */
#include "platform/x11/picture/x11_wallpaper_style.h"

namespace x11 {

WallpaperStyle wallpaperStyle(const std::optional<std::string>& tileWallpaper,
                              const std::optional<std::string>& style) {
  if (tileWallpaper == "1") return WallpaperStyle::Tile;
  if (style == "2") return WallpaperStyle::Stretch;
  return WallpaperStyle::Center;
}

}  // namespace x11
