// On a real X server: the screen size that GetDC reports is kept from RandR's events,
// read from the server only after a change.
#include <gtest/gtest.h>
// After GoogleTest, whose names Xlib's macros (None) would change.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/x11/display/x11_screen_size.h"

namespace {

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Handles the connection's events until the size has been announced as changed.
bool awaitChange(Display* display, x11::ScreenSize& size) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!size.changed() && std::chrono::steady_clock::now() < end) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      size.handle(event);
    }
  }
  return size.changed();
}

TEST(ScreenSize, ReadOnceThenKeptFromTheServersEvents) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  x11::ScreenSize size(display);
  EXPECT_EQ(size.width(), 640);
  EXPECT_EQ(size.height(), 480);
  // Unchanged, the size is the one kept: no request goes to the server.
  XSync(display, False);
  const unsigned long before = XNextRequest(display);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(size.width() * size.height(), 640 * 480);
  EXPECT_EQ(XNextRequest(display), before);

  struct Step {
    const char* command;
    int width, height;
  };
  const Step steps[] = {
      {"xrandr -s 800x600", 800, 600},
      // A larger screen made of two monitors; the primary one is the size.
      {"xrandr --fb 1824x768 && xrandr --setmonitor LEFT 800/211x600/159+0+0 VNC-0 >/dev/null && "
       "xrandr --setmonitor '*RIGHT' 1024/271x768/203+800+0 none >/dev/null",
       1024, 768},
      // Only the primary monitor changes, the screen keeps its size.
      {"xrandr --delmonitor RIGHT >/dev/null && xrandr --setmonitor '*RIGHT' 960/254x600/159+800+0 none >/dev/null",
       960, 600},
      {"xrandr --delmonitor RIGHT >/dev/null && xrandr --delmonitor LEFT >/dev/null && xrandr -s 640x480", 640, 480},
  };
  for (const Step& step : steps) {
    run(step.command);
    ASSERT_TRUE(awaitChange(display, size)) << "no change announced after " << step.command;
    EXPECT_EQ(size.width(), step.width) << step.command;
    EXPECT_EQ(size.height(), step.height) << step.command;
    EXPECT_FALSE(size.changed());
  }
  XCloseDisplay(display);
}

}  // namespace
