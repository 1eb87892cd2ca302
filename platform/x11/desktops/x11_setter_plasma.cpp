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
  std::vector<ScreenPicture> screens;
  for (std::size_t i = 0; i < request.monitors.size() && !request.monitorPictures.empty(); ++i) {
    const Monitor& m = request.monitors[i];
    if (monitorPicture(request, i) != request.copyPath) screens.push_back({m.x, m.y, m.width, m.height, monitorPicture(request, i)});
  }
  return sessionBusCall(kShell, "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
                        "(" + gvariantString(plasmaWallpaperScript(request.copyPath, request.style, screens)) + ",)");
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

std::string plasmaWallpaperScript(const std::string& path, WallpaperStyle style,
                                  const std::vector<ScreenPicture>& screens) {
  std::string script = "var image = " + javascriptString(fileUri(path)) + ";\n";
  if (!screens.empty()) {
    // Each screen's own picture, by the screen's rectangle.
    script += "var screens = [";
    for (const ScreenPicture& s : screens) {
      script += "[" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.width) + ", " +
                std::to_string(s.height) + ", " + javascriptString(fileUri(s.path)) + "], ";
    }
    script += "];\n";
  }
  script += "var all = desktops();\n"
            "if (all.length == 0) throw new Error('Plasma has no desktop to set');\n"
            "for (var i = 0; i < all.length; ++i) {\n"
            "  var d = all[i];\n"
            "  d.wallpaperPlugin = 'org.kde.image';\n"
            "  d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n";
  if (screens.empty()) {
    script += "  d.writeConfig('Image', image);\n";
  } else {
    // A desktop of no screen (another activity's) shows the picture of every screen.
    script += "  var own = image;\n"
              "  var g = d.screen >= 0 ? screenGeometry(d.screen) : null;\n"
              "  for (var s = 0; g && s < screens.length; ++s) {\n"
              "    var r = screens[s];\n"
              "    if (g.x == r[0] && g.y == r[1] && g.width == r[2] && g.height == r[3]) own = r[4];\n"
              "  }\n"
              "  d.writeConfig('Image', own);\n";
  }
  script += "  d.writeConfig('FillMode', " + std::to_string(fillMode(style)) + ");\n"
            "}\n";
  return script;
}

const DesktopSetter& plasmaSetter() {
  static const DesktopSetter setter{.name = "KDE Plasma",
                                    .currentDesktopNames = {"KDE"},
                                    .desktopWindowClasses = {"plasmashell"},
                                    .busNames = {kShell},
                                    .drawsOwnBackground = true,
                                    .set = setPlasma,
                                    .takesAnyPath = true,
                                    .ready = plasmaShellUp};
  return setter;
}

}  // namespace x11
