#include "platform/x11/locale/x11_locale.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "calendar/calendar_year.h"
#include "calendar/english_names.h"
#include "calendar/region_weekends.h"
#include "calendar/script_text.h"
#include "platform/x11/x11_report.h"

namespace x11 {
namespace {

bool isPlainLocale(const std::string& name) {
  return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// nl_langinfo's strings are in the locale's own character set; the card's are UTF-8. A
// text that cannot be converted is kept as it is.
std::string toUtf8(const char* text, const char* codeset) {
  if (!text) return "";
  if (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0) return text;
  iconv_t converter = iconv_open("UTF-8", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return text;
  std::string in = text;
  std::string out(in.size() * 4 + 4, '\0');
  char* from = in.data();
  std::size_t fromLeft = in.size();
  char* to = out.data();
  std::size_t toLeft = out.size();
  const bool converted = iconv(converter, &from, &fromLeft, &to, &toLeft) != static_cast<std::size_t>(-1) &&
                         iconv(converter, nullptr, nullptr, &to, &toLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!converted) return text;
  out.resize(out.size() - toLeft);
  return out;
}

// The locale the environment names for LC_TIME, by glibc's order: LC_ALL, LC_TIME, LANG.
std::string requestedTimeLocale() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

// Whether the locale's language is English ("en_IN.UTF-8", "en"): its card keeps the
// weekend of the English pictures.
bool englishLanguage(const std::string& name) {
  return name.rfind("en", 0) == 0 &&
         (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

// The locale's territory ("IL"), from its address data.
std::string territoryOf(const std::string& name) {
  std::string territory;
  if (locale_t address = newlocale(LC_ADDRESS_MASK, name.c_str(), nullptr)) {
    if (const char* code = nl_langinfo_l(_NL_ADDRESS_COUNTRY_AB2, address)) territory = code;
    freelocale(address);
  }
  return territory;
}

}  // namespace

bool useEnvironmentTimeLocale() {
  if (setlocale(LC_TIME, "") != nullptr) return true;
  const std::string requested = requestedTimeLocale();
  // Only the perpetual card speaks the locale: a year's card is English whatever it is.
  if constexpr (mdlMain::kPerpetualCalendar) {
    reportError("the time locale " + requested +
                " is not installed; the card is in English, weeks from Monday");
  }
  return false;
}

std::string timeLocaleName() {
  const char* name = setlocale(LC_TIME, nullptr);
  return name ? name : "C";
}

int firstWeekdayOf(unsigned week1stDay, int firstWeekday) {
  using namespace std::chrono;
  const year_month_day day{year{static_cast<int>(week1stDay / 10000)},
                           month{week1stDay / 100 % 100}, std::chrono::day{week1stDay % 100}};
  if (!day.ok() || firstWeekday < 1 || firstWeekday > 7) return 1;
  const int dayOne = static_cast<int>(weekday{sys_days{day}}.iso_encoding());
  return (dayOne - 1 + firstWeekday - 1) % 7 + 1;
}

platform::CalendarNames readCalendarNames() {
  const std::string name = timeLocaleName();
  if (isPlainLocale(name)) return mdlMain::kEnglishNames;

  // The character set comes with the character classes, which the program leaves at C:
  // read it from a locale object of the time locale's name.
  std::string codeset = "UTF-8";
  if (locale_t ctype = newlocale(LC_CTYPE_MASK, name.c_str(), nullptr)) {
    codeset = nl_langinfo_l(CODESET, ctype);
    freelocale(ctype);
  }

  platform::CalendarNames names;
  for (int i = 0; i < 12; ++i) {
    names.months[static_cast<std::size_t>(i)] = toUtf8(nl_langinfo(static_cast<nl_item>(ALTMON_1 + i)), codeset.c_str());
  }
  // ABDAY_1 is Sunday; the card's weekdays start on Monday.
  for (std::size_t i = 0; i < 7; ++i) {
    names.weekdays[i] =
        toUtf8(nl_langinfo(static_cast<nl_item>(ABDAY_1 + (i + 1) % 7)), codeset.c_str());
    // glibc has no narrower form for every locale: the first character, as calendars in
    // those languages head their columns.
    names.shortWeekdays[i] = mdlMain::firstCharacter(names.weekdays[i]);
  }
  // _NL_TIME_WEEK_1STDAY is a number, handed out in the place of the string pointer.
  const auto week1stDay = static_cast<std::uint32_t>(
      reinterpret_cast<std::uintptr_t>(nl_langinfo(_NL_TIME_WEEK_1STDAY)));
  const char* first = nl_langinfo(_NL_TIME_FIRST_WEEKDAY);
  names.firstWeekday = firstWeekdayOf(week1stDay, first ? static_cast<unsigned char>(first[0]) : 1);
  // glibc's locales do not say which way their script runs: their own names do.
  names.rightToLeft = mdlMain::readsRightToLeft(names.months[0] + " " + names.weekdays[0]);
  if (!englishLanguage(name)) names.weekend = mdlMain::weekendOf(territoryOf(name));
  return names;
}

}  // namespace x11
