// The pen's rules as cases that both layers' drawing surfaces must paint alike: each box
// or line, and the pixels it paints. The canvas is the surface's size before a picture is
// loaded; a shape may reach past it, and only the pixels on the canvas count.
#pragma once

#include <ostream>

namespace penrules {

inline constexpr int kWidth = 249, kHeight = 161;

struct Shape {
  const char* name;
  bool box;  // else a line
  float x1, y1, x2, y2;
  int left, top, right, bottom;  // the painted area, both ends included, before clipping
  bool frameOnly;                // a box's frame: the pen's width inside its edge
};

inline constexpr Shape kShapes[] = {
    {"box", true, 10, 20, 47, 45, 10, 20, 47, 45, true},
    {"box given by its other corners", true, 47, 45, 10, 20, 10, 20, 47, 45, true},
    {"box at rounded coordinates", true, 9.6f, 20.4f, 47.2f, 44.5f, 10, 20, 47, 45, true},
    {"box past the canvas's edge", true, 230, 150, 300, 200, 230, 150, 300, 200, true},
    {"box far outside on three sides", true, -10, -10, 1e30f, 1, -10, -10, 1 << 30, 1, true},
    {"box smaller than two pens", true, 60, 60, 62, 62, 60, 60, 62, 62, false},
    {"horizontal line", false, 0, 70, 1440, 70, 0, 70, 1440, 71, false},
    {"vertical line", false, 107, 0, 107, 900, 107, 0, 108, 900, false},
    {"line drawn right to left", false, 200, 30, 50, 30, 50, 30, 200, 31, false},
    {"line drawn upwards", false, 150, 100, 150, 60, 150, 60, 151, 100, false},
    {"line wholly left of the canvas", false, -5, -1, -5, 900, -5, -1, -4, 900, false},
};

// Whether the shape paints the pixel, for a pen of that width.
inline bool paints(const Shape& s, int x, int y, int penWidth) {
  const bool inside = x >= s.left && x <= s.right && y >= s.top && y <= s.bottom;
  const bool onFrame = x < s.left + penWidth || x > s.right - penWidth || y < s.top + penWidth ||
                       y > s.bottom - penWidth;
  return inside && (!s.frameOnly || onFrame);
}

inline void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

}  // namespace penrules
