#include "platform/x11/desktops/x11_setter_gsettings.h"

#include "platform/x11/ipc/x11_gio.h"

namespace x11 {
namespace {

// picture-options as GVariant text: "stretched" fills each monitor, "wallpaper" tiles.
std::string pictureOptions(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Stretch: return "'stretched'";
    case WallpaperStyle::Tile: return "'wallpaper'";
    case WallpaperStyle::Center: break;
  }
  return "'centered'";
}

}  // namespace

Result setGsettingsBackground(const std::string& schema,
                              std::vector<std::pair<std::string, std::string>> pictureKeyValueTexts,
                              WallpaperStyle style, bool spanned) {
  pictureKeyValueTexts.emplace_back("picture-options", spanned ? "'spanned'" : pictureOptions(style));
  // Done once the session's settings service holds them, not the program's own view of
  // the settings, which need not be the session's.
  return gsettingsSet(schema, pictureKeyValueTexts);
}

}  // namespace x11
