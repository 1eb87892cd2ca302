// The host on Linux X11 desktops: the program's life on an X display, its main window,
// Timer1, event dispatch and the services of platform::Host.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "platform/main_form.h"
#include "platform/error_messages.h"
#include "platform/platform.h"
#include "platform/x11/display/x11_display.h"
#include "platform/x11/store/x11_registry.h"
#include "platform/x11/picture/x11_surface.h"
#include "platform/x11/x11_event_wait.h"
#include "platform/x11/x11_time_zone.h"

namespace x11 {

class DesktopWatch;
class MainWindow;
class MessageWindow;
class ScreenSize;
class SwayReloadWatch;

// Timer1 ticks when something says that the date or the screen may have changed: the
// next local midnight or a clock set anew, the time zone's watches, RandR's screen and
// monitor events, sway's output events. Besides, while a refresh is failing it ticks at
// its interval, so that the retry comes as the form expects it, and otherwise once in a
// long while, for whatever no event tells of.
inline constexpr std::chrono::milliseconds kTimer1Interval{kMainForm.timer1IntervalMs};
inline constexpr std::chrono::milliseconds kTimer1QuietInterval{kMainForm.timer1QuietIntervalMs};

class X11Host : public platform::Host {
 public:
  // With `minimized`, the main window starts minimized rather than shown.
  explicit X11Host(bool minimized = false);
  ~X11Host() override;

  int run(platform::FormEvents& form) override;
  platform::Surface& pic01() override { return picture_; }
  platform::Date today() override;
  const platform::CalendarNames& calendarNames() override { return names_; }
  void doEvents(platform::DWORD waitMs) override;
  std::string appPath() override;
  char pathSeparator() const override { return '/'; }
  std::unique_ptr<platform::Shell> createShellObject() override;
  bool canWriteFolder(const std::string& folder) override;
  bool isInstalledFolder(const std::string& folder) override;
  void showMessage(const std::string& text) override;
  void refreshRecovered() override;

  const std::vector<platform::Monitor>& monitors() override;
  std::string cardFolder() override;
  void setMonitorCards(std::vector<platform::MonitorCard> cards) override;

  platform::HDC GetDC(platform::HWND hwnd) override;
  int GetDeviceCaps(platform::HDC hdc, int index) override;
  int ReleaseDC(platform::HWND hwnd, platform::HDC hdc) override;
  platform::DWORD GetTickCount() override;

  platform::LONG RegOpenKeyA(platform::HKEY key, const char* subKey, platform::HKEY* result) override;
  platform::LONG RegSetValueExA(platform::HKEY key, const char* valueName, platform::DWORD reserved,
                                platform::DWORD type, const std::uint8_t* data,
                                platform::DWORD size) override;
  platform::LONG RegFlushKey(platform::HKEY key) override;
  platform::LONG RegCloseKey(platform::HKEY key) override;

  platform::BOOL SystemParametersInfoA(platform::UINT action, platform::UINT param, void* pvParam,
                                       platform::UINT winIni) override;
  std::string installationError() override;

 private:
  // Handles pending X events and a due tick; when there are none, waits up to `wait`
  // for the X connection. True when something was handled.
  bool dispatch(std::chrono::milliseconds wait);
  // Dispatches until the window is closed.
  void runEvents();
  void handleEvent();
  void handleSwayEvents();
  // Delivers Timer1's tick and sets what brings the next one.
  void tick(std::chrono::steady_clock::time_point now);
  // Sets the midnight alarm for the end of the day the date was read in last, so that it
  // follows every reading of the date.
  void setMidnight();
  void tellOfUncoveredYear(int year);
  // Runs one of the form's handlers; an error that ends it is reported, and the program
  // goes on.
  void deliver(void (platform::FormEvents::*handler)(), platform::ErrorMessages::Source source);
  // The owner of a message: the main window while it is on the screen, else none.
  unsigned long messageOwner() const;
  // Shows the message in place of the one that is open, if any.
  void openMessage(const std::string& text, bool refreshError);

  // Declared first, so that it is closed after everything that draws on it.
  DisplayConnection connection_;
  _XDisplay* display_;  // connection_'s display, or null when it could not be opened
  X11Surface picture_;
  RegistryStore registry_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<ScreenSize> screen_;
  // The session's desktop program, which gets the last picture when it comes late or
  // comes back.
  std::unique_ptr<DesktopWatch> desktopWatch_;
  // Under sway: its events, for its reloads; null elsewhere or once sway has closed it.
  std::unique_ptr<SwayReloadWatch> swayReloads_;
  platform::FormEvents* form_ = nullptr;
  platform::ErrorMessages messages_;
  // The message that is open, and whether it tells of a refresh's error, which closes
  // once a refresh completes.
  std::unique_ptr<MessageWindow> message_;
  bool messageOfRefresh_ = false;
  // The next tick by the clock, and whether an event asked for one at once.
  std::chrono::steady_clock::time_point nextTick_;
  bool tickDue_ = false;
  // A refresh ended in an error and none has completed since: Timer1 ticks at its interval.
  bool refreshFailing_ = false;
  TimeZoneWatch zone_;
  // Goes off at the next local midnight, and when the clock is set.
  std::unique_ptr<WallClockAlarm> midnight_;
  bool midnightFailed_ = false;  // its failure has been reported
  // What the waits are for; the bits under which the set reports its descriptors.
  std::unique_ptr<EventWait> events_;
  static constexpr unsigned kConnectionReady = 1, kSwayReady = 2, kZoneFilesReady = 4, kZoneMountsReady = 8,
                            kMidnightReady = 16;
  std::vector<pollfd> pollFds_;  // the session bus's descriptors, kept so that a tick allocates nothing
  LocalDate localDate_;
  bool minimized_;
  bool closed_ = false;
  // The last dispatch found the connection quiet: its requests were flushed and read, and
  // nothing came during the wait that followed. Until something else uses it, the next
  // dispatch need not flush or read it again before waiting once more.
  bool quiet_ = false;
  // The year of the date last read, for the line on a year the build does not cover.
  int lastYear_ = 0;
  // The screen size read by GetDC, handed out by GetDeviceCaps until ReleaseDC.
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  // What failed in the last SystemParametersInfoA that returned FALSE.
  std::string installationError_;
  // The time locale's names and week order, read once at start.
  platform::CalendarNames names_;
};

}  // namespace x11
