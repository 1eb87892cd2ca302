#include "wallpaper/wallpaper.h"

#include <array>
#include <vector>

namespace mdlMain {
namespace {

struct StyleValues {
  const char* name;
  const char* tileWallpaper;
  const char* wallpaperStyle;
};

// clang-format off
constexpr std::array<StyleValues, 3> kStyles = {{
    {"Center",  "0", "0"},
    {"Tile",    "1", "0"},
    {"Stretch", "0", "2"},
}};
// clang-format on
constexpr const StyleValues& kStretch = kStyles[2];

constexpr const char* kDesktopKey = "Control Panel\\Desktop";

}  // namespace

void SetWallpaper(platform::Host& host, const std::string& path, const std::string& style) {
  const StyleValues* chosen = &kStretch;
  for (const StyleValues& s : kStyles) {
    if (style == s.name) chosen = &s;
  }
  const auto root = static_cast<std::int32_t>(platform::HKEY_CURRENT_USER);
  SaveRegString(host, root, kDesktopKey, "TileWallpaper", chosen->tileWallpaper);
  SaveRegString(host, root, kDesktopKey, "WallpaperStyle", chosen->wallpaperStyle);

  std::vector<char> file(path.begin(), path.end());
  file.push_back('\0');
  // A wallpaper the system did not take leaves the refresh to be tried again, as any other
  // failure does; the host says what failed.
  if (!host.SystemParametersInfoA(platform::SPI_SETDESKWALLPAPER, 0, file.data(),
                                  platform::SPIF_UPDATEINIFILE | platform::SPIF_SENDWININICHANGE)) {
    throw platform::ProgramError(host.installationError());
  }
}

void SaveRegString(platform::Host& host, std::int32_t rootKey, const std::string& subKey,
                   const std::string& valueName, const std::string& value) {
  // Starts null, so that a failed open never writes through a stale handle.
  platform::HKEY key = 0;
  host.RegOpenKeyA(platform::HKEY{rootKey}, subKey.c_str(), &key);
  host.RegSetValueExA(key, valueName.c_str(), 0, platform::REG_SZ,
                      reinterpret_cast<const std::uint8_t*>(value.c_str()),
                      static_cast<platform::DWORD>(value.size() + 1));
  host.RegFlushKey(key);
  host.RegCloseKey(key);
}

}  // namespace mdlMain
