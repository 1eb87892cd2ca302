// The typefaces the pictures are lettered in, located through fontconfig and loaded
// straight from their files, so that the user's font settings cannot change the output.
#pragma once

#include <cairo.h>

namespace pictures {

class Fonts {
 public:
  // Finds DejaVu Sans Book and Bold; throws std::runtime_error naming the missing face.
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  cairo_font_face_t* regular() const { return regular_; }
  cairo_font_face_t* bold() const { return bold_; }

 private:
  cairo_font_face_t* regular_ = nullptr;
  cairo_font_face_t* bold_ = nullptr;
};

// Selects the face at a pixel size with fixed rendering options (grey antialiasing,
// slight hinting), whatever the machine's defaults are.
void useFont(cairo_t* cr, cairo_font_face_t* face, double size);

}  // namespace pictures
