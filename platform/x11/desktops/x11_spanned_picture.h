// The one picture that desktops showing a single picture across all monitors are given:
// the monitors' bounding box, with each monitor's card laid at its rectangle.
#pragma once

#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/x11/display/x11_monitors.h"
#include "platform/x11/picture/x11_wallpaper_style.h"

namespace x11 {

// Writes, replacing the file whole, the picture of the monitors' bounding box: each
// monitor's bitmap (`pictures`, in the monitors' order) in the style over its rectangle,
// black where no monitor is. A failure names the bitmap that cannot be read or the file
// that cannot be written.
Result writeSpannedPicture(const std::vector<Monitor>& monitors, const std::vector<std::string>& pictures,
                           WallpaperStyle style, const std::string& path);

}  // namespace x11
