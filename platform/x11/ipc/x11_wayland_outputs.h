// The Wayland compositor's outputs by name, with their rectangles in its layout: asked
// over the compositor's socket (WAYLAND_DISPLAY) with the core protocol and xdg-output,
// so that a swaybg of ours can give each output the card of the Xwayland monitor that
// lies at its rectangle.
#pragma once

#include <string>
#include <vector>

#include "platform/result.h"

namespace x11 {

struct WaylandOutput {
  std::string name;  // "HEADLESS-1", "DP-2"
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const WaylandOutput&, const WaylandOutput&) = default;
};

// The compositor's socket: WAYLAND_DISPLAY as a path, or its name in XDG_RUNTIME_DIR
// (wayland-0 when it is unset). "" when neither gives one.
std::string waylandSocketPath();

// The outputs the compositor at the socket announces, each with the name and the logical
// rectangle xdg-output gives it. Empty, and done, when the compositor has no xdg-output.
// A failure names the socket and what went wrong.
Result waylandOutputs(const std::string& socketPath, std::vector<WaylandOutput>& outputs);

}  // namespace x11
