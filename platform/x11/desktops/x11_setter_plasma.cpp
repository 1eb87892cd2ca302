// KDE Plasma: plasmashell draws each desktop's wallpaper from the desktop's own settings,
// which a script sent to its scripting call sets. Its image wallpaper keeps the picture
// it loaded for a path and never reads the same path again, which the new copy name at
// each installation gets round.
#include "platform/x11/desktops/x11_setter_plasma.h"

#include <cstdio>

#include "platform/x11/desktops/x11_file_uri.h"
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace x11 {
namespace {

constexpr const char* kShell = "org.kde.plasmashell";

// The image wallpaper's FillMode values.
int fillMode(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Stretch: return 0;
    case WallpaperStyle::Tile: return 3;
    case WallpaperStyle::Center: return 6;
  }
  return 0;
}

// Calling the shell's name when nothing owns it would have the bus start a shell.
Result plasmaShellUp(const WallpaperRequest&) {
  if (!sessionBusHasOwner(kShell)) return Result::failed(std::string("Plasma's shell (") + kShell + ") is not on the session bus");
  return {};
}

Result setPlasma(const WallpaperRequest& request) {
  return sessionBusCall(kShell, "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
                        "(" + gvariantString(plasmaWallpaperScript(request.copyPath, request.style)) + ",)");
}

}  // namespace

std::string javascriptString(const std::string& text) {
  std::string literal = "'";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\'' || byte == '\\') {
      literal += '\\';
      literal += text[i];
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      literal += escape;
    } else if (byte == 0xe2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xa8 || static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
      literal += static_cast<unsigned char>(text[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      literal += text[i];
    }
  }
  return literal + "'";
}

std::string plasmaWallpaperScript(const std::string& path, WallpaperStyle style) {
  return "var image = " + javascriptString(fileUri(path)) + ";\n"
         "var all = desktops();\n"
         "if (all.length == 0) throw new Error('Plasma has no desktop to set');\n"
         "for (var i = 0; i < all.length; ++i) {\n"
         "  var d = all[i];\n"
         "  d.wallpaperPlugin = 'org.kde.image';\n"
         "  d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
         "  d.writeConfig('Image', image);\n"
         "  d.writeConfig('FillMode', " + std::to_string(fillMode(style)) + ");\n"
         "}\n";
}

const DesktopSetter& plasmaSetter() {
  static const DesktopSetter setter{"KDE Plasma", {"KDE"}, {"plasmashell"}, {}, {kShell}, true, setPlasma, true,
                                    plasmaShellUp};
  return setter;
}

}  // namespace x11
