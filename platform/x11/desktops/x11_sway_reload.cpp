#include "platform/x11/desktops/x11_sway_reload.h"

#include <vector>

#include "platform/x11/desktops/x11_setter_wlroots.h"
#include "platform/x11/ipc/x11_sway_ipc.h"

namespace x11 {

SwayReloadWatch::SwayReloadWatch(std::unique_ptr<SwayEvents> events) : events_(std::move(events)) {}
// Defined here because the header only declares SwayEvents, and unique_ptr needs the complete type
// to delete it.
SwayReloadWatch::~SwayReloadWatch() = default;

Result SwayReloadWatch::open(std::unique_ptr<SwayReloadWatch>& watch) {
  std::unique_ptr<SwayEvents> events;
  // A sway that has no output events refuses the pair: the reloads alone then,
  // and Xwayland's RandR events tell of its outputs.
  if (!SwayEvents::subscribe("[\"workspace\", \"output\"]", events)) {
    if (Result subscribed = SwayEvents::subscribe("[\"workspace\"]", events); !subscribed) return subscribed;
  }
  watch.reset(new SwayReloadWatch(std::move(events)));
  return {};
}

int SwayReloadWatch::fd() const { return events_->fd(); }

Result SwayReloadWatch::handle(bool& ended, bool& outputsChanged) {
  ended = false;
  outputsChanged = false;
  std::vector<SwayEvent> events;
  const Result read = events_->read(events);
  bool reloaded = false;
  for (const SwayEvent& event : events) {
    if (event.type == kSwayWorkspaceEvent && swayEventChange(event.payload) == "reload") reloaded = true;
    if (event.type == kSwayOutputEvent) outputsChanged = true;
  }
  // sway handles the command after the reload it has told of, so the calendar comes last.
  Result restored = reloaded ? restoreSwayBackground() : Result();
  if (!read) {
    ended = true;
    return read;
  }
  if (!restored) return Result::failed("cannot set the wallpaper on sway again after its reload: " + restored.error());
  return {};
}

}  // namespace x11
