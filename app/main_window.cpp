#include "app/main_window.h"

#include <array>

#include "calendar/calendar_year.h"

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

}  // namespace

void frmMain::Form_Load() { PlaceDesktop(); }

void frmMain::Timer1_Timer() {
  CurrentDate = host_.today();
  if (LastDate != CurrentDate) PlaceDesktop();

  mdlMain::ScreenDC = host_.GetDC(nullptr);
  CheckWidth = static_cast<float>(host_.GetDeviceCaps(mdlMain::ScreenDC, platform::HORZRES));
  CheckHeight = static_cast<float>(host_.GetDeviceCaps(mdlMain::ScreenDC, platform::VERTRES));
  host_.ReleaseDC(nullptr, mdlMain::ScreenDC);

  // A width not yet recorded compares as 0.
  if (static_cast<double>(DesktopWidth.value_or(0)) != static_cast<double>(CheckWidth) ||
      CheckHeight != DesktopHeight) {
    PlaceDesktop();
  }
}

void frmMain::Command1_Click() { DriveLines(); }

void frmMain::PlaceDesktop() {
  CurrentDate = host_.today();
  LastDate = CurrentDate;
  GetDesktopSize();
}

void frmMain::GetDesktopSize() {
  mdlMain::ScreenDC = host_.GetDC(nullptr);
  DesktopWidth = host_.GetDeviceCaps(mdlMain::ScreenDC, platform::HORZRES);
  DesktopHeight = static_cast<float>(host_.GetDeviceCaps(mdlMain::ScreenDC, platform::VERTRES));
  host_.ReleaseDC(nullptr, mdlMain::ScreenDC);

  LayoutType = kOtherScreens;
  for (const ScreenClass& c : kScreenClasses) {
    if (c.width == *DesktopWidth && c.height == DesktopHeight) {
      LayoutType = c.layout;
      break;
    }
  }

  // The calendar data and the pictures describe one year: on other dates only the size
  // and the layout are recorded.
  if (CurrentDate.year == mdlMain::kCalendarYear) DriveRect();
}

std::string frmMain::programFile(const std::string& relative) const {
  return host_.appPath() + host_.pathSeparator() + relative;
}
