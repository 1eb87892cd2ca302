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
                              WallpaperStyle style) {
  pictureKeyValueTexts.emplace_back("picture-options", pictureOptions(style));
  if (Result set = gsettingsSet(schema, pictureKeyValueTexts); !set) return set;
  // A settings backend that cannot store (dconf with no session bus to reach its service)
  // drops the write without an error; what is read back shows it.
  for (const auto& [key, valueText] : pictureKeyValueTexts) {
    if (gsettingsGet(schema, key) != valueText) {
      return Result::failed("GSettings did not store " + schema + " " + key + " (is the settings service reachable?)");
    }
  }
  return {};
}

}  // namespace x11
