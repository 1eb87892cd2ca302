#include "platform/x11/window/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/main_form.h"
#include "platform/window_fit.h"
#include "platform/x11/display/x11_monitors.h"
#include "platform/x11/display/x11_upload.h"
#include "platform/x11/display/x11_properties.h"
#include "platform/x11/window/x11_window_properties.h"
#include "platform/x11/display/x11_ximage.h"
#include "platform/x11/display/x11_owners.h"
#include "platform/x11/x11_report.h"

namespace x11 {
namespace {

// The window's WM_CLASS instance name, by which desktops match it to its launcher
// (StartupWMClass of the program's .desktop files names the class made from it).
constexpr const char* kWindowInstanceName = "calendar-tevorin";

// The screen's DPI as the desktop sets it for its programs' text (Xft.dpi among the
// server's resources), or 96, which the form's pixels are made for, when none is set.
double desktopDpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return 96.0;
  const std::string all(resources);
  const std::string key = "Xft.dpi:";
  for (std::size_t line = 0; line < all.size();) {
    const std::size_t end = std::min(all.find('\n', line), all.size());
    if (all.compare(line, key.size(), key) == 0) {
      const double dpi = std::strtod(all.c_str() + line + key.size(), nullptr);
      // A value no screen has is no DPI.
      if (dpi >= 48.0 && dpi <= 960.0) return dpi;
    }
    line = end + 1;
  }
  return 96.0;
}

// A place of the form at the DPI.
Rect place(const form::Place& p, double dpi) {
  const auto scaled = [dpi](int pixels) { return static_cast<int>(std::lround(pixels * dpi / 96.0)); };
  return {scaled(p.x), scaled(p.y), scaled(p.x + p.width) - scaled(p.x), scaled(p.y + p.height) - scaled(p.y)};
}

unsigned long backPixel(Display* display) {
  // The window's colour in the screen's format, through the same conversion as pictures.
  const Image one(1, 1, systemRgb(kMainForm.backColor));
  OwnedXImage image;
  if (!createXImage(display, DefaultScreen(display), one, image)) {
    return WhitePixel(display, DefaultScreen(display));
  }
  return XGetPixel(image.get(), 0, 0);
}

// Motif window-manager hints: the frame has a title, a border and the window menu but no
// minimise or maximise button and no resize handle. The window may still be moved,
// minimized and closed: GNOME's and Cinnamon's window managers keep a window from being
// minimized (an iconic start, Super+H) unless its functions allow it.
struct MotifHints {
  unsigned long flags, functions, decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr unsigned long kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncClose = 32;
constexpr unsigned long kMwmDecorBorder = 2, kMwmDecorTitle = 8, kMwmDecorMenu = 16;

// The work area of the current desktop: the screen less the panels and docks that the
// window manager keeps windows away from. None without a window manager that reports it.
std::optional<form::Area> readWorkArea(Display* display, Atom workArea, Atom currentDesktop) {
  const Window root = DefaultRootWindow(display);
  const LongProperty current = readLongProperty(display, root, currentDesktop, XA_CARDINAL, 1);
  const unsigned long desktop = current.items.empty() ? 0 : current.items[0];
  if (desktop > 1024) return std::nullopt;  // no real desktop count is this large
  const long most = static_cast<long>(4 * (desktop + 1));
  const LongProperty areas = readLongProperty(display, root, workArea, XA_CARDINAL, most);
  // A window manager may report one area for all its desktops.
  const std::size_t first = areas.items.size() >= 4 * (desktop + 1) ? 4 * desktop : 0;
  if (areas.items.size() < first + 4) return std::nullopt;
  const auto item = [&](std::size_t i) { return static_cast<int>(static_cast<long>(areas.items[first + i])); };
  const form::Area area{item(0), item(1), item(2), item(3)};
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  return area;
}

// The frame's width on each side of the client area, as the window manager reports it
// (_NET_FRAME_EXTENTS: left, right, top, bottom); none before it has framed the window.
form::FrameExtents readFrameExtents(Display* display, Window window, Atom frameExtents) {
  const LongProperty extents = readLongProperty(display, window, frameExtents, XA_CARDINAL, 4);
  if (extents.items.size() < 4) return {};
  const auto item = [&](std::size_t i) { return static_cast<int>(extents.items[i] & 0xFFFF); };
  return {item(0), item(1), item(2), item(3)};
}

}  // namespace

MainWindow::MainWindow(_XDisplay* display, X11Surface& picture)
    : display_(display), picture_(picture) {
  const int screen = DefaultScreen(display_);
  workAreaAtom_ = XInternAtom(display_, "_NET_WORKAREA", False);
  currentDesktopAtom_ = XInternAtom(display_, "_NET_CURRENT_DESKTOP", False);
  frameExtentsAtom_ = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
  // A new work area (a panel added, the screen resized) comes as a property change of the
  // root window.
  const Window root = RootWindow(display_, screen);
  XWindowAttributes rootAttributes;
  const long rootMask = XGetWindowAttributes(display_, root, &rootAttributes) ? rootAttributes.your_event_mask : 0;
  XSelectInput(display_, root, rootMask | PropertyChangeMask);
  // Sized for the work area from the start; the frame, not known yet, is allowed for once
  // the window manager reports it.
  clientWidth_ = kMainForm.clientWidth;
  clientHeight_ = kMainForm.clientHeight;
  if (const std::optional<form::Area> screenArea = readWorkArea(display_, workAreaAtom_, currentDesktopAtom_)) {
    // As if placed at the work area's top-left corner; once the window manager has placed
    // it, it is fitted again to the monitor it is on.
    const form::Area frame{screenArea->x, screenArea->y, clientWidth_, clientHeight_};
    const form::Area area = *workAreaFor(frame);
    const form::WindowFit fit = form::fitWindow(area, {}, kMainForm.clientWidth, kMainForm.clientHeight, frame);
    clientWidth_ = fit.clientWidth;
    clientHeight_ = fit.clientHeight;
  }
  XSetWindowAttributes attributes{};
  attributes.background_pixel = backPixel(display_);
  attributes.event_mask =
      ExposureMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask | PropertyChangeMask;
  window_ = XCreateWindow(display_, root, 0, 0, static_cast<unsigned>(clientWidth_),
                          static_cast<unsigned>(clientHeight_), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel | CWEventMask, &attributes);
  setProperties();

  XSetWindowAttributes picAttributes{};
  picAttributes.background_pixmap = None;  // painted from the image, never cleared first
  picAttributes.event_mask = ExposureMask | ButtonPressMask;
  pic01_ = XCreateWindow(display_, window_, kMainForm.pic01.x, kMainForm.pic01.y,
                         static_cast<unsigned>(picture_.image().width),
                         static_cast<unsigned>(picture_.image().height), 0, CopyFromParent,
                         InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &picAttributes);
  XStoreName(display_, pic01_, "pic01");
  XMapWindow(display_, pic01_);
  // Created after pic01, so it stacks above it.
  // Command1 and its caption grow with the desktop's DPI; the client area keeps its
  // pixels, which show the picture.
  const double dpi = desktopDpi(display_);
  command1_ = std::make_unique<PushButton>(display_, window_, place(kMainForm.command1, dpi),
                                           kMainForm.command1Caption, kTextSize * dpi / 96.0);
  picture_.onChange = [this](bool resized) { pictureChanged(resized); };
}

MainWindow::~MainWindow() {
  picture_.onChange = nullptr;
  if (shownPixmap_ != 0) XFreePixmap(display_, shownPixmap_);
  command1_.reset();
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

void MainWindow::setProperties() {
  setTopLevelProperties(display_, window_, kMainForm.caption, clientWidth_, clientHeight_,
                        kWindowInstanceName);

  wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
  wmDeleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  Atom protocols[] = {wmDeleteWindow_};
  XSetWMProtocols(display_, window_, protocols, 1);

  const MotifHints motif{kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove | kMwmFuncMinimize | kMwmFuncClose,
                         kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu, 0, 0};
  const Atom motifAtom = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display_, window_, motifAtom, motifAtom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&motif), 5);

  const unsigned long pid = static_cast<unsigned long>(::getpid());
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
}

void MainWindow::show(bool minimized) {
  if (minimized) {
    if (const XMemory<XWMHints> hints(XGetWMHints(display_, window_)); hints) {
      hints->flags |= StateHint;
      hints->initial_state = IconicState;
      XSetWMHints(display_, window_, hints.get());
    }
  }
  // The frame's size, asked for before the window is framed, so that the first fit can
  // allow for it (the window manager answers with _NET_FRAME_EXTENTS).
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window_;
  request.xclient.message_type = XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &request);
  if (!shown_) setProgramIcon(display_, window_);
  XMapWindow(display_, window_);
  XFlush(display_);
  shown_ = true;
  iconifyWhenManaged_ = minimized;
}

void MainWindow::windowManagerStateChanged() {
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  const LongProperty state = readLongProperty(display_, window_, wmState, wmState, 2);
  if (state.items.empty()) return;  // not managed yet
  iconic_ = state.items[0] == IconicState;
  if (!managed_) {
    // Where the window manager placed the framed window is known now.
    managed_ = true;
    fitToWorkArea();
  }
  if (!iconifyWhenManaged_) return;
  iconifyWhenManaged_ = false;
  // GNOME's and Cinnamon's window managers show a window that asks to start iconic; it is
  // then minimized as the user would minimize it.
  if (state.items[0] == NormalState) XIconifyWindow(display_, window_, DefaultScreen(display_));
}

void MainWindow::setFixedSize(int width, int height) {
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display_, window_, &hints, &supplied) == 0) hints.flags = 0;
  hints.flags |= PMinSize | PMaxSize | PWinGravity;
  hints.min_width = hints.max_width = width;
  hints.min_height = hints.max_height = height;
  // A requested position is that of the frame's outer top-left corner.
  hints.win_gravity = NorthWestGravity;
  XSetWMNormalHints(display_, window_, &hints);
}

std::optional<form::Area> MainWindow::workAreaFor(const form::Area& frame) {
  std::optional<form::Area> screenArea = readWorkArea(display_, workAreaAtom_, currentDesktopAtom_);
  // A window manager that reports no work area (sway's, for its Xwayland windows) leaves
  // the whole of each monitor to windows. Without a window manager nothing places the
  // window, and it stays as created.
  if (!screenArea && !managed_) return std::nullopt;
  const std::vector<Monitor> monitors = readMonitors(display_);
  const std::size_t primary = static_cast<std::size_t>(&primaryMonitor(monitors) - monitors.data());
  std::vector<form::Area> rectangles;
  for (const Monitor& m : monitors) rectangles.push_back({m.x, m.y, m.width, m.height});
  return form::monitorWorkArea(screenArea ? *screenArea : rectangles[primary], rectangles, primary, frame);
}

void MainWindow::fitToWorkArea() {
  const form::FrameExtents extents = readFrameExtents(display_, window_, frameExtentsAtom_);
  // Where the frame is now: the client area's place on the screen, less the frame's edges;
  // before the window is shown, where it is created, at the work area's top-left corner.
  const std::optional<form::Area> screenArea = readWorkArea(display_, workAreaAtom_, currentDesktopAtom_);
  int clientX = (screenArea ? screenArea->x : 0) + extents.left;
  int clientY = (screenArea ? screenArea->y : 0) + extents.top;
  Window child = 0;
  if (shown_) XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &clientX, &clientY, &child);
  const form::Area frame{clientX - extents.left, clientY - extents.top,
                         clientWidth_ + extents.left + extents.right, clientHeight_ + extents.top + extents.bottom};
  const std::optional<form::Area> area = workAreaFor(frame);
  if (!area) return;
  const form::WindowFit fit =
      form::fitWindow(*area, extents, kMainForm.clientWidth, kMainForm.clientHeight, frame);
  const bool resize = fit.clientWidth != clientWidth_ || fit.clientHeight != clientHeight_;
  // Before the window manager shows the window, it places it itself.
  const bool move = fit.move && shown_;
  if (!resize && !move) return;
  if (resize) {
    clientWidth_ = fit.clientWidth;
    clientHeight_ = fit.clientHeight;
    setFixedSize(clientWidth_, clientHeight_);
  }
  if (move && resize) {
    XMoveResizeWindow(display_, window_, fit.frameX, fit.frameY, static_cast<unsigned>(clientWidth_),
                      static_cast<unsigned>(clientHeight_));
  } else if (move) {
    XMoveWindow(display_, window_, fit.frameX, fit.frameY);
  } else {
    XResizeWindow(display_, window_, static_cast<unsigned>(clientWidth_), static_cast<unsigned>(clientHeight_));
  }
  XFlush(display_);
}

void MainWindow::pictureChanged(bool resized) {
  imageStale_ = true;
  if (resized) {
    XResizeWindow(display_, pic01_, static_cast<unsigned>(picture_.image().width),
                  static_cast<unsigned>(picture_.image().height));
    command1_->raise();
  }
  // An Expose without clearing: the picture is painted at the next dispatch of events.
  XClearArea(display_, pic01_, 0, 0, 0, 0, True);
}

void MainWindow::paintPicture() {
  const Image& picture = picture_.image();
  if (imageStale_) {
    if (shownPixmap_ != 0) XFreePixmap(display_, shownPixmap_);
    shownPixmap_ = 0;
    const Result made = createPicturePixmap(display_, DefaultScreen(display_), pic01_, picture, shownPixmap_);
    if (!made) reportError("pic01: " + made.error());
    imageStale_ = false;
  }
  if (shownPixmap_ == 0) return;
  const OwnedGC gc(display_, pic01_);
  XCopyArea(display_, shownPixmap_, pic01_, gc.get(), 0, 0, static_cast<unsigned>(picture.width),
            static_cast<unsigned>(picture.height), 0, 0);
}

void MainWindow::setFocus(int control) {
  focus_ = control;
  command1_->setFocused(focus_ == 1);
}

MainWindow::Action MainWindow::handle(const _XEvent& event) {
  const Window target = event.xany.window;
  if (target == command1_->window()) {
    if (event.type == ButtonPress && event.xbutton.button == Button1) setFocus(1);
    return command1_->handle(event) ? Action::Click : Action::Nothing;
  }
  if (target == pic01_) {
    if (event.type == Expose && event.xexpose.count == 0) paintPicture();
    if (event.type == ButtonPress && event.xbutton.button == Button1) setFocus(0);
    return Action::Nothing;
  }
  if (target == DefaultRootWindow(display_)) {
    if (event.type == PropertyNotify &&
        (event.xproperty.atom == workAreaAtom_ || event.xproperty.atom == currentDesktopAtom_)) {
      fitToWorkArea();
    }
    return Action::Nothing;
  }
  if (target != window_) return Action::Nothing;

  switch (event.type) {
    case MapNotify:
      viewable_ = true;
      return Action::Nothing;
    case UnmapNotify:  // minimized, or withdrawn at the close
      viewable_ = false;
      return Action::Nothing;
    case PropertyNotify:
      if (event.xproperty.atom == XInternAtom(display_, "WM_STATE", False)) windowManagerStateChanged();
      if (event.xproperty.atom == frameExtentsAtom_) fitToWorkArea();
      return Action::Nothing;
    case ClientMessage:
      if (event.xclient.message_type == wmProtocols_ &&
          static_cast<unsigned long>(event.xclient.data.l[0]) == wmDeleteWindow_) {
        return Action::Close;
      }
      return Action::Nothing;
    case KeyPress:
    case KeyRelease: {
      XKeyEvent key = event.xkey;
      const KeySym sym = XLookupKeysym(&key, 0);
      const bool press = event.type == KeyPress;
      if (press && (sym == XK_Tab || sym == XK_ISO_Left_Tab)) {
        setFocus(1 - focus_);  // two controls: forward and back are the same step
        return Action::Nothing;
      }
      if (focus_ != 1) return Action::Nothing;
      const bool space = sym == XK_space;
      const bool enter = sym == XK_Return || sym == XK_KP_Enter;
      const bool activated =
          press ? command1_->keyPress(space, enter) : command1_->keyRelease(space);
      return activated ? Action::Click : Action::Nothing;
    }
    default:
      return Action::Nothing;
  }
}

}  // namespace x11
