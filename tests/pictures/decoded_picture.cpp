/*
 * Loads a file whole, decodes it into packed RGB rows and measures how far colours differ. A
 * picture that cannot be decoded fails the running test without stopping it, so callers check rgb
 * for emptiness before reading pixels.
 */
#include "decoded_picture.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace picturetest {

std::string readFile(const std::filesystem::path& file) {
  // A file that cannot be opened gives an empty string, which decodeJpeg reports as a failure.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int distance(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

DecodedPicture decodeJpeg(const std::filesystem::path& file) {
  const std::string data = readFile(file);
  DecodedPicture picture;
  // The deleter frees the decoder on the early returns too.
  const std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  int subsampling = 0, colorspace = 0;
  // The header is read first because its width and height size the buffer.
  if (data.empty() || tjDecompressHeader3(decoder.get(), bytes, data.size(), &picture.width,
                                          &picture.height, &subsampling, &colorspace) != 0) {
    ADD_FAILURE() << file << ": not a JPEG picture";
    return {};
  }
  picture.rgb.resize(3 * static_cast<std::size_t>(picture.width) *
                     static_cast<std::size_t>(picture.height));
  // The 0 after the width means rows without padding, which DecodedPicture::at relies on.
  if (tjDecompress2(decoder.get(), bytes, data.size(), picture.rgb.data(), picture.width, 0,
                    picture.height, TJPF_RGB, TJFLAG_ACCURATEDCT) != 0) {
    ADD_FAILURE() << file << ": " << tjGetErrorStr2(decoder.get());
    return {};
  }
  return picture;
}

std::filesystem::path programFolder() { return TEVORIN_TEST_PROGRAM_DIR; }
std::filesystem::path generator() { return TEVORIN_TEST_GENERATOR; }

}  // namespace picturetest
