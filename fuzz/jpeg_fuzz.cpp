// The JPEG decoder on any bytes: a picture, or the program's error, never anything else.
#include <turbojpeg.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/platform.h"
#include "platform/x11/picture/x11_picture.h"

namespace {

// Pictures that may be held but claim more than 4096 x 4096 pixels are left out: under the
// memory checker each costs up to a gigabyte and a tenth of a second, for decoding code
// that smaller pictures reach as well.
bool tooCostly(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(size), &width, &height,
                          &subsampling, &colorspace) != 0) {
    return false;
  }
  return platform::pictureSizeProblem(width, height).empty() &&
         static_cast<long long>(width) * height > 4096LL * 4096;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (tooCostly(data, size)) return 0;
  try {
    const x11::Image image =
        x11::decodeJpeg({reinterpret_cast<const char*>(data), size}, "fuzz input");
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) __builtin_trap();
    // Every pixel was written by the decoder: its top byte is the padding the decoder
    // leaves (0xFF) or the cleared one of a converted colour, never storage left unset.
    for (const std::uint32_t pixel : image.pixels) {
      if (const std::uint32_t top = pixel >> 24; top != 0 && top != 0xFF) __builtin_trap();
    }
  } catch (const platform::ProgramError&) {
  }
  return 0;
}
