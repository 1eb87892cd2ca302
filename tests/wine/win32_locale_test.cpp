// The card's names and week order as the Windows layer reads them from a locale.
#include "platform/win32/win32_locale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Win32Locale, NamesAndFirstWeekdayComeFromTheLocale) {
  struct Case {
    const wchar_t* locale;
    const char* march;
    const char* december;
    const char* monday;  // how the name starts
    const char* sunday;
    int firstWeekday;
  };
  const Case cases[] = {
      {L"en-US", "March", "December", "Mon", "Sun", 7},
      {L"en-GB", "March", "December", "Mon", "Sun", 1},
      {L"de-DE", "März", "Dezember", "Mo", "So", 1},
      {L"ru-RU", "март", "декабрь", "пн", "вс", 1},
      {L"ja-JP", "3月", "12月", "月", "日", 7},
      // Arabic's abbreviated names are whole words; the shortest ones are taken.
      {L"ar-EG", "مارس", "ديسمبر", "إثنين", "أحد", 6},
  };
  for (const Case& c : cases) {
    const platform::CalendarNames names = win32::calendarNamesOf(c.locale);
    SCOPED_TRACE(names.months[11]);
    EXPECT_EQ(names.months[2], c.march);
    EXPECT_EQ(names.months[11], c.december);
    EXPECT_EQ(names.weekdays[0].rfind(c.monday, 0), 0u) << names.weekdays[0];
    EXPECT_EQ(names.weekdays[6].rfind(c.sunday, 0), 0u) << names.weekdays[6];
    EXPECT_EQ(names.firstWeekday, c.firstWeekday);
  }
}

// The reading order from the locale, the weekend from its region (English keeps Saturday
// and Sunday), and shortest names for every day.
TEST(Win32Locale, ReadingOrderAndWeekendComeFromTheLocale) {
  using platform::weekdayBit;
  struct Case {
    const wchar_t* locale;
    bool rightToLeft;
    std::uint8_t weekend;
  };
  const std::uint8_t fridaySaturday = weekdayBit(5) | weekdayBit(6);
  const Case cases[] = {
      {L"he-IL", true, fridaySaturday},       {L"ar-EG", true, fridaySaturday},
      {L"ar-SA", true, fridaySaturday},       {L"fa-IR", true, weekdayBit(5)},
      {L"hi-IN", false, weekdayBit(7)},       {L"en-IN", false, platform::kSaturdayAndSunday},
      {L"de-DE", false, platform::kSaturdayAndSunday}, {L"en-US", false, platform::kSaturdayAndSunday},
  };
  for (const Case& c : cases) {
    const platform::CalendarNames names = win32::calendarNamesOf(c.locale);
    SCOPED_TRACE(names.months[11]);
    EXPECT_EQ(names.rightToLeft, c.rightToLeft);
    EXPECT_EQ(names.weekend, c.weekend);
    for (const std::string& day : names.shortWeekdays) EXPECT_FALSE(day.empty());
  }
}

TEST(Win32Locale, ALocaleTheSystemDoesNotKnowGivesTheEnglishCard) {
  const platform::CalendarNames names = win32::calendarNamesOf(L"qq-QQ");
  EXPECT_EQ(names.months[0], "January");
  EXPECT_EQ(names.weekdays[6], "Sun");
  EXPECT_EQ(names.firstWeekday, 1);
}

}  // namespace
