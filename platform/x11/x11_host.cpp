#include "platform/x11/x11_host.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "calendar/calendar_year.h"
#include "platform/x11/window/x11_instance.h"
#include "platform/x11/window/x11_message.h"
#include "platform/x11/window/x11_paint.h"
#include "platform/x11/display/x11_screen_size.h"
#include "platform/x11/files/x11_shell.h"
#include "platform/x11/desktops/x11_desktop_watch.h"
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/desktops/x11_sway_reload.h"
#include "platform/x11/ipc/x11_sway_ipc.h"
#include "platform/x11/window/x11_sway_window.h"
#include "platform/x11/desktops/x11_wallpaper.h"
#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/window/x11_window.h"
#include "platform/x11/display/x11_display.h"
#include "platform/x11/x11_report.h"
#include "platform/x11/locale/x11_locale.h"
#include "platform/x11/picture/x11_text.h"

namespace x11 {
namespace {

using Clock = std::chrono::steady_clock;

// How long the display may take to answer the program's connection at its start.
constexpr std::chrono::seconds kDisplayAnswerLimit{10};

// The atoms that the start asks for before its first picture is saved (the window's
// properties and work area, the single-instance claim, the desktops' signs on the root),
// interned in one round trip: Xlib keeps the server's answers, so that each of their
// XInternAtom calls then needs no reply of its own.
void internStartAtoms(Display* display) {
  std::vector<std::string> names = {
      "_NET_WORKAREA", "_NET_CURRENT_DESKTOP", "_NET_FRAME_EXTENTS", "_NET_WM_NAME", "UTF8_STRING",
      "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_MOTIF_WM_HINTS", "_NET_WM_PID", "_CALENDAR_TEVORIN_TIME",
      "MANAGER", "_NET_CLIENT_LIST", "_NET_REQUEST_FRAME_EXTENTS", "_NET_WM_ICON", "WM_STATE"};
  for (const DesktopSetter* setter : desktopSetters()) {
    names.insert(names.end(), setter->rootProperties.begin(), setter->rootProperties.end());
  }
  std::vector<char*> pointers;
  for (std::string& name : names) pointers.push_back(name.data());
  std::vector<Atom> atoms(names.size());
  XInternAtoms(display, pointers.data(), static_cast<int>(pointers.size()), False, atoms.data());
}

// The program's connection: protocol errors do not end the program, and holding Space
// does not click the button over and over (only real key releases are reported).
DisplayConnection openProgramDisplay() {
  ignoreProtocolErrors();
  DisplayConnection display = openDisplayWithin(kDisplayAnswerLimit);
  if (display) {
    XkbSetDetectableAutoRepeat(display.get(), True, nullptr);
    internStartAtoms(display.get());
  }
  return display;
}

}  // namespace

X11Host::X11Host(bool minimized)
    : connection_(openProgramDisplay()),
      display_(connection_.get()),
      registry_(RegistryStore::defaultPath()),
      minimized_(minimized) {
  // SetWallpaper's two values and the wallpaper's path are written as one file.
  registry_.gatherFlushes();
  // The card speaks the time locale; the rest of the program stays in the C locale.
  useEnvironmentTimeLocale();
  names_ = readCalendarNames();
}

X11Host::~X11Host() {
  // The window, the screen and the text resources go before the connection they use:
  // cairo frees its state for the display when the connection closes, and only if no
  // font of its caches still holds that state.
  message_.reset();
  desktopWatch_.reset();
  window_.reset();
  screen_.reset();
  releaseTextEngine();
  releaseTextResources();
  // Events still on their way (the windows' own destruction) are taken and dropped before
  // the connection closes: one that arrives during the close stays in Xlib's queue unfreed.
  if (display_ != nullptr) XSync(display_, True);
  connection_.reset();
}

int X11Host::run(platform::FormEvents& form) {
  if (display_ == nullptr) {
    reportError(cannotOpenDisplayText());
    return 1;
  }
  form_ = &form;
  std::string error;
  try {
    window_ = std::make_unique<MainWindow>(display_, picture_);
    // Started again while running: the running program comes forward, nothing is refreshed.
    // A minimized start (at logon, say) leaves the running program's window as it is.
    if (const unsigned long running = claimInstance(display_, window_->window())) {
      if (!minimized_) activateWindow(display_, running, window_->window());
      form_ = nullptr;
      return 0;
    }
    screen_ = std::make_unique<ScreenSize>(display_);
    events_ = std::make_unique<EventWait>();
    events_->watch(ConnectionNumber(display_), POLLIN, kConnectionReady);
    events_->watch(zone_.filesFd(), POLLIN, kZoneFilesReady);
    events_->watch(zone_.mountsFd(), POLLPRI, kZoneMountsReady);
    midnight_ = std::make_unique<WallClockAlarm>();
    events_->watch(midnight_->fd(), POLLIN, kMidnightReady);
    // Watched before the first refresh sets sway's background, so that no reload after it
    // goes unseen.
    if (underSway()) {
      if (const Result watched = SwayReloadWatch::open(swayReloads_); !watched) reportError(watched.error());
      if (swayReloads_) events_->watch(swayReloads_->fd(), POLLIN, kSwayReady);
    }
    desktopWatch_ = std::make_unique<DesktopWatch>(display_);
    nextTick_ = Clock::now() + kTimer1QuietInterval;  // Timer1 runs from the window's creation
    deliver(&platform::FormEvents::Form_Load, platform::ErrorMessages::Source::Refresh);
    if (!window_->shown()) window_->show(minimized_);
    if (minimized_ && underSway()) {
      if (const Result hidden = hideInSwayScratchpad(window_->window()); !hidden) {
        reportError("cannot put the window in sway's scratchpad: " + hidden.error());
      }
    }
    quiet_ = false;
    runEvents();
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "Unknown error";
  }
  form_ = nullptr;
  if (error.empty()) return 0;

  // The program's own start failed: its message, then the end with a failure status.
  reportError(error);
  message_.reset();
  showErrorMessage(display_, error, messageOwner());
  return 1;
}

TEVORIN_EVERY_TICK void X11Host::runEvents() {
  while (!closed_) dispatch(kTimer1QuietInterval);
}

TEVORIN_EVERY_TICK void X11Host::deliver(void (platform::FormEvents::*handler)(), platform::ErrorMessages::Source source) {
  std::string error;
  try {
    (form_->*handler)();
    return;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "Unknown error";
  }
  // The unhandled error: its text on standard error every time, in the runtime's message
  // unless it repeats a refresh error already shown.
  reportError(error);
  if (source == platform::ErrorMessages::Source::Refresh) {
    // The retry is the form's to make, at a tick a minute after the refresh began.
    refreshFailing_ = true;
    nextTick_ = std::min(nextTick_, Clock::now() + kTimer1Interval);
  }
  if (messages_.show(source, error)) {
    // A minimized start's window is there, iconic, with its taskbar entry, before the
    // first refresh's message: nobody may be at the screen to answer it.
    if (minimized_ && window_ && !window_->shown()) window_->show(true);
    openMessage(error, source == platform::ErrorMessages::Source::Refresh);
  }
  quiet_ = false;
}

void X11Host::openMessage(const std::string& text, bool refreshError) {
  message_.reset();
  // Shown as standard error shows it: a path or a name in it with its control characters escaped.
  message_ = std::make_unique<MessageWindow>(display_, printable(text), messageOwner());
  messageOfRefresh_ = refreshError;
  quiet_ = false;
}

void X11Host::refreshRecovered() {
  refreshFailing_ = false;  // the next tick is the quiet one
  messages_.refreshRecovered();
  // The error that the message tells of has gone.
  if (message_ && messageOfRefresh_) {
    message_.reset();
    quiet_ = false;
  }
}

unsigned long X11Host::messageOwner() const {
  // A window manager keeps a dialog of an iconic window out of sight with it.
  return window_ && window_->viewable() ? window_->window() : 0;
}

void X11Host::showMessage(const std::string& text) {
  // On standard error too, as the errors are: a session's log keeps what the user was told.
  reportError(text);
  openMessage(text, false);
}

// A package installs the program into a folder of the system's, which canWriteFolder
// already tells apart; a folder the user can write is the user's own build or copy.
bool X11Host::isInstalledFolder(const std::string&) { return false; }

bool X11Host::canWriteFolder(const std::string& folder) {
  // A read-only mount refuses as well as the folder's permissions (EROFS).
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Requests are counted with NextRequest and events with QLength, which read the display's
// fields without taking its lock: the program has one thread, and an idle tick touches no
// more of Xlib than that.
TEVORIN_EVERY_TICK bool X11Host::dispatch(std::chrono::milliseconds wait) {
  // Values flushed since the last wait are not left pending while the program waits.
  (void)registry_.writePending();
  bool handled = false;
  const bool quiet = quiet_;
  const unsigned long nextRequest = NextRequest(display_);
  quiet_ = false;
  if (quiet) {
    // Only events already taken off the connection can be waiting; finding them needs
    // no system call.
    while (QLength(display_) > 0) {
      handleEvent();
      handled = true;
    }
  } else {
    while (XPending(display_) > 0) {
      handleEvent();
      handled = true;
    }
  }
  const Clock::time_point now = Clock::now();
  if (!closed_ && (tickDue_ || now >= nextTick_)) {
    tick(now);
    // An idle tick asks nothing of the server: the connection is then as quiet as it was,
    // and the wait can follow at once, without flushing or reading it. Any other handler
    // may have used it, in waits of its own too; events those took off the connection
    // are handled first.
    quiet_ = quiet && NextRequest(display_) == nextRequest;
    if (!quiet_ || QLength(display_) > 0) handled = true;
  }
  if (!closed_ && desktopWatch_) {
    const unsigned long before = NextRequest(display_);
    if (desktopWatch_->installWhenCome()) handled = true;
    // Looking at the desktop's signs used the connection.
    if (NextRequest(display_) != before) quiet_ = false;
  }
  if (handled) return true;

  auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick_ - now) +
                 std::chrono::milliseconds(1);
  if (closed_ || timeout > wait) timeout = wait;
  // The session bus's events (a desktop program's name given an owner) are waited for
  // beside the X connection's, sway's and the time zone's watches.
  std::vector<pollfd>& busFds = pollFds_;
  int busTimeout = -1;
  busEventsPrepare(busFds, busTimeout);
  long long waitMs = std::max<long long>(0, timeout.count());
  if (busTimeout >= 0) waitMs = std::min<long long>(waitMs, busTimeout);
  const EventWait::Ready ready = events_->wait(busFds, static_cast<int>(waitMs));
  if (ready.bits & (kZoneFilesReady | kZoneMountsReady)) {
    if (zone_.notice((ready.bits & kZoneFilesReady) != 0, (ready.bits & kZoneMountsReady) != 0)) tickDue_ = true;
  }
  if (ready.bits & kMidnightReady) {
    midnight_->take();
    tickDue_ = true;
  }
  busEventsDispatch(busFds);
  const bool swayEvents = (ready.bits & kSwayReady) != 0;
  // Nothing ran since the connection was flushed and read above, and nothing arrived.
  if (ready.count >= 0 && (ready.bits & kConnectionReady) == 0 && !swayEvents) quiet_ = true;
  if (swayEvents) {
    handleSwayEvents();
    return true;
  }
  return tickDue_;
}

TEVORIN_EVERY_TICK void X11Host::tick(Clock::time_point now) {
  tickDue_ = false;
  if (refreshFailing_) {
    // Ticks that fell due while a handler ran are not made up for, as with a system timer.
    nextTick_ += kTimer1Interval;
    if (nextTick_ <= now) nextTick_ = now + kTimer1Interval;
  } else {
    nextTick_ = now + kTimer1QuietInterval;
  }
  deliver(&platform::FormEvents::Timer1_Timer, platform::ErrorMessages::Source::Refresh);
}

TEVORIN_EVERY_TICK void X11Host::setMidnight() {
  const std::time_t until = localDate_.until();
  if (!midnight_ || until == 0) return;  // no midnight placed: the quiet tick reads the date again
  if (const Result set = midnight_->set(until); !set && !midnightFailed_) {
    midnightFailed_ = true;
    reportError(set.error() + "; the new day shows within a minute");
  }
}

void X11Host::handleSwayEvents() {
  bool ended = false;
  bool outputsChanged = false;
  const Result handled = swayReloads_->handle(ended, outputsChanged);
  if (!handled) reportError(handled.error());
  if (outputsChanged) tickDue_ = true;
  if (ended) {
    events_->forget(swayReloads_->fd());
    swayReloads_.reset();
  }
}

void X11Host::handleEvent() {
  XEvent event;
  XNextEvent(display_, &event);
  if (desktopWatch_) desktopWatch_->look(event);
  if (screen_ && screen_->handle(event)) {
    if (window_) window_->monitorsChanged();
    tickDue_ = true;  // the screen's size may be another one
    return;
  }
  if (message_ && message_->handle(event)) {
    if (message_->dismissed()) message_.reset();
    quiet_ = false;
    return;
  }
  if (!window_ || answerSelectionRequest(display_, event)) return;
  switch (window_->handle(event)) {
    case MainWindow::Action::Click:
      if (!closed_) deliver(&platform::FormEvents::Command1_Click, platform::ErrorMessages::Source::Guide);
      break;
    case MainWindow::Action::Close:
      // The window goes at once; a refresh that is still waiting finishes first.
      closed_ = true;
      XUnmapWindow(display_, window_->window());
      releaseInstance(display_, window_->window());
      XFlush(display_);
      break;
    case MainWindow::Action::Nothing:
      break;
  }
  quiet_ = false;  // the handler may have used it, in waits of its own too
}

void X11Host::doEvents(platform::DWORD waitMs) { dispatch(std::chrono::milliseconds(waitMs)); }

TEVORIN_EVERY_TICK platform::Date X11Host::today() {
  // Follows a change of the system's time zone, which localtime_r alone does not reload;
  // only when the zone may have changed, as reading it looks at its file each time.
  const bool zoneChanged = zone_.takeChange();
  if (zoneChanged) tzset();
  const platform::Date date = localDate_.at(std::time(nullptr), zoneChanged);
  setMidnight();
  tellOfUncoveredYear(date.year);
  return date;
}

// On a date outside the build's years the program only shows its window; one line on
// standard error says why, once each time the date moves into such a year.
TEVORIN_EVERY_TICK void X11Host::tellOfUncoveredYear(int year) {
  if (year == lastYear_) return;
  lastYear_ = year;
  if (mdlMain::coversYear(year)) return;
  const std::string years =
      mdlMain::kFirstCalendarYear == mdlMain::kLastCalendarYear
          ? "the calendar of " + std::to_string(mdlMain::kFirstCalendarYear) + " only"
          : "the calendars of " + std::to_string(mdlMain::kFirstCalendarYear) + " to " +
                std::to_string(mdlMain::kLastCalendarYear);
  reportError("this build draws " + years + "; on dates of " + std::to_string(year) +
              " the wallpaper is left as it is");
}

std::string X11Host::appPath() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) throw platform::ProgramError("Cannot find the program's folder: " + ec.message());
  return exe.parent_path().string();
}

std::unique_ptr<platform::Shell> X11Host::createShellObject() {
  return std::make_unique<X11Shell>();
}

TEVORIN_EVERY_TICK platform::HDC X11Host::GetDC(platform::HWND) {
  if (!screen_) screen_ = std::make_unique<ScreenSize>(display_);
  if (screen_->changed()) quiet_ = false;  // reading it again talks to the server
  screenWidth_ = screen_->width();
  screenHeight_ = screen_->height();
  // The screen's context is a token: the program only passes it back.
  return reinterpret_cast<platform::HDC>(this);
}

TEVORIN_EVERY_TICK const std::vector<platform::Monitor>& X11Host::monitors() {
  if (!screen_) screen_ = std::make_unique<ScreenSize>(display_);
  if (screen_->changed()) quiet_ = false;  // reading them again talks to the server
  return screen_->monitors();
}

std::string X11Host::cardFolder() {
  std::string folder;
  if (Result made = makeCardFolder(folder); !made) throw platform::ProgramError(made.error());
  return folder;
}

void X11Host::setMonitorCards(std::vector<platform::MonitorCard> cards) {
  setCardsForNextInstallation(std::move(cards));
}

TEVORIN_EVERY_TICK int X11Host::GetDeviceCaps(platform::HDC hdc, int index) {
  if (hdc != reinterpret_cast<platform::HDC>(this)) return 0;
  if (index == platform::HORZRES) return screenWidth_;
  if (index == platform::VERTRES) return screenHeight_;
  return 0;
}

TEVORIN_EVERY_TICK int X11Host::ReleaseDC(platform::HWND, platform::HDC hdc) {
  return hdc == reinterpret_cast<platform::HDC>(this) ? 1 : 0;
}

TEVORIN_EVERY_TICK platform::DWORD X11Host::GetTickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
  return static_cast<platform::DWORD>(static_cast<std::uint64_t>(ms.count()));
}

platform::LONG X11Host::RegOpenKeyA(platform::HKEY key, const char* subKey, platform::HKEY* result) {
  return registry_.openKey(key, subKey, result);
}

platform::LONG X11Host::RegSetValueExA(platform::HKEY key, const char* valueName, platform::DWORD,
                                       platform::DWORD type, const std::uint8_t* data,
                                       platform::DWORD size) {
  return registry_.setValue(key, valueName, type, data, size);
}

platform::LONG X11Host::RegFlushKey(platform::HKEY key) { return registry_.flush(key); }

platform::LONG X11Host::RegCloseKey(platform::HKEY key) { return registry_.close(key); }

platform::BOOL X11Host::SystemParametersInfoA(platform::UINT action, platform::UINT, void* pvParam,
                                              platform::UINT winIni) {
  bool installed = false;
  Installed outcome;
  if (action == platform::SPI_SETDESKWALLPAPER && pvParam != nullptr) {
    const std::string path = static_cast<const char*>(pvParam);
    // Announcing the change needs nothing more: the root window's new properties notify
    // every client that watches them.
    outcome = installWallpaperFile(display_, path, registry_, (winIni & platform::SPIF_UPDATEINIFILE) != 0);
    installed = outcome.shown;
    if (desktopWatch_) {
      const WallpaperStyle style = wallpaperStyle(registry_.readString(kDesktopKeyPath, "TileWallpaper"),
                                                  registry_.readString(kDesktopKeyPath, "WallpaperStyle"));
      desktopWatch_->installed(path, style, outcome);
    }
    // A path that is not recorded takes the style values that SaveRegString flushed with it.
    if ((winIni & platform::SPIF_UPDATEINIFILE) != 0 && !installed) registry_.dropPending();
  }
  // The style values that SaveRegString flushed and the wallpaper's path, in one write.
  const bool written = registry_.writePending() == platform::ERROR_SUCCESS;
  if (installed && written) return 1;
  installationError_ = outcome.error;
  if (installationError_.empty()) installationError_ = "cannot write the wallpaper into the settings store " + registry_.path();
  return 0;
}

std::string X11Host::installationError() { return installationError_; }

}  // namespace x11
