// The small JPEG files beside this header (made by make.sh): the kinds photo editors save,
// each a 16 x 16 picture of four 8 x 8 squares, and the colour each square shows.
#pragma once

#include <cstdint>
#include <string>

namespace jpegkinds {

struct Kind {
  const char* file;
  std::uint32_t topLeft, topRight, bottomLeft, bottomRight;  // 0x00RRGGBB
};

inline constexpr Kind kKinds[] = {
    {"progressive.jpg", 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
    {"gray.jpg", 0x202020, 0x606060, 0xA0A0A0, 0xE0E0E0},
    {"cmyk-adobe.jpg", 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},  // inks stored inverted
    {"cmyk-plain.jpg", 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},  // inks stored as they are
    {"ycck-adobe.jpg", 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
};

// A pixel inside each square, away from the edges that JPEG blurs.
struct Spot {
  int x, y;
  std::uint32_t Kind::*colour;
};
inline constexpr Spot kSpots[] = {{3, 3, &Kind::topLeft},
                                  {12, 3, &Kind::topRight},
                                  {3, 12, &Kind::bottomLeft},
                                  {12, 12, &Kind::bottomRight}};

// The largest difference of one colour byte between two 0x00RRGGBB pixels; the top bytes
// count too, so a pixel with a stray top byte is far from every colour.
inline int farthest(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    most = d > most ? d : -d > most ? -d : most;
  }
  return most;
}

// The test's name for a file: "cmyk-adobe.jpg" -> "cmyk_adobe".
inline std::string testName(const Kind& kind) {
  std::string name = kind.file;
  name = name.substr(0, name.find('.'));
  for (char& c : name) c = c == '-' ? '_' : c;
  return name;
}

}  // namespace jpegkinds
