#include "jpeg_file.h"

#include <turbojpeg.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace pictures {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error("cannot write " + file.string() + ": " + what);
}

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
struct TjBufferDeleter {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

void writeJpeg(cairo_surface_t* image, const std::filesystem::path& file, int quality) {
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* pixels = cairo_image_surface_get_data(image);
  if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24 || pixels == nullptr) {
    fail(file, "the picture is not a 24-bit colour image");
  }

  const std::unique_ptr<void, TjDeleter> encoder(tjInitCompress());
  if (!encoder) fail(file, std::string("tjInitCompress: ") + tjGetErrorStr2(nullptr));
  unsigned char* raw = nullptr;
  unsigned long size = 0;
  // Cairo keeps each pixel as a native-endian 32-bit word 0xXXRRGGBB.
  const int format = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
  const int status = tjCompress2(encoder.get(), pixels, width, stride, height, format, &raw, &size,
                                 TJSAMP_444, quality, TJFLAG_ACCURATEDCT);
  const std::unique_ptr<unsigned char, TjBufferDeleter> jpeg(raw);
  if (status != 0) fail(file, std::string("tjCompress2: ") + tjGetErrorStr2(encoder.get()));

  std::filesystem::path temporary = file;
  temporary += ".tmp";
  std::FILE* out = std::fopen(temporary.string().c_str(), "wb");
  if (!out) fail(temporary, std::generic_category().message(errno));
  bool ok = std::fwrite(jpeg.get(), 1, size, out) == size;
  int error = ok ? 0 : errno;
  // The data reaches the disk on closing, so a full disk may only show here.
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  std::error_code ignored;
  if (!ok) {
    std::filesystem::remove(temporary, ignored);
    fail(temporary, std::generic_category().message(error));
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, file, renamed);
  if (renamed) {
    std::filesystem::remove(temporary, ignored);
    fail(file, "rename from " + temporary.filename().string() + ": " + renamed.message());
  }
}

}  // namespace pictures
