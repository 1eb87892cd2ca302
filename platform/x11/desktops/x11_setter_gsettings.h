// What the GSettings desktops (GNOME, Cinnamon, MATE) share: their background schemas
// take the style as the same picture-options names.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/result.h"
#include "platform/x11/picture/x11_wallpaper_style.h"

namespace x11 {

// Writes the picture's keys and picture-options for the style (or, for a picture of all
// the monitors, "spanned") into the desktop's background schema, all at once; a failure
// names the schema.
Result setGsettingsBackground(const std::string& schema,
                              std::vector<std::pair<std::string, std::string>> pictureKeyValueTexts,
                              WallpaperStyle style, bool spanned = false);

}  // namespace x11
