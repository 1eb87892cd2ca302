// The JPEG decoder on any bytes: a picture, or the program's error, never anything else.
#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "platform/x11/x11_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const x11::Image image =
        x11::decodeJpeg({reinterpret_cast<const char*>(data), size}, "fuzz input");
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) __builtin_trap();
    // Every pixel is a colour: its top byte is clear.
    for (const std::uint32_t pixel : image.pixels) {
      if (pixel >> 24 != 0) __builtin_trap();
    }
  } catch (const platform::ProgramError&) {
  }
  return 0;
}
