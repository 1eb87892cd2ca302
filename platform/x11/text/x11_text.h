// Text on pic01's persistent image: shaped and set by Pango on cairo, with fontconfig's
// fallback for the characters the card's own family lacks.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/x11/picture/x11_picture.h"

namespace x11 {

// Writes the text into the box at the largest size up to the box's height whose ink fits
// the box: the line centred vertically, and at the box's left or centred across it.
void printText(Image& image, const std::string& text, const platform::TextBox& box,
               const platform::TextLook& look);

// Lets go of the text engine's fonts, which must be gone before cairo's and fontconfig's
// static state is reset at the program's end.
void releaseTextEngine();

// Whether the fonts fontconfig knows have a glyph for every character of the text.
bool fontsShowText(const std::string& text);

}  // namespace x11
