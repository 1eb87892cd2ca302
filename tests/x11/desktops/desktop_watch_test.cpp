// The desktop watch's decision: when the session's desktop program has come, so that it
// gets the picture again.
#include "platform/x11/desktops/x11_desktop_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace {

using x11::DesktopSetter;
using x11::DesktopSeen;
using x11::Installed;

struct Step {
  const char* what;
  // An installation (to `desktop`, its program awaited when !up), or a look that finds
  // `desktop` with its program up or not.
  bool installation;
  const DesktopSetter* desktop;
  bool up;
  bool came;  // for a look: whether the watch installs again
};

void play(const std::vector<Step>& story) {
  DesktopSeen seen;
  for (const Step& step : story) {
    SCOPED_TRACE(step.what);
    if (step.installation) {
      Installed outcome;
      outcome.desktop = step.desktop;
      outcome.awaited = !step.up;
      seen.installed(outcome);
    } else {
      EXPECT_EQ(seen.cameSince(step.desktop, step.up), step.came);
    }
  }
}

TEST(DesktopSeen, ADesktopThatComesGoesAndComesBack) {
  const DesktopSetter* xfce = &x11::xfceSetter();
  play({
      {"installed at login, xfdesktop not up yet", true, xfce, false, false},
      {"xfdesktop comes", false, xfce, true, true},
      {"installed again, taken", true, xfce, true, false},
      {"another window maps while xfdesktop is up", false, xfce, true, false},
      {"xfdesktop ends", false, xfce, false, false},
      {"a window maps, xfdesktop still not up", false, xfce, false, false},
      {"the session's desktop is no longer found", false, nullptr, false, false},
      {"xfdesktop comes back", false, xfce, true, true},
      {"a look before the installation ends: it is still up", false, xfce, true, false},
  });
}

TEST(DesktopSeen, AnotherDesktopOrOneAfterNoneHasCome) {
  const DesktopSetter* xfce = &x11::xfceSetter();
  const DesktopSetter* lxqt = &x11::lxqtSetter();
  play({
      {"installed on the root window: no desktop", true, nullptr, true, false},
      {"still none", false, nullptr, false, false},
      {"pcmanfm-qt comes", false, lxqt, true, true},
      {"installed, taken", true, lxqt, true, false},
      {"xfdesktop takes the session's desktop over", false, xfce, true, true},
  });
  play({
      {"installed, taken at once", true, xfce, true, false},
      {"nothing changed in the session", false, xfce, true, false},
  });
}

}  // namespace
