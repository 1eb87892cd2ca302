// frmMain's three events: the load and Timer1's ticks start the refresh when the day or
// the screen size has changed; Command1 runs the guide tool.
#include "app/main_window.h"

#include "calendar/calendar_year.h"

void frmMain::Form_Load() { PlaceDesktop(); }

TEVORIN_EVERY_TICK void frmMain::Timer1_Timer() {
  CurrentDate = host_.today();
  if (LastDate != CurrentDate) PlaceDesktop();
  // A change of the user's language or week order redraws the card, as a new day does.
  if constexpr (mdlMain::kPerpetualCalendar) {
    if (host_.calendarNames() != CardNames) PlaceDesktop();
  }

  mdlMain::ScreenDC = host_.GetDC(nullptr);
  CheckWidth = static_cast<float>(host_.GetDeviceCaps(mdlMain::ScreenDC, platform::HORZRES));
  CheckHeight = static_cast<float>(host_.GetDeviceCaps(mdlMain::ScreenDC, platform::VERTRES));
  host_.ReleaseDC(nullptr, mdlMain::ScreenDC);

  // A width not yet recorded compares as 0.
  if (static_cast<double>(DesktopWidth.value_or(0)) != static_cast<double>(CheckWidth) ||
      CheckHeight != DesktopHeight) {
    PlaceDesktop();
  }
  // A monitor added, removed, moved or resized gets its card, though the primary one's
  // size stays.
  if (host_.monitors() != Monitors) PlaceDesktop();

  // A refresh that failed is tried again while it keeps failing, as well as at the next
  // change of day or size. The refresh that is running, slow as it may be, has not failed:
  // a tick in its wait leaves it alone.
  if (RefreshPending && !refreshRunning_ && host_.GetTickCount() - RefreshStart >= RetryMs) {
    PlaceDesktop();
  }
}

void frmMain::Command1_Click() { DriveLines(); }

std::string frmMain::programFile(const std::string& relative) const {
  return host_.appPath() + host_.pathSeparator() + relative;
}
