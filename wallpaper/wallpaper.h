// Installing a bitmap file as the desktop wallpaper, with its style in the registry.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace mdlMain {

// Writes the style's TileWallpaper and WallpaperStyle values, then has the system load the
// file as the wallpaper; throws ProgramError with the host's text when the system did not.
// Styles are "Center", "Tile" and "Stretch" (exact case); any other name is taken as
// "Stretch".
void SetWallpaper(platform::Host& host, const std::string& path, const std::string& style);

// Writes one string value under an existing key; every status is ignored and a missing key
// is never created.
void SaveRegString(platform::Host& host, std::int32_t rootKey, const std::string& subKey,
                   const std::string& valueName, const std::string& value);

}  // namespace mdlMain
