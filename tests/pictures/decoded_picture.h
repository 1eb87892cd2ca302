// Reading the generated pictures back for the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace picturetest {

std::string readFile(const std::filesystem::path& file);

struct Rgb {
  int r, g, b;
};

// Largest difference of any colour channel.
int distance(const Rgb& a, const Rgb& b);

struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, three bytes a pixel
  Rgb at(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x));
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Decodes a JPEG file with TurboJPEG; fails the calling test (ADD_FAILURE) and returns an
// empty picture when it cannot.
DecodedPicture decodeJpeg(const std::filesystem::path& file);

// The program folder the build wrote the pictures into, and the generator that wrote them.
std::filesystem::path programFolder();
std::filesystem::path generator();

}  // namespace picturetest
