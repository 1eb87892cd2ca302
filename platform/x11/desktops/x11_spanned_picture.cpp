/*
 * Composes the whole image in memory and saves it last, so a picture that cannot be opened or read
 * ends the call before anything is written to the path.
 */
#include "platform/x11/desktops/x11_spanned_picture.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/platform.h"
#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/picture/x11_wallpaper_render.h"

namespace x11 {

Result writeSpannedPicture(const std::vector<Monitor>& monitors, const std::vector<std::string>& pictures,
                           WallpaperStyle style, const std::string& path) {
  // Equal counts keep pictures[i] in range below, and at least one monitor replaces the INT_MAX
  // and INT_MIN starting values, whose difference would overflow.
  if (monitors.empty() || pictures.size() != monitors.size()) return Result::failed("no monitors to span");
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const Monitor& m : monitors) {
    left = std::min(left, m.x), top = std::min(top, m.y);
    right = std::max(right, m.x + m.width), bottom = std::max(bottom, m.y + m.height);
  }
  try {
    Image spanned(right - left, bottom - top, 0x000000u);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
      const Monitor& m = monitors[i];
      std::unique_ptr<BmpFileRows> rows;
      if (Result opened = BmpFileRows::open(pictures[i], rows); !opened) return opened;
      WallpaperRenderer renderer(*rows, m.width, m.height, style);
      // Draws straight into the shared image, stepping by its full width. With monitors 1280 wide
      // at x -1280 and 1920 wide at x 0, left is -1280, the width 3200, and the second starts at
      // column 1280.
      renderer.rows(0, m.height,
                    spanned.pixels.data() + static_cast<std::size_t>(m.y - top) * static_cast<std::size_t>(spanned.width) +
                        static_cast<std::size_t>(m.x - left),
                    static_cast<std::size_t>(spanned.width));
      // Asked only after drawing, since rows are read while the renderer runs.
      if (Result read = rows->failure(); !read) return read;
    }
    saveBmpFile(spanned, path);
  } catch (const platform::ProgramError& e) {
    return Result::failed(e.what());
  }
  return {};
}

}  // namespace x11
