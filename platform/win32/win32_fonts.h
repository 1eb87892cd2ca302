// The system's fonts as GDI sees them, for the card's text: which characters they show, and
// the font each character of a text is drawn with when the card's font lacks it.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win32.h"

namespace win32 {

// A run of a text that one font draws: GDI links fonts for its own UI faces only, so a
// card font without, say, Japanese would draw empty boxes.
struct FontRun {
  std::wstring face;
  std::wstring text;
};

class SystemFonts {
 public:
  // Whether some installed font has a glyph for every character of the text. GDI tells
  // the characters of a font within the Basic Multilingual Plane only; a character beyond
  // it counts as not shown.
  bool show(const std::wstring& text);
  // The text cut into runs, each drawn with `preferred` where it has the glyphs, else
  // with the first installed font that has them. A run goes on with its font as long as
  // that font has the next character, so that a word and the spaces between words of
  // one script stay one run, which the system shapes and orders as a whole.
  std::vector<FontRun> runs(const std::wstring& text, const std::wstring& preferred);

 private:
  struct Face {
    std::wstring name;
    std::vector<std::pair<wchar_t, wchar_t>> ranges;  // inclusive, ascending
    bool measured = false;
  };
  void listFaces();
  Face& face(const std::wstring& name);
  bool has(Face& face, wchar_t c);
  // The first installed face with the character, or null.
  Face* faceWith(wchar_t c);

  bool listed_ = false;
  std::vector<Face> faces_;
};

}  // namespace win32
