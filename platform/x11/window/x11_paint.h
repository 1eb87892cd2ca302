// Painting the layer's own controls: 3-D frames in the classic button look, and text
// drawn with cairo (so no X core fonts are needed on the server).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/x11/picture/x11_system_colors.h"

struct _XDisplay;

namespace x11 {

inline constexpr std::uint32_t kButtonFace = systemRgb(form::SystemColor::ButtonFace);

inline constexpr double kTextSize = 11.0;  // pixels, the size of a dialog's text

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Fills the rectangle with an 0x00RRGGBB colour.
void fillRect(_XDisplay* display, unsigned long window, const Rect& r, std::uint32_t rgb);
// A raised frame, or a sunken one while the button is pressed.
void drawButtonFrame(_XDisplay* display, unsigned long window, const Rect& r, bool pressed);
// A dotted focus rectangle.
void drawFocusRect(_XDisplay* display, unsigned long window, const Rect& r);
// Draws the text centred in the rectangle (or from its left edge when `centred` is false),
// `size` pixels high.
void drawText(_XDisplay* display, unsigned long window, const Rect& r, const std::string& text,
              bool centred, double size = kTextSize);
// The width of the text in pixels.
int textWidth(_XDisplay* display, const std::string& text);
// The text broken into lines no wider than `width`, at spaces and at its own line breaks.
std::vector<std::string> wrapText(_XDisplay* display, const std::string& text, int width);
// The height of one line of text.
int lineHeight();
// Frees the font caches that text drawing filled, once no window is left to paint.
void releaseTextResources();

}  // namespace x11
