/*
 * Checks two window placement calculations with plain rectangles, so no real window or screen is
 * needed. fitWindow turns a work area, frame extents, a wanted client size and the current frame
 * into a client size and frame position. monitorWorkArea cuts a work area spanning several
 * monitors down to the one the window is on. Each test walks a table whose row text is traced with
 * a failure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/window_fit.h"

namespace {

using form::Area;
using form::FrameExtents;
using form::fitWindow;
using form::monitorWorkArea;

struct FitCase {
  const char* what;
  Area workArea;
  FrameExtents extents;
  Area frame;  // the frame's outer rectangle before the fit
  // The expected client size, without the frame's extents.
  int width, height;
  // When false, x and y below repeat the frame's position from before the fit.
  bool move;
  int x, y;
};

TEST(WindowFit, KeepsTheFormsSizeWhereItFitsAndElseFillsTheWorkAreaWithTheTitleBarOnIt) {
  // These add 8 across and 32 down, so a 1520 x 732 client has a 1528 x 764 frame.
  const FrameExtents xfwm{4, 4, 28, 4};
  // A side that is too long shrinks to the work area less the extents, 1024 - 8 = 1016, but never
  // below 1. The frame then moves back just far enough: 1920 - 1528 = 392 and 1080 - 764 = 316.
  const FitCase cases[] = {
      // what                              work area             extents   frame before          width height move  x    y
      {"a large screen: nothing changes",  {0, 0, 1920, 1080},   xfwm,    {100, 50, 1528, 764}, 1520, 732, false, 100, 50},
      {"1440 x 900 under a top panel",     {0, 28, 1440, 872},   xfwm,    {0, 28, 1528, 764},   1432, 732, false, 0,   28},
      {"1024 x 768, a panel at each end",  {0, 28, 1024, 712},   xfwm,    {0, 28, 1528, 764},   1016, 680, false, 0,   28},
      {"off to the right and bottom",      {0, 0, 1024, 768},    xfwm,    {300, 200, 1528, 764}, 1016, 732, true, 0,   4},
      {"a frame above the work area",      {0, 32, 1440, 868},   xfwm,    {10, 0, 1528, 764},   1432, 732, true,  0,   32},
      {"fits, but placed partly outside",  {0, 0, 1920, 1080},   xfwm,    {900, 400, 1528, 764}, 1520, 732, true, 392, 316},
      {"a work area off the origin",       {1440, 0, 1024, 768}, {},      {0, 0, 1520, 732},    1024, 732, true,  1440, 0},
      {"no frame known yet",               {0, 0, 1440, 900},    {},      {0, 0, 1520, 732},    1440, 732, false, 0,   0},
      {"a work area smaller than a frame", {0, 0, 6, 20},        xfwm,    {0, 0, 1528, 764},    1,    1,   false, 0,   0},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const form::WindowFit fit = fitWindow(c.workArea, c.extents, 1520, 732, c.frame);
    EXPECT_EQ(fit.clientWidth, c.width);
    EXPECT_EQ(fit.clientHeight, c.height);
    EXPECT_EQ(fit.move, c.move);
    EXPECT_EQ(fit.frameX, c.x);
    EXPECT_EQ(fit.frameY, c.y);
    // Whatever was moved, the frame's top-left corner and its title bar lie in the work area.
    EXPECT_GE(fit.frameX, c.workArea.x);
    // Only the top-left corner is checked, because in the smallest work area even a 1 x 1 client's
    // frame sticks out at the right and bottom.
    EXPECT_GE(fit.frameY, c.workArea.y);
  }
}

struct MonitorCase {
  const char* what;
  Area screenWorkArea;
  Area frame;
  Area expected;
};

TEST(WindowFit, TakesTheWorkAreaOfTheMonitorThatHoldsTheMostOfTheWindow) {
  // 1440 x 900 beside 1280 x 1024, the right one primary; one work area for the whole
  // screen, less a top panel across both.
  const std::vector<Area> monitors{{0, 0, 1440, 900}, {1440, 0, 1280, 1024}};
  // The result is the chosen monitor's overlap with the screen's work area: on the left, rows 22
  // to 900 give a height of 878. The frame at x 1000 has 440 columns on the left monitor and 1088
  // on the right, so the right one wins. Where the overlap is empty, the whole monitor is
  // expected.
  const MonitorCase cases[] = {
      // what                                    screen's work area     frame                  expected
      {"on the left monitor",                    {0, 22, 2720, 1002},   {1, 22, 1528, 764},    {0, 22, 1440, 878}},
      {"on the right monitor",                   {0, 22, 2720, 1002},   {1500, 40, 1528, 764}, {1440, 22, 1280, 1002}},
      {"across the edge, mostly on the right",   {0, 22, 2720, 1002},   {1000, 40, 1528, 764}, {1440, 22, 1280, 1002}},
      {"off every monitor: the primary one",     {0, 22, 2720, 1002},   {3000, 0, 1528, 764},  {1440, 22, 1280, 1002}},
      {"a work area that misses the monitor",    {0, 0, 1440, 900},     {1600, 40, 1528, 764}, {1440, 0, 1280, 1024}},
  };
  for (const MonitorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The 1 is the primary monitor's index in the list, the choice when the frame touches no
    // monitor.
    const Area area = monitorWorkArea(c.screenWorkArea, monitors, 1, c.frame);
    EXPECT_EQ(area.x, c.expected.x);
    EXPECT_EQ(area.y, c.expected.y);
    EXPECT_EQ(area.width, c.expected.width);
    EXPECT_EQ(area.height, c.expected.height);
  }
}

}  // namespace
