// The refresh that keeps the calendar wallpaper up to date, stage by stage: today's date,
// the screen's size and the layout that suits it, then the month's picture with today's box,
// saved as currwall.bmp in the documents folder and, after a short wait, installed as the
// stretched wallpaper. Monitors of other layouts get cards of their own beside it.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/month_stamps.h"
#include "calendar/calendar_grid.h"
#include "calendar/calendar_year.h"
#include "calendar/stamp_sheet.h"
#include "wallpaper/wallpaper.h"

namespace {

struct ScreenClass {
  std::int32_t width;
  float height;
  std::int16_t layout;
};

// Screen sizes with the layout whose pictures suit them, searched from the top; a size
// that is not listed gets layout 5. 1280 x 960 and 1600 x 1024 go to layout 4 on purpose.
// clang-format off
constexpr std::array<ScreenClass, 16> kScreenClasses = {{
    { 800,  600, 2},
    { 960,  600, 2},
    {1024,  768, 2},
    {1088,  612, 5},
    {1152,  864, 2},
    {1280,  720, 5},
    {1280,  768, 5},
    {1280,  800, 5},
    {1280,  960, 4},
    {1280, 1024, 4},
    {1360,  768, 5},
    {1440,  900, 5},
    {1600,  900, 5},
    {1600, 1024, 4},
    {1680, 1050, 5},
    {1920, 1080, 5},
}};
// clang-format on
constexpr std::int16_t kOtherScreens = 5;

// The wait between saving the picture and installing it.
constexpr platform::DWORD kWaitMs = 3000;

// Marks the refresh as running for as long as it runs, however it ends.
class RunningRefresh {
 public:
  explicit RunningRefresh(bool& running) : running_(running) { running_ = true; }
  ~RunningRefresh() { running_ = false; }
  RunningRefresh(const RunningRefresh&) = delete;
  RunningRefresh& operator=(const RunningRefresh&) = delete;

 private:
  bool& running_;
};

}  // namespace

void frmMain::PlaceDesktop() {
  // One refresh at a time: a day or size change noticed by a tick in the running
  // refresh's wait is kept, and runs after it, in this same frame, so that refreshes never
  // nest however slow a step is.
  if (refreshRunning_) {
    refreshDue_ = true;
    return;
  }
  const RunningRefresh running(refreshRunning_);
  do {
    refreshDue_ = false;
    // Nothing here catches an error: one that ends the refresh leaves RefreshPending set,
    // and a change kept meanwhile is found again by the next tick.
    const bool retry = RefreshPending;
    RefreshPending = true;
    RefreshStart = host_.GetTickCount();

    CurrentDate = host_.today();
    LastDate = CurrentDate;
    if constexpr (mdlMain::kPerpetualCalendar) CardNames = host_.calendarNames();
    GetDesktopSize();

    RefreshPending = false;
    if (retry) host_.refreshRecovered();
  } while (refreshDue_);
}

namespace {

// The layout whose pictures suit a screen or monitor of that size.
std::int16_t layoutFor(std::int32_t width, float height) {
  for (const ScreenClass& c : kScreenClasses) {
    if (c.width == width && c.height == height) return c.layout;
  }
  return kOtherScreens;
}

// The monitor whose size the screen metrics give: the primary one, else the first.
std::size_t primaryIndex(const std::vector<platform::Monitor>& monitors) {
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (monitors[i].primary) return i;
  }
  return 0;
}

}  // namespace

void frmMain::GetDesktopSize() {
  mdlMain::ScreenDC = host_.GetDC(nullptr);
  DesktopWidth = host_.GetDeviceCaps(mdlMain::ScreenDC, platform::HORZRES);
  DesktopHeight = static_cast<float>(host_.GetDeviceCaps(mdlMain::ScreenDC, platform::VERTRES));
  host_.ReleaseDC(nullptr, mdlMain::ScreenDC);
  Monitors = host_.monitors();

  LayoutType = layoutFor(*DesktopWidth, DesktopHeight);

  // The calendar data and the pictures describe the build's years (one year, or every
  // year of the perpetual calendar): on other dates only the size and the layout are
  // recorded.
  if (mdlMain::coversYear(CurrentDate.year)) DriveRect();
}

void frmMain::composeCard(std::int16_t layout) {
  platform::Surface& pic = host_.pic01();
  const char sep = host_.pathSeparator();
  const std::string layoutFolder = std::to_string(layout) + sep;
  pic.loadPicture(programFile(layoutFolder + std::to_string(CurrentDate.month) + ".jpg"));

  const auto month = static_cast<std::int16_t>(CurrentDate.month);
  const auto day = static_cast<std::int16_t>(CurrentDate.day);
  if constexpr (mdlMain::kPerpetualCalendar) {
    // The perpetual pictures show the card without its days and year: they come from the
    // layout's sheet, laid out for the current year.
    // The columns follow the user's week order, from the side the user's script reads.
    mdlMain::stampCard(pic, programFile(layoutFolder + mdlMain::kSheetFile), layout,
                       CurrentDate.year, CurrentDate.month, CardNames);
    WeekRow = mdlMain::weekRowIn(CurrentDate.year, month, day, CardNames.firstWeekday).value_or(0);
    WeekdayColumn = mdlMain::weekdayColumn(CurrentDate.weekday(), CardNames.firstWeekday,
                                           CardNames.rightToLeft);
  } else {
    WeekRow = mdlMain::GetWeekRow(month, day).value_or(0);
    WeekdayColumn = static_cast<std::int16_t>(CurrentDate.weekday());
  }
  if (const auto box = mdlMain::MarkerTable(layout, WeekRow, WeekdayColumn)) {
    pic.drawBox(box->left, box->top, box->right, box->bottom);
  }
}

void frmMain::DriveRect() {
  platform::Surface& pic = host_.pic01();
  pic.setPenColor(kRed);
  const char sep = host_.pathSeparator();

  // The other monitors' layouts first, one card each in the program's data folder, so
  // that pic01 ends with the primary monitor's card, which the window shows and the guide
  // tool draws over. Monitors of one layout share its card: its picture is decoded once.
  const std::size_t primary = primaryIndex(Monitors);
  std::vector<std::int16_t> layouts;
  for (const platform::Monitor& m : Monitors) layouts.push_back(layoutFor(m.width, static_cast<float>(m.height)));
  std::vector<std::pair<std::int16_t, std::string>> otherCards;
  const auto cardOf = [&](std::int16_t layout) -> const std::string* {
    for (const auto& [l, path] : otherCards) {
      if (l == layout) return &path;
    }
    return nullptr;
  };
  for (std::size_t i = 0; i < Monitors.size(); ++i) {
    const std::int16_t layout = layouts[i];
    if (i == primary || layout == LayoutType || cardOf(layout) != nullptr) continue;
    composeCard(layout);
    const std::string card = host_.cardFolder() + sep + "card-" + std::to_string(layout) + ".bmp";
    pic.savePicture(card);
    otherCards.emplace_back(layout, card);
  }

  composeCard(LayoutType);

  ShellObject = host_.createShellObject();
  FolderSet = ShellObject->specialFolders();

  // The path is kept here: the guide tool, run from the wait below, releases the shell
  // object and its folders before this refresh installs its file.
  const std::string wallpaper = FolderSet->item("MyDocuments") + sep + "currwall.bmp";
  pic.savePicture(wallpaper);

  // Unsigned difference, so the wait also ends when the tick counter wraps around. The
  // host blocks until an event, a tick or the end of the wait, so waiting costs nothing.
  mdlMain::WaitStart = host_.GetTickCount();
  for (platform::DWORD waited; (waited = host_.GetTickCount() - mdlMain::WaitStart) < kWaitMs;) {
    host_.doEvents(kWaitMs - waited);
  }

  // With one monitor the wallpaper is the one picture, as it always was.
  if (Monitors.size() > 1) {
    std::vector<platform::MonitorCard> cards;
    for (std::size_t i = 0; i < Monitors.size(); ++i) {
      const std::string* other = i == primary ? nullptr : cardOf(layouts[i]);
      cards.push_back({Monitors[i], other != nullptr ? *other : wallpaper});
    }
    host_.setMonitorCards(std::move(cards));
  }
  mdlMain::SetWallpaper(host_, wallpaper, "Stretch");

  ShellObject.reset();
  FolderSet.reset();
}
