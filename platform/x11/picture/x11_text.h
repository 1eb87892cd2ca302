// Text on pic01's persistent image: shaped and set by Pango on cairo, with fontconfig's
// fallback for the characters the card's own family lacks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/picture/x11_picture.h"

namespace x11 {

// A text's coverage of its box: one byte per pixel (0 none .. 255 full), rows top first.
struct TextMask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
};

// The text set in the look's family and weight at the largest size up to the box's height
// whose ink fits the box: the line centred vertically, and at the box's left or centred
// across it. Empty coverage (all zeros) for a text that fits at no size. A look with a size
// sets the text at that size with its baseline on the look's.
TextMask setText(const std::string& text, const platform::TextBox& box, const platform::TextLook& look);

// The one size and baseline of a row of texts, texts[i] in boxes[i] (platform::Surface's
// fitTextRow): sizes tried from the lowest box's height down, as for one text.
platform::TextRowFit fitTextRow(const std::vector<std::string>& texts,
                                const std::vector<platform::TextBox>& boxes,
                                const platform::TextLook& look);

// Lets go of the text engine's fonts, which must be gone before cairo's and fontconfig's
// static state is reset at the program's end.
void releaseTextEngine();

// Whether the fonts fontconfig knows have a glyph for every character of the text.
bool fontsShowText(const std::string& text);

}  // namespace x11
