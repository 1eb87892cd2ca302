// sway's reload: a reload of sway's configuration ($mod+Shift+c, `swaymsg reload`) sets
// every output's background to the configuration's again, over the calendar. The watch
// learns of each reload from sway's events and sets the calendar again at once. It also
// tells of sway's outputs changing, after which the screen may have another size.
#pragma once

#include <memory>

#include "platform/result.h"

namespace x11 {

class SwayEvents;

class SwayReloadWatch {
 public:
  // Subscribes to sway's events: done with the watch in `watch`, else what failed.
  static Result open(std::unique_ptr<SwayReloadWatch>& watch);
  ~SwayReloadWatch();

  // The descriptor the host's event loop waits on.
  int fd() const;
  // Reads what sway sent and, after a reload, sets the calendar again. A failure says what
  // went wrong; `ended` is set when the watch is over (sway closed its connection), and
  // `outputsChanged` when sway told of an output added, removed or changed.
  Result handle(bool& ended, bool& outputsChanged);

 private:
  explicit SwayReloadWatch(std::unique_ptr<SwayEvents> events);
  std::unique_ptr<SwayEvents> events_;
};

}  // namespace x11
