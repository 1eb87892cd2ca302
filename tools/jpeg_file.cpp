#include "jpeg_file.h"

#include <jpeglib.h>
#include <turbojpeg.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/jpeg_blocks.h"

namespace pictures {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error("cannot write " + file.string() + ": " + what);
}

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};

struct JumpingErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg's errors must not return to it: they jump back to the frame that set the jump,
// which owns nothing that needs destroying.
void jumpOut(j_common_ptr info) {
  auto* errors = reinterpret_cast<JumpingErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Encodes as TurboJPEG does for the other pictures (full-resolution colour, the accurate
// transform), with a restart marker after every 8 x 8 block, so that the refresh can cut
// out the blocks it copies and decode only those. "" when done, else libjpeg's message.
std::string encodeWithRestarts(const unsigned char* pixels, int width, int stride, int height,
                               int quality, unsigned char** out, unsigned long* size) {
  jpeg_compress_struct info{};
  JumpingErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jumpOut;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return errors.message;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  info.dct_method = JDCT_ISLOW;
  info.restart_interval = 1;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<std::size_t>(info.next_scanline) * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return "";
}

}  // namespace

void writeJpeg(cairo_surface_t* image, const std::filesystem::path& file, int quality,
               Restarts restarts) {
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* pixels = cairo_image_surface_get_data(image);
  if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24 || pixels == nullptr) {
    fail(file, "the picture is not a 24-bit colour image");
  }

  unsigned char* raw = nullptr;
  unsigned long size = 0;
  std::unique_ptr<unsigned char, void (*)(unsigned char*)> jpeg(nullptr, [](unsigned char*) {});
  std::string indexed;
  if (restarts == Restarts::EveryBlock) {
    const std::string failed = encodeWithRestarts(pixels, width, stride, height, quality, &raw, &size);
    jpeg = {raw, [](unsigned char* p) { std::free(p); }};
    if (!failed.empty()) fail(file, "libjpeg: " + failed);
    // With the index of its rows of blocks, which the refresh's cut reads.
    const std::optional<std::string> withIndex =
        platform::indexJpegBlockRows({reinterpret_cast<const char*>(jpeg.get()), size});
    if (!withIndex) fail(file, "the picture's rows of blocks cannot be indexed");
    indexed = *withIndex;
  } else {
    const std::unique_ptr<void, TjDeleter> encoder(tjInitCompress());
    if (!encoder) fail(file, std::string("tjInitCompress: ") + tjGetErrorStr2(nullptr));
    // Cairo keeps each pixel as a native-endian 32-bit word 0xXXRRGGBB.
    const int format = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
    const int status = tjCompress2(encoder.get(), pixels, width, stride, height, format, &raw, &size,
                                   TJSAMP_444, quality, TJFLAG_ACCURATEDCT);
    jpeg = {raw, [](unsigned char* p) { tjFree(p); }};
    if (status != 0) fail(file, std::string("tjCompress2: ") + tjGetErrorStr2(encoder.get()));
  }

  std::filesystem::path temporary = file;
  temporary += ".tmp";
  std::FILE* out = std::fopen(temporary.string().c_str(), "wb");
  if (!out) fail(temporary, std::generic_category().message(errno));
  const std::string_view bytes =
      indexed.empty() ? std::string_view(reinterpret_cast<const char*>(jpeg.get()), size) : std::string_view(indexed);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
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
