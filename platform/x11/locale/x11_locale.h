// The card's names and week order from the process's time locale (LC_ALL, LC_TIME, LANG).
#pragma once

#include <string>

#include "platform/platform.h"

namespace x11 {

// Chooses the time locale from the environment: setlocale(LC_TIME, ""). A locale that cannot
// be set (not installed, or no locale at all) leaves the C locale, says so in one line on
// standard error in the perpetual build, and gives false.
bool useEnvironmentTimeLocale();

// The time locale's name as setlocale reports it, e.g. "de_DE.UTF-8" or "C".
std::string timeLocaleName();

// The month names (stand-alone forms), the abbreviated weekday names and the first weekday
// of the current time locale, in UTF-8, the side its script reads from and its territory's
// weekend (Saturday and Sunday in English); the C and POSIX locales give English, Monday
// first.
platform::CalendarNames readCalendarNames();

// The first weekday (Monday = 1 .. Sunday = 7) from glibc's week data: `week1stDay` is the
// date (yyyymmdd) of a day that the locale counts as its weekday 1, and `firstWeekday` (1..7)
// the locale's weekday that begins its weeks, counted from that day.
int firstWeekdayOf(unsigned week1stDay, int firstWeekday);

}  // namespace x11
