// On a real X server: the scoped error trap, and the root-window setter's layout over the
// monitors and its rule for freeing the previous background.
#include <gtest/gtest.h>
// After GoogleTest, whose names Xlib's macros (None) would change.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/display/x11_display.h"
#include "platform/x11/desktops/x11_wallpaper.h"
#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"
#include "platform/x11/picture/x11_picture.h"
#include "tests/x11/temp_folder.h"

namespace {

constexpr Pixmap kNoSuchPixmap = 0x1fffff0;

int handedOn = 0;
int countError(Display*, XErrorEvent*) {
  ++handedOn;
  return 0;
}

TEST(ErrorTrap, KeepsTheFirstErrorOfItsConnectionAndHandsOthersOn) {
  Display* a = XOpenDisplay(nullptr);
  Display* b = XOpenDisplay(nullptr);
  ASSERT_TRUE(a && b);
  XSetErrorHandler(countError);
  handedOn = 0;
  {
    x11::ErrorTrap outer(b);
    {
      x11::ErrorTrap trap(a);
      EXPECT_TRUE(trap.check().ok());
      XFreePixmap(a, kNoSuchPixmap);
      XFreeGC(a, XCreateGC(a, kNoSuchPixmap, 0, nullptr));
      const std::string error = trap.check().error();
      EXPECT_NE(error.find("BadPixmap"), std::string::npos) << error;  // the first, not BadDrawable
      EXPECT_NE(error.find("X_FreePixmap"), std::string::npos) << error;
      XFreePixmap(b, kNoSuchPixmap);  // the outer trap's connection
    }
    EXPECT_NE(outer.check().error().find("BadPixmap"), std::string::npos);
    EXPECT_EQ(handedOn, 0);
    XFreePixmap(a, kNoSuchPixmap);  // no trap of its own: handed on
    XSync(a, False);
    EXPECT_EQ(handedOn, 1);
  }
  XFreePixmap(b, kNoSuchPixmap);  // the handler from before is back
  XSync(b, False);
  EXPECT_EQ(handedOn, 2);
  XCloseDisplay(a);
  XCloseDisplay(b);
}

class RootSetter : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop = XOpenDisplay(nullptr);
    ASSERT_NE(desktop, nullptr);
    root = DefaultRootWindow(desktop);
    picture.at(0, 0) = 0xFF0000;
    picture.at(1, 0) = 0x0000FF;
  }
  void TearDown() override {
    if (desktop != nullptr) XCloseDisplay(desktop);
  }
  Pixmap property(const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Pixmap result = 0;
    XGetWindowProperty(desktop, root, XInternAtom(desktop, name, False), 0, 1, False, XA_PIXMAP, &type, &format,
                       &count, &after, &data);
    if (data != nullptr && count == 1) result = *reinterpret_cast<Pixmap*>(data);
    if (data != nullptr) XFree(data);
    return result;
  }
  void setProperty(const char* name, Pixmap pixmap) {
    XChangeProperty(desktop, root, XInternAtom(desktop, name, False), XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
  }
  bool alive(Pixmap pixmap) {
    x11::ErrorTrap trap(desktop);
    Window r = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    XGetGeometry(desktop, pixmap, &r, &x, &y, &w, &h, &border, &depth);
    return trap.check().ok();
  }
  std::string set() {
    x11::saveBmpFile(picture, bitmap);
    // The signs as the installation reads them, on its own connection, before the setter.
    const x11::WallpaperRequest request{"", bitmap, x11::WallpaperStyle::Stretch, monitors, desktop,
                                        x11::readDesktopSigns(desktop, x11::desktopSetters())};
    return x11::rootSetter().set(request).error();
  }

  Display* desktop = nullptr;
  Window root = 0;
  x11::Image picture{2, 1};
  x11test::TempFolder folder;
  std::string bitmap = folder / "currwall.bmp";
  std::vector<x11::Monitor> monitors = {{"A", 0, 0, 100, 50, true}, {"B", 150, 10, 50, 40, false}};
};

TEST_F(RootSetter, EachMonitorGetsTheWholePictureWithBlackBetween) {
  ASSERT_EQ(set(), "");
  const Pixmap shown = property("_XROOTPMAP_ID");
  ASSERT_NE(shown, 0u);
  EXPECT_EQ(property("ESETROOT_PMAP_ID"), shown);
  XImage* image = XGetImage(desktop, shown, 0, 0, 200, 60, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  struct Probe {
    int x, y;
    unsigned long rgb;
  } probes[] = {
      {10, 10, 0xFF0000}, {90, 40, 0x0000FF},  // A: its left and right ends
      {155, 20, 0xFF0000}, {195, 45, 0x0000FF}, // B: the same, at its own place and size
      {120, 20, 0x000000}, {160, 5, 0x000000}, {10, 55, 0x000000},  // between, above B, below A
  };
  for (const Probe& p : probes) EXPECT_EQ(XGetPixel(image, p.x, p.y) & 0xFFFFFF, p.rgb) << p.x << "," << p.y;
  XDestroyImage(image);
}

TEST_F(RootSetter, FreesOnlyTheBackgroundItLeftItselfNeverADesktopsLivePixmap) {
  // A desktop program exports its own live background the conventional way.
  const Pixmap exported = XCreatePixmap(desktop, root, 8, 8, static_cast<unsigned>(DefaultDepth(desktop, 0)));
  setProperty("_XROOTPMAP_ID", exported);
  setProperty("ESETROOT_PMAP_ID", exported);
  XSync(desktop, False);
  ASSERT_EQ(set(), "");
  const Pixmap first = property("_XROOTPMAP_ID");
  EXPECT_NE(first, exported);
  EXPECT_TRUE(alive(exported)) << "the desktop program's connection was killed";

  ASSERT_EQ(set(), "");
  EXPECT_NE(property("_XROOTPMAP_ID"), first);
  EXPECT_FALSE(alive(first)) << "the background it left before was not freed";
  EXPECT_TRUE(alive(exported));
}

TEST_F(RootSetter, LeavesTheRootAloneUnderADesktopWindow) {
  ASSERT_EQ(set(), "");
  const Pixmap before = property("_XROOTPMAP_ID");
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window window = XCreateWindow(desktop, root, 0, 0, 64, 64, 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect, &attributes);
  const Atom desktopType = XInternAtom(desktop, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
  XChangeProperty(desktop, window, XInternAtom(desktop, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&desktopType), 1);
  char instance[] = "test-desktop", windowClass[] = "Test-desktop";
  XClassHint hint{instance, windowClass};
  XSetClassHint(desktop, window, &hint);
  XMapWindow(desktop, window);
  XSync(desktop, False);
  const std::string error = set();
  EXPECT_NE(error.find("test-desktop"), std::string::npos) << error;
  EXPECT_EQ(property("_XROOTPMAP_ID"), before);
  EXPECT_TRUE(alive(before));
  XUnmapWindow(desktop, window);  // gone: the root is the background again
  XSync(desktop, False);
  EXPECT_EQ(set(), "");
  EXPECT_NE(property("_XROOTPMAP_ID"), before);
  XDestroyWindow(desktop, window);
}

// The whole installation on a bare X screen: the root window, except in a Wayland session,
// whose X root window nobody sees; there a swaybg is tried, which here has no runtime
// folder to be recorded in, so nothing is set and nothing recorded.
TEST_F(RootSetter, InstallingOnABareScreenSetsTheRootExceptUnderWayland) {
  x11test::TempFolder folder;
  ::setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
  x11::saveBmpFile(picture, folder / "currwall.bmp");
  x11::RegistryStore store(folder / "user.reg");
  store.writeString(x11::kDesktopKeyPath, "WallpaperStyle", "2");
  for (const char* session : {"wayland", "x11"}) {
    SCOPED_TRACE(session);
    ::setenv("XDG_SESSION_TYPE", session, 1);
    const Pixmap before = property("_XROOTPMAP_ID");
    const bool wayland = std::string(session) == "wayland";
    testing::internal::CaptureStderr();
    EXPECT_EQ(x11::installWallpaperFile(desktop, folder / "currwall.bmp", store, true).shown, !wayland);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(property("_XROOTPMAP_ID") == before, wayland);
    EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "Wallpaper").has_value(), !wayland);
    EXPECT_EQ(message.empty(), !wayland) << message;
    if (wayland) {
      EXPECT_NE(message.find("swaybg"), std::string::npos) << message;
    }
  }
  ::unsetenv("XDG_SESSION_TYPE");
  EXPECT_EQ(x11test::listFolder(folder.path()), "calendar-tevorin currwall.bmp user.reg ");
  EXPECT_EQ(x11test::listFolder(folder / "calendar-tevorin"), "");  // the copy swaybg did not take is gone
}

}  // namespace
