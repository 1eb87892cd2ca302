// One wallpaper installation as a whole process, through the program's own X11 host:
// SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE |
// SPIF_SENDWININICHANGE) loads the BMP, lays it over the screen in the settings store's
// style, sets it as the root window's background and records its path in the store.
//
//   install BMP                  the system call alone, in the style already stored
//   install --set-wallpaper BMP  the program's whole SetWallpaper(BMP, "Stretch"): the two
//                                style values written to the store, then the system call
//   install --style-stretch      only the two style values, as SetWallpaper writes them
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/x11/x11_host.h"
#include "wallpaper/wallpaper.h"

namespace {

int usage() {
  std::fputs("usage: install BMP | install --set-wallpaper BMP | install --style-stretch\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return usage();
  x11::X11Host host;
  const std::string mode = argc == 3 ? argv[1] : "";
  if (argc == 2 && std::strcmp(argv[1], "--style-stretch") == 0) {
    mdlMain::SaveRegString(host, platform::HKEY_CURRENT_USER, "Control Panel\\Desktop", "TileWallpaper", "0");
    mdlMain::SaveRegString(host, platform::HKEY_CURRENT_USER, "Control Panel\\Desktop", "WallpaperStyle", "2");
    return 0;
  }
  if (mode == "--set-wallpaper") {
    // As in the program, the result of the system call is not examined here.
    mdlMain::SetWallpaper(host, argv[2], "Stretch");
    return 0;
  }
  if (!mode.empty()) return usage();
  std::string path = argv[1];
  if (!host.SystemParametersInfoA(platform::SPI_SETDESKWALLPAPER, 0, path.data(),
                                  platform::SPIF_UPDATEINIFILE | platform::SPIF_SENDWININICHANGE)) {
    std::fprintf(stderr, "install: cannot install %s as the wallpaper\n", path.c_str());
    return 1;
  }
  return 0;
}
