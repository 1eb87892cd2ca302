// The two stages that draw on pic01: the refresh's composition (the month picture with
// today's box becomes the wallpaper) and the guide tool (layout 5's grid over its picture).
#include <string>

#include "app/main_window.h"
#include "calendar/calendar_grid.h"
#include "wallpaper/wallpaper.h"

namespace {
constexpr platform::Color kRed = 255;
constexpr platform::DWORD kWaitMs = 3000;
}  // namespace

void frmMain::DriveRect() {
  platform::Surface& pic = host_.pic01();
  pic.setPenColor(kRed);
  const char sep = host_.pathSeparator();
  pic.loadPicture(
      programFile(std::to_string(LayoutType) + sep + std::to_string(CurrentDate.month) + ".jpg"));

  WeekRow = mdlMain::GetWeekRow(static_cast<std::int16_t>(CurrentDate.month),
                                static_cast<std::int16_t>(CurrentDate.day))
                .value_or(0);
  WeekdayColumn = static_cast<std::int16_t>(CurrentDate.weekday());
  if (const auto box = mdlMain::MarkerTable(LayoutType, WeekRow, WeekdayColumn)) {
    pic.drawBox(box->left, box->top, box->right, box->bottom);
  }

  ShellObject = host_.createShellObject();
  FolderSet = ShellObject->specialFolders();

  // The path is kept here: a nested refresh or the guide tool, run from the wait below,
  // releases the shell object and its folders before this refresh installs its file.
  const std::string wallpaper = FolderSet->item("MyDocuments") + sep + "currwall.bmp";
  pic.savePicture(wallpaper);

  // Unsigned difference, so the wait also ends when the tick counter wraps around. The
  // host blocks until an event, a tick or the end of the wait, so waiting costs nothing.
  mdlMain::WaitStart = host_.GetTickCount();
  for (platform::DWORD waited; (waited = host_.GetTickCount() - mdlMain::WaitStart) < kWaitMs;) {
    host_.doEvents(kWaitMs - waited);
  }

  mdlMain::SetWallpaper(host_, wallpaper, "Stretch");

  ShellObject.reset();
  FolderSet.reset();
}

void frmMain::DriveLines() {
  platform::Surface& pic = host_.pic01();
  pic.setPenColor(kRed);
  LayoutType = 5;
  pic.loadPicture(programFile("grid1440.jpg"));

  for (const float y : mdlMain::kLayout5RowEdges) pic.drawLine(0, y, 1440, y);
  for (const float x : mdlMain::kLayout5ColumnEdges) pic.drawLine(x, 0, x, 900);

  pic.savePicture(programFile("grid1440.bmp"));

  ShellObject.reset();
  FolderSet.reset();
}
