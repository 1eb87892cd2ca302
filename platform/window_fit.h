// The main window's place on a screen whose work area (the screen less its panels) is
// smaller than the form's client area with its frame: the window is made as large as the
// work area allows, up to the form's size, and moved only as far as its frame must go to
// lie inside the work area, so that its title bar and buttons can be reached. Both layers
// size their window by it; the form's description stays as it is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace form {

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

// How far the window manager's frame reaches beyond the client area on each side.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct WindowFit {
  int clientWidth, clientHeight;
  // Where the frame's outer top-left corner goes; `move` is false when it stays.
  bool move;
  int frameX, frameY;
};

// The part that two rectangles share; empty (zero width or height) when none.
constexpr Area intersection(const Area& a, const Area& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

// The work area of the monitor the window is on, where the window system reports one
// work area for the whole screen (several monitors side by side): the monitor that holds
// the most of the frame, else the primary one (a window off every monitor comes back to
// it), and of that monitor the part inside the screen's work area. A work area that
// misses the monitor altogether leaves the whole monitor. `monitors` must not be empty.
inline Area monitorWorkArea(const Area& screenWorkArea, const std::vector<Area>& monitors, std::size_t primary,
                            const Area& frame) {
  std::size_t chosen = primary < monitors.size() ? primary : 0;
  long long most = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const Area shared = intersection(monitors[i], frame);
    const long long covered = static_cast<long long>(shared.width) * shared.height;
    if (covered > most) {
      most = covered;
      chosen = i;
    }
  }
  const Area work = intersection(screenWorkArea, monitors[chosen]);
  return work.width > 0 && work.height > 0 ? work : monitors[chosen];
}

// `frame` is the frame's outer rectangle where the window is now (or would be placed).
constexpr WindowFit fitWindow(const Area& workArea, const FrameExtents& extents, int formWidth,
                              int formHeight, const Area& frame) {
  const int roomWidth = workArea.width - extents.left - extents.right;
  const int roomHeight = workArea.height - extents.top - extents.bottom;
  // However small the work area, the window keeps a client area of its own.
  const int width = std::max(1, std::min(formWidth, roomWidth));
  const int height = std::max(1, std::min(formHeight, roomHeight));
  const int outerWidth = width + extents.left + extents.right;
  const int outerHeight = height + extents.top + extents.bottom;
  // The frame's left and top edges win where it cannot lie wholly inside: the title bar
  // and the window menu stay reachable.
  const int x = std::max(workArea.x, std::min(frame.x, workArea.x + workArea.width - outerWidth));
  const int y = std::max(workArea.y, std::min(frame.y, workArea.y + workArea.height - outerHeight));
  return {width, height, x != frame.x || y != frame.y, x, y};
}

}  // namespace form
