// Plasma's scripting text, on its own for the tests: the script that sets every desktop's
// wallpaper, and the quoting it relies on.
#pragma once

#include <string>
#include <vector>

#include "platform/x11/picture/x11_wallpaper_style.h"

namespace x11 {

// The text as a JavaScript string literal in single quotes: quotes, backslashes and
// control characters escaped, and the line and paragraph separators too (a raw one ends
// a line in older JavaScript).
std::string javascriptString(const std::string& text);
// A screen's own picture: the desktop on the screen at that rectangle shows it.
struct ScreenPicture {
  int x, y, width, height;
  std::string path;
};

// The script for Plasma's shell that makes the picture the image wallpaper of every
// desktop, in the style, but for a desktop on a screen that `screens` gives a picture of
// its own; it fails when there is no desktop to set.
std::string plasmaWallpaperScript(const std::string& path, WallpaperStyle style,
                                  const std::vector<ScreenPicture>& screens = {});

}  // namespace x11
