// frmMain, the main window: its state, the refresh that keeps the calendar wallpaper up
// to date, the guide tool, and the three events that start them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mdlMain {
// The screen's device context while the screen size is being read.
inline platform::HDC ScreenDC = nullptr;
// The tick count at which the post-save wait began.
inline platform::DWORD WaitStart = 0;
}  // namespace mdlMain

class frmMain : public platform::FormEvents {
 public:
  explicit frmMain(platform::Host& host) : host_(host) {}

  void Form_Load() override;
  void Timer1_Timer() override;
  void Command1_Click() override;

  // The refresh, stage by stage: each calls the next.
  void PlaceDesktop();
  void GetDesktopSize();
  void DriveRect();
  // The guide tool: layout 5's cell edges over the reference picture.
  void DriveLines();

  platform::Date CurrentDate;
  platform::Date LastDate;
  std::int16_t LayoutType = 0;
  std::optional<std::int32_t> DesktopWidth;  // empty until the first refresh
  float DesktopHeight = 0;
  float CheckWidth = 0;
  float CheckHeight = 0;
  // The screen's monitors as the last refresh read them; Timer1 compares them too.
  std::vector<platform::Monitor> Monitors;
  std::int16_t WeekRow = 0;
  std::int16_t WeekdayColumn = 0;
  // The perpetual card's names and week order, as the last refresh read them.
  platform::CalendarNames CardNames;
  std::unique_ptr<platform::Shell> ShellObject;
  std::unique_ptr<platform::SpecialFolders> FolderSet;
  // A refresh began and has not completed: it is running, or an error ended it (a failed
  // installation too), and Timer1 tries it again once RetryMs have passed since
  // RefreshStart.
  bool RefreshPending = false;
  platform::DWORD RefreshStart = 0;  // tick count at which the last refresh began

  static constexpr platform::DWORD RetryMs = 60000;

 private:
  // The pen of today's box and of the guide's lines.
  static constexpr platform::Color kRed = 255;

  std::string programFile(const std::string& relative) const;
  // Composes the card of `layout` on pic01: the month's picture, the perpetual card's
  // days, year and words, and today's box.
  void composeCard(std::int16_t layout);

  platform::Host& host_;
  // One refresh runs at a time. A refresh asked for while one runs (by a tick in its wait
  // or in a slow step) is kept in refreshDue_ and runs once that one has completed.
  bool refreshRunning_ = false;
  bool refreshDue_ = false;
};
