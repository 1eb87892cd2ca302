// The watch on the session's desktop program: when it is not up at an installation, or
// ends and starts again later in the session, it gets the last installed picture as
// soon as it comes. It learns of the program from the root window (its properties, the
// windows mapped on it) and from the session bus (a name given a new owner), through
// events that the host's loop hands it; it never polls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/x11/desktops/x11_desktop_signs.h"
#include "platform/x11/desktops/x11_wallpaper.h"
#include "platform/x11/picture/x11_wallpaper_style.h"

struct _XDisplay;
union _XEvent;

namespace x11 {

class BusOwnerWatch;

// What the watch remembers of the session's desktop between its looks: the desktop it
// last found, and whether that desktop's program was up to take the picture.
class DesktopSeen {
 public:
  // After an installation: the desktop it went to, and whether its program was awaited.
  void installed(const Installed& outcome);
  // A look at the session: its desktop now (nullptr: none found) and whether that
  // desktop's program is up. True when the program has come since the last look: it is up
  // now, and was not, or another desktop's was.
  bool cameSince(const DesktopSetter* desktop, bool up);

 private:
  const DesktopSetter* desktop_ = nullptr;
  bool up_ = false;
};

class DesktopWatch {
 public:
  // Watches the root window of the host's connection.
  explicit DesktopWatch(_XDisplay* display);
  ~DesktopWatch();
  DesktopWatch(const DesktopWatch&) = delete;
  DesktopWatch& operator=(const DesktopWatch&) = delete;

  // After each installation: the picture the desktop is to show, in its style, and what
  // became of it.
  void installed(const std::string& path, WallpaperStyle style, const Installed& outcome);
  // Looks at an event of the host's connection; the event stays for the others.
  void look(const _XEvent& event);
  // Installs the last picture again when the session's desktop program has come, or come
  // back, since it was last installed. True when it did.
  bool installWhenCome();

 private:
  // Whether the session's desktop program is up now, and which desktop that is.
  const DesktopSetter* desktopUp(bool& up);

  _XDisplay* display_;
  unsigned long root_;
  long rootMask_ = 0;  // what the host had selected on the root before the watch
  std::vector<unsigned long> watchedAtoms_;
  std::unique_ptr<BusOwnerWatch> bus_;
  bool changed_ = false;       // an event since the last look at the desktop
  std::string path_;           // the last installed picture; "" before the first
  WallpaperStyle style_{};
  DesktopSeen seen_;
};

}  // namespace x11
