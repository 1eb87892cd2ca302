#include "platform/x11/locale/x11_locale.h"

#include <iconv.h>
#include <langinfo.h>
#include <strings.h>
#include <locale.h>

#include <chrono>
#include <cstdint>

#include "calendar/english_names.h"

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

}  // namespace

void useEnvironmentTimeLocale() { setlocale(LC_TIME, ""); }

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
  for (int i = 0; i < 7; ++i) {
    names.weekdays[static_cast<std::size_t>(i)] =
        toUtf8(nl_langinfo(static_cast<nl_item>(ABDAY_1 + (i + 1) % 7)), codeset.c_str());
  }
  // _NL_TIME_WEEK_1STDAY is a number, handed out in the place of the string pointer.
  const auto week1stDay = static_cast<std::uint32_t>(
      reinterpret_cast<std::uintptr_t>(nl_langinfo(_NL_TIME_WEEK_1STDAY)));
  const char* first = nl_langinfo(_NL_TIME_FIRST_WEEKDAY);
  names.firstWeekday = firstWeekdayOf(week1stDay, first ? static_cast<unsigned char>(first[0]) : 1);
  return names;
}

}  // namespace x11
