// A scripted host for the core's tests: a settable date, screen size and tick counter; an
// in-memory registry, drawing surface and file store; and a record of every call made
// through the seam, in order.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/error_messages.h"
#include "platform/platform.h"

namespace testhost {

// One call made through the seam, with the tick count at the moment it was made.
struct Call {
  std::string text;
  platform::DWORD tick;
};

class TestHost : public platform::Host {
 public:
  TestHost();
  ~TestHost() override;

  // ---- the script ----
  platform::Date date{2011, 5, 1};
  // The user's locale: English, Monday first, unless a test chooses another.
  platform::CalendarNames names;
  // Whether the system's fonts show a text; all of them unless a test says otherwise.
  std::function<bool(const std::string&)> fontsShow = [](const std::string&) { return true; };
  // The size a row of texts takes together: a size for each text alone, and the row takes
  // the smallest of them; unless a test says otherwise, each text's box height.
  std::function<double(const std::string&, const platform::TextBox&)> textSize =
      [](const std::string&, const platform::TextBox& box) { return static_cast<double>(box.height); };
  int screenWidth = 1440;
  int screenHeight = 900;
  // The screen's monitors; none, as a host that shows one picture over the screen.
  std::vector<platform::Monitor> screenMonitors;
  std::string dataFolder = "C:\\Users\\ann\\AppData\\Local\\Calendar Tevorin";
  platform::DWORD tick = 1000;     // the counter's current value
  platform::DWORD tickStep = 100;  // how far it moves at each GetTickCount
  std::string programFolder = "C:\\Program Files\\Calendar Tevorin";
  char separator = '\\';
  std::string documents = "C:\\Users\\ann\\Documents";
  bool desktopKeyExists = true;
  // Folders in which nothing can be created or replaced.
  std::set<std::string> readOnlyFolders;
  std::set<std::string> installedFolders;
  // How long a doEvents blocks before something comes, at most the time it is given:
  // 0 for a host that always finds an event, Timer1's period for one that only ticks.
  platform::DWORD eventEvery = 0;
  // Called at every doEvents with its count (1, 2, ...): how a test runs a tick or a
  // click from inside the post-save wait.
  std::function<void(int)> onDoEvents;
  // How long each savePicture takes, in ticks: a slow file system.
  platform::DWORD saveTakes = 0;
  // What SystemParametersInfoA returns, and the text installationError gives then.
  platform::BOOL installResult = 1;
  std::string installError = "cannot set the wallpaper on the test desktop";

  // ---- what happened ----
  std::vector<Call> calls;
  // Files as the store holds them: a month picture holds its own path; a saved picture
  // holds what the surface showed: the loaded file, then each shape drawn, one per line.
  std::map<std::string, std::string> files;
  // The registry: key path -> value name -> raw bytes written.
  std::map<std::string, std::map<std::string, std::string>> registry;
  // Each paintPicture: the picture's path and the copies it was given, in order.
  struct Paint {
    std::string path;
    std::vector<platform::PictureCopy> copies;
  };
  std::vector<Paint> paints;
  // Each printText, in order.
  struct Print {
    std::string text;
    platform::TextBox box;
    platform::TextLook look;
  };
  std::vector<Print> prints;
  // The monitors' cards each setMonitorCards gave, in order.
  std::vector<std::vector<platform::MonitorCard>> monitorCards;
  int doEventsCount = 0;
  int doEventsDepth = 0;     // doEvents calls now running, one inside another
  int maxDoEventsDepth = 0;  // the most that ever ran at once
  std::vector<platform::DWORD> doEventsWaits;  // the time each doEvents was given
  int liveShells = 0;
  int liveFolderSets = 0;

  // Adds the pictures of every layout and month, each layout's stamp sheet and the guide
  // picture.
  void addAllPictures();
  // Texts of the recorded calls that start with the prefix, in order.
  std::vector<std::string> callsStartingWith(const std::string& prefix) const;
  // The first recorded call that starts with the prefix; fails the test when there is none.
  const Call& firstCall(const std::string& prefix) const;
  std::string path(const std::vector<std::string>& parts) const;  // programFolder joined
  // Runs a handler as a real host delivers an event: an error that ends it becomes the
  // open message ("message ..." recorded), unless it repeats the refresh error shown.
  void deliver(platform::FormEvents& form, void (platform::FormEvents::*handler)(),
               platform::ErrorMessages::Source source = platform::ErrorMessages::Source::Refresh);
  // The text of the message that is open, "" when none is.
  std::string openMessage;

  // ---- platform::Host ----
  int run(platform::FormEvents& form) override;
  platform::Surface& pic01() override;
  platform::Date today() override;
  const platform::CalendarNames& calendarNames() override;
  void doEvents(platform::DWORD waitMs) override;
  std::string appPath() override;
  char pathSeparator() const override;
  std::unique_ptr<platform::Shell> createShellObject() override;
  bool canWriteFolder(const std::string& folder) override;
  bool isInstalledFolder(const std::string& folder) override;
  void showMessage(const std::string& text) override;
  void refreshRecovered() override;
  platform::HDC GetDC(platform::HWND hwnd) override;
  int GetDeviceCaps(platform::HDC hdc, int index) override;
  int ReleaseDC(platform::HWND hwnd, platform::HDC hdc) override;
  const std::vector<platform::Monitor>& monitors() override { return screenMonitors; }
  std::string cardFolder() override;
  void setMonitorCards(std::vector<platform::MonitorCard> cards) override;
  platform::DWORD GetTickCount() override;
  platform::LONG RegOpenKeyA(platform::HKEY key, const char* subKey,
                             platform::HKEY* result) override;
  platform::LONG RegSetValueExA(platform::HKEY key, const char* valueName, platform::DWORD reserved,
                                platform::DWORD type, const std::uint8_t* data,
                                platform::DWORD size) override;
  platform::LONG RegFlushKey(platform::HKEY key) override;
  platform::LONG RegCloseKey(platform::HKEY key) override;
  platform::BOOL SystemParametersInfoA(platform::UINT action, platform::UINT param, void* pvParam,
                                       platform::UINT winIni) override;
  std::string installationError() override;

  void record(std::string text);

 private:
  class Surface;
  std::unique_ptr<Surface> surface_;
  std::map<platform::HKEY, std::string> openKeys_;
  platform::ErrorMessages messages_;
  platform::HKEY nextKey_ = 0x100;
};

}  // namespace testhost
