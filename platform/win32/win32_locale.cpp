// The card's names from GetLocaleInfoEx, in UTF-8.
#include "platform/win32/win32_locale.h"

#include <cwchar>

#include "calendar/region_weekends.h"
#include "calendar/script_text.h"

namespace win32 {
namespace {

constexpr platform::CalendarNames kEnglish{
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
    1};

// Windows numbers its day-name constants Monday first, as the card's names are.
constexpr LCTYPE kMonthNames[12] = {
    LOCALE_SMONTHNAME1, LOCALE_SMONTHNAME2,  LOCALE_SMONTHNAME3,  LOCALE_SMONTHNAME4,
    LOCALE_SMONTHNAME5, LOCALE_SMONTHNAME6,  LOCALE_SMONTHNAME7,  LOCALE_SMONTHNAME8,
    LOCALE_SMONTHNAME9, LOCALE_SMONTHNAME10, LOCALE_SMONTHNAME11, LOCALE_SMONTHNAME12};
constexpr LCTYPE kAbbreviatedDays[7] = {
    LOCALE_SABBREVDAYNAME1, LOCALE_SABBREVDAYNAME2, LOCALE_SABBREVDAYNAME3,
    LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5, LOCALE_SABBREVDAYNAME6,
    LOCALE_SABBREVDAYNAME7};
constexpr LCTYPE kShortestDays[7] = {
    LOCALE_SSHORTESTDAYNAME1, LOCALE_SSHORTESTDAYNAME2, LOCALE_SSHORTESTDAYNAME3,
    LOCALE_SSHORTESTDAYNAME4, LOCALE_SSHORTESTDAYNAME5, LOCALE_SSHORTESTDAYNAME6,
    LOCALE_SSHORTESTDAYNAME7};

// A weekday's cell holds three letters of the English header ("Wed") at the header's
// size; a longer abbreviation would be shrunk below its neighbours.
constexpr std::size_t kDayNameLetters = 3;

// The locale's text for the constant, into `text`; false when the system has none.
bool localeText(const wchar_t* localeName, LCTYPE type, std::string& text) {
  wchar_t buffer[128];
  if (GetLocaleInfoEx(localeName, type, buffer, static_cast<int>(std::size(buffer))) <= 0) {
    return false;
  }
  text = utf8FromWide(buffer);
  return !text.empty();
}

// The number of characters of a UTF-8 text: its bytes that do not continue a character.
std::size_t letters(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool readDays(const wchar_t* localeName, const LCTYPE (&types)[7],
              std::array<std::string, 7>& days) {
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (!localeText(localeName, types[i], days[i])) return false;
  }
  return true;
}

}  // namespace

platform::CalendarNames calendarNamesOf(const wchar_t* localeName) {
  platform::CalendarNames names;
  for (std::size_t i = 0; i < names.months.size(); ++i) {
    if (!localeText(localeName, kMonthNames[i], names.months[i])) return kEnglish;
  }
  if (!readDays(localeName, kAbbreviatedDays, names.weekdays)) return kEnglish;
  // The abbreviated names, or the shortest ones where one of them is longer than the
  // header's cell holds ("Mo." and "Mo" in German, "Mon" and "Mo" in English).
  bool fit = true;
  for (const std::string& day : names.weekdays) fit = fit && letters(day) <= kDayNameLetters;
  if (!fit && !readDays(localeName, kShortestDays, names.weekdays)) return kEnglish;
  // The shortest names, for a header that cannot show the others at a readable size.
  if (!readDays(localeName, kShortestDays, names.shortWeekdays)) names.shortWeekdays = {};

  // The locale's reading order (1: right to left), or, where the system does not tell,
  // the side its names read from.
  DWORD layout = 0;
  names.rightToLeft =
      GetLocaleInfoEx(localeName, LOCALE_IREADINGLAYOUT | LOCALE_RETURN_NUMBER,
                      reinterpret_cast<wchar_t*>(&layout), sizeof layout / sizeof(wchar_t)) > 0
          ? layout == 1
          : mdlMain::readsRightToLeft(names.months[0] + " " + names.weekdays[0]);
  // The region's weekend, but in English the weekend of the English pictures.
  std::string language, territory;
  if (!(localeText(localeName, LOCALE_SISO639LANGNAME, language) && language == "en") &&
      localeText(localeName, LOCALE_SISO3166CTRYNAME, territory)) {
    names.weekend = mdlMain::weekendOf(territory);
  }

  // 0 is Monday .. 6 Sunday; the user's own choice in the Region settings for the user's
  // locale.
  DWORD first = 0;
  if (GetLocaleInfoEx(localeName, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER,
                      reinterpret_cast<wchar_t*>(&first), sizeof first / sizeof(wchar_t)) <= 0 ||
      first > 6) {
    return kEnglish;
  }
  names.firstWeekday = static_cast<int>(first) + 1;
  return names;
}

namespace {

// The first day of the week as the Region settings store the user's choice, 0 = Monday ..
// 6 = Sunday, or -1 when they store none. GetLocaleInfoEx tells the same choice, but Wine
// reads it once per process: a change that the Settings app, another process, makes would
// not reach a program that is running.
int storedFirstDay() {
  wchar_t value[4] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"iFirstDayOfWeek",
                   RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS ||
      value[0] < L'0' || value[0] > L'6' || value[1] != L'\0') {
    return -1;
  }
  return value[0] - L'0';
}

}  // namespace

const platform::CalendarNames& UserCalendarNames::get() {
  if (!read_) {
    names_ = calendarNamesOf(LOCALE_NAME_USER_DEFAULT);
    if (const int stored = storedFirstDay(); stored >= 0) names_.firstWeekday = stored + 1;
    read_ = true;
  }
  return names_;
}

}  // namespace win32
