// The runtime's message on X11 (an unhandled error, or what the guide tool tells): a
// window titled "Calendar Tevorin" with the text and an OK button. It does not hold the
// program up: the host hands it its events, and Timer1 goes on ticking behind it.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace x11 {

class PushButton;

class MessageWindow {
 public:
  // Shows the message. `owner` is the main window when it is shown, else 0.
  MessageWindow(_XDisplay* display, const std::string& text, unsigned long owner);
  // Takes the message off the screen, whether or not it was dismissed.
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  // Handles the event when it is one of the message's windows; false for any other.
  bool handle(const _XEvent& event);
  // OK clicked, Enter, Space or Escape pressed, or the window closed.
  bool dismissed() const { return dismissed_; }
  unsigned long window() const { return window_; }

 private:
  void paint();

  _XDisplay* display_;
  unsigned long window_ = 0;
  std::unique_ptr<PushButton> ok_;
  std::vector<std::string> lines_;
  int width_ = 0;
  int height_ = 0;
  bool dismissed_ = false;
};

// Shows the message and returns once it is dismissed, handling nothing else meanwhile:
// for the program's own failed start, after which it ends.
void showErrorMessage(_XDisplay* display, const std::string& text, unsigned long owner);

}  // namespace x11
