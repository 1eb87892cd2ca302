// The card's names and week order from a Windows locale: its month and weekday names and
// the first day of its week, as the Region settings give them.
#pragma once

#include "platform/win32/win32.h"

namespace win32 {

// The names of the locale (a name such as L"de-DE", or LOCALE_NAME_USER_DEFAULT for the
// user's own settings, their choices in the Region settings included). A locale the system
// cannot tell about gives the English card, Monday first, as no locale does elsewhere.
platform::CalendarNames calendarNamesOf(const wchar_t* localeName);

// The user's names, read once and kept until the Region settings change.
class UserCalendarNames {
 public:
  const platform::CalendarNames& get();
  // WM_SETTINGCHANGE named "intl": the next get() reads the settings again.
  void settingsChanged() { read_ = false; }

 private:
  platform::CalendarNames names_;
  bool read_ = false;
};

}  // namespace win32
