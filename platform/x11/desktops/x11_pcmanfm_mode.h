// The names pcmanfm and pcmanfm-qt (LXDE's and LXQt's desktops) give the wallpaper modes.
#pragma once

#include "platform/x11/picture/x11_wallpaper_style.h"

namespace x11 {

inline const char* pcmanfmWallpaperMode(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Stretch: return "stretch";
    case WallpaperStyle::Tile: return "tile";
    case WallpaperStyle::Center: return "center";
  }
  return "stretch";
}

}  // namespace x11
