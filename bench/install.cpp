// One wallpaper installation as a whole process: what the program's
// SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE |
// SPIF_SENDWININICHANGE) does on X11 — load the BMP, lay it over the screen in the
// settings store's style, set it as the root window's background, record its path.
//
//   install BMP              installs the file on $DISPLAY
//   install --style-stretch  writes the Stretch style into the settings store, as the
//                            program's SetWallpaper does before it installs
#include <cstdio>
#include <cstring>

#include "platform/x11/x11_registry.h"
#include "platform/x11/x11_wallpaper.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: install BMP | install --style-stretch\n", stderr);
    return 2;
  }
  x11::RegistryStore store(x11::RegistryStore::defaultPath());
  if (std::strcmp(argv[1], "--style-stretch") == 0) {
    const bool ok = store.writeString(x11::kDesktopKeyPath, "TileWallpaper", "0") == 0 &&
                    store.writeString(x11::kDesktopKeyPath, "WallpaperStyle", "2") == 0;
    if (!ok) std::fprintf(stderr, "install: cannot write the style into %s\n", store.path().c_str());
    return ok ? 0 : 1;
  }
  if (!x11::installWallpaperFile(argv[1], store, true)) {
    std::fprintf(stderr, "install: cannot install %s as the wallpaper\n", argv[1]);
    return 1;
  }
  return 0;
}
