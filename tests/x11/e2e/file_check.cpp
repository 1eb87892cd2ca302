// A small tool for the end-to-end tests: checks the program's files with the program's
// own readers.
//   file_check store FILE    exits 0 when the file is a settings store the program accepts
//   file_check bitmap FILE   exits 0 when the file is a whole bitmap: every byte its
//                            header names is there, and it reads back as a picture
//   file_check wallpaper FILE  prints the store's "Wallpaper" value as it is, whatever
//                            form the store keeps it in; exits 1 when there is none
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/files/x11_files.h"
#include "platform/x11/picture/x11_picture.h"
#include "platform/x11/store/x11_registry.h"
#include "platform/x11/store/x11_registry_text.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "store") != 0 && std::strcmp(argv[1], "bitmap") != 0 &&
                    std::strcmp(argv[1], "wallpaper") != 0)) {
    std::fprintf(stderr, "usage: %s store|bitmap|wallpaper FILE\n", argv[0]);
    return 2;
  }
  std::string data;
  if (const x11::Result read = x11::readWholeFile(argv[2], std::size_t{1} << 30, data); !read) {
    std::fprintf(stderr, "%s: %s\n", argv[2], read.error().c_str());
    return 1;
  }
  if (std::strcmp(argv[1], "wallpaper") == 0) {
    // Read as the store reads it, without the store: a store that is not there yet is
    // not made here.
    const auto keys = x11::parseRegistryText(data);
    for (const x11::RegistryKey& key : keys ? *keys : x11::RegistryKeys{}) {
      if (!x11::sameRegistryName(key.path, x11::kDesktopKeyPath)) continue;
      for (const x11::RegistryValue& value : key.values) {
        if (!value.isString || !x11::sameRegistryName(value.name, "Wallpaper")) continue;
        std::fwrite(value.text.data(), 1, value.text.size(), stdout);
        return 0;
      }
    }
    std::fprintf(stderr, "%s: no Wallpaper value\n", argv[2]);
    return 1;
  }
  if (std::strcmp(argv[1], "store") == 0) {
    if (x11::parseRegistryText(data)) return 0;
    std::fprintf(stderr, "%s: not a settings store\n", argv[2]);
    return 1;
  }
  x11::Image image;
  const bool whole = data.size() >= 6 &&
                     (static_cast<unsigned char>(data[2]) | static_cast<unsigned char>(data[3]) << 8 |
                      static_cast<unsigned char>(data[4]) << 16 |
                      static_cast<std::size_t>(static_cast<unsigned char>(data[5])) << 24) == data.size();
  if (whole && x11::decodeBmp(data, image).ok()) return 0;
  std::fprintf(stderr, "%s: not a whole bitmap (%zu bytes)\n", argv[2], data.size());
  return 1;
}
