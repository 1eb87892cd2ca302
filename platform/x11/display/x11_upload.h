// Sending pictures to the server: pixels drawn into a drawable a band of rows at a time,
// and a pixmap of a whole picture. The types are declared, not included, so that Xlib's
// macros stay out of every header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/result.h"
#include "platform/x11/picture/x11_picture.h"

struct _XDisplay;

namespace x11 {

// Fills `rowCount` rows of 0x00RRGGBB pixels, the first being row `firstRow` of the whole,
// each row `stride` pixels after the one above it.
using RowFiller = std::function<void(int firstRow, int rowCount, std::uint32_t* out, std::size_t stride)>;

// Draws width x height pixels made by `fill` into the drawable at its top left, a band of
// rows at a time, so that no buffer of the whole is held.
Result uploadBands(_XDisplay* display, int screen, unsigned long drawable, int width, int height,
                   const RowFiller& fill);

// A pixmap of the picture in the screen's default depth, in `out`; a failure says what
// failed (the visual holds no true colour). Free it with XFreePixmap.
Result createPicturePixmap(_XDisplay* display, int screen, unsigned long drawable, const Image& picture,
                           unsigned long& out);

}  // namespace x11
