#include "platform/x11/window/x11_sway_window.h"

#include <chrono>
#include <thread>

#include "platform/x11/ipc/x11_sway_ipc.h"

namespace x11 {
namespace {

// sway knows a window only once Xwayland has given it a surface, a moment after the map;
// until then no window matches the criteria.
constexpr auto kMatchTime = std::chrono::seconds(10);

// sway matches Xwayland windows by their X id.
std::string criteria(unsigned long window) { return "[id=" + std::to_string(window) + "] "; }

}  // namespace

Result hideInSwayScratchpad(unsigned long window) {
  const auto deadline = std::chrono::steady_clock::now() + kMatchTime;
  for (;;) {
    bool answered = false;
    Result moved = runSwayCommand(criteria(window) + "move scratchpad", &answered);
    if (moved || !answered || std::chrono::steady_clock::now() >= deadline) return moved;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Focusing a window that waits in the scratchpad shows it; one already shown stays.
Result focusOnSway(unsigned long window) { return runSwayCommand(criteria(window) + "focus"); }

}  // namespace x11
