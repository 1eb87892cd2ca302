// The main window's place on a screen whose work area (the screen less its panels) is
// smaller than the form's client area with its frame: the window is made as large as the
// work area allows, up to the form's size, and moved only as far as its frame must go to
// lie inside the work area, so that its title bar and buttons can be reached. Both layers
// size their window by it; the form's description stays as it is.
#pragma once

#include <algorithm>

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
