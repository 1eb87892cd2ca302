// The bitmap reader on any bytes: a picture or a refusal, and a picture it reads saves as a
// bitmap that reads back to the same pixels.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/picture/x11_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  x11::Image image;
  if (!x11::decodeBmp({reinterpret_cast<const char*>(data), size}, image).ok()) return 0;
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) __builtin_trap();

  const std::string saved = x11::encodeBmp(image);
  x11::Image back;
  if (!x11::decodeBmp(saved, back).ok() || back.width != image.width || back.height != image.height ||
      back.pixels != image.pixels) {
    __builtin_trap();
  }
  return 0;
}
