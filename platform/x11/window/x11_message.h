// The runtime's message on X11 (an unhandled error, or what the guide tool tells): a
// window titled "Calendar Tevorin" with the text and an OK button, shown until it is
// dismissed.
#pragma once

#include <string>

struct _XDisplay;

namespace x11 {

// Shows the message and returns once it is dismissed: OK clicked, Enter, Space or Escape
// pressed, or the window closed. `owner` is the main window when it is shown, else 0.
void showErrorMessage(_XDisplay* display, const std::string& text, unsigned long owner);

}  // namespace x11
