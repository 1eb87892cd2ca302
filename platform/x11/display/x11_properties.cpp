/*
 * Fetches one window property in a single request and copies its 32-bit items out of Xlib's
 * buffer.
 */
#include "platform/x11/display/x11_properties.h"

#include <X11/Xlib.h>

#include "platform/x11/display/x11_owners.h"

namespace x11 {

LongProperty readLongProperty(Display* display, Window window, Atom property, Atom type, long most) {
  LongProperty result;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  if (XGetWindowProperty(display, window, property, 0, most, False, type, &result.type, &format, &count, &after,
                         &raw) != Success) {
    return LongProperty{};
  }
  // Owned before the format test, so that 8-bit and 16-bit data, which is not copied, is freed
  // too.
  const XMemory<unsigned char> data(raw);
  result.format = format;
  // Xlib hands 32-bit items over as longs.
  if (data && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data.get());
    result.items.assign(values, values + count);
  }
  return result;
}

}  // namespace x11
