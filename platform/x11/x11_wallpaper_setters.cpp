#include "platform/x11/x11_wallpaper_setter.h"

namespace x11 {

const std::vector<const DesktopSetter*>& desktopSetters() {
  // Desktops whose signs could be mistaken for another's come first: Cinnamon before
  // GNOME (its shell descends from GNOME's), LXQt before LXDE (both run a pcmanfm).
  static const std::vector<const DesktopSetter*> setters = {
      // GSettings desktops
      &cinnamonSetter(),
      &gnomeSetter(),
      &mateSetter(),

      // D-Bus and command desktops

  };
  return setters;
}

}  // namespace x11
