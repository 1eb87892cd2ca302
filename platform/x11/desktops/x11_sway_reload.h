// sway's reload: a reload of sway's configuration ($mod+Shift+c, `swaymsg reload`) sets
// every output's background to the configuration's again, over the calendar. The watch
// learns of each reload from sway's events and sets the calendar again at once.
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
  // went wrong; `ended` is set when the watch is over (sway closed its connection).
  Result handle(bool& ended);

 private:
  explicit SwayReloadWatch(std::unique_ptr<SwayEvents> events);
  std::unique_ptr<SwayEvents> events_;
};

}  // namespace x11
