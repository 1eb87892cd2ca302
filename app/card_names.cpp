/*
 * Works out the words on a month's card as data and draws nothing itself. The caller joins wordsOf
 * into one string to test the fonts with, and passes the answer to letteringOf as fontsShowNames.
 * letteringOf returns sheet copies and texts; the texts must be drawn after the copies, because
 * the blank header and plate would otherwise cover them.
 */
#include "app/card_names.h"

#include <optional>

#include "calendar/calendar_grid.h"
#include "calendar/card_look.h"
#include "calendar/english_names.h"
#include "calendar/stamp_sheet.h"

namespace mdlMain {
namespace {

platform::PictureCopy copyOf(const PixelRect& from, const PixelRect& to) {
  return {from.x, from.y, from.width, from.height, to.x, to.y};
}

}  // namespace

bool inEnglish(const platform::CalendarNames& names) {
  return names.months == kEnglishNames.months && names.weekdays == kEnglishNames.weekdays;
}

std::string wordsOf(int month, const platform::CalendarNames& names) {
  // An out-of-range month gives an empty string, which also keeps the index below within 0..11.
  if (month < 1 || month > 12) return "";
  std::string words = names.months[static_cast<std::size_t>(month - 1)];
  for (const std::string& w : names.weekdays) words += " " + w;
  return words;
}

CardLettering letteringOf(std::int16_t layout, int month, const platform::CalendarNames& names,
                          bool fontsShowNames) {
  CardLettering out;
  const std::optional<PixelRect> strip = headerStrip(layout);
  const std::optional<PixelRect> room = plateRoom(layout);
  // The month indexes two tables further down, and strip and room are dereferenced without another
  // test, so this check has to come first.
  if (month < 1 || month > 12 || !strip || !room) return out;

  const int first = gridFirstWeekday(names.firstWeekday);
  if (inEnglish(names) || !fontsShowNames) {
    if (first == 1) return out;  // the picture's own headings
    // Any first day other than 1 or 7 takes the Saturday heading.
    const HeaderStamp which = first == 7 ? HeaderStamp::EnglishFromSunday : HeaderStamp::EnglishFromSaturday;
    out.copies.push_back(copyOf(*headerStamp(layout, month, which), *strip));
    return out;
  }

  // The header and the plate without their English words, then the locale's.
  out.copies.push_back(copyOf(*headerStamp(layout, month, HeaderStamp::Blank), *strip));
  out.copies.push_back(copyOf(*plateRoomStamp(layout, month), *room));
  const MonthColours& colours = kMonthColours[static_cast<std::size_t>(month - 1)];
  for (int column = 1; column <= 7; ++column) {
    const int weekday = columnWeekday(column, first);
    // The column picks the place, while the weekday picks the name and the ink.
    const PixelRect box = *weekdayNameBox(layout, column);
    // Saturday and Sunday keep the weekend's colour wherever they stand.
    const std::uint32_t ink = weekday >= 6 ? colours.accent : kWeekdayHeadingInk;
    // Weekdays count from 1 and the array from 0, so weekday 7 reads names.weekdays[6].
    out.texts.push_back({names.weekdays[static_cast<std::size_t>(weekday - 1)],
                         {box.x, box.y, box.width, box.height},
                         {kCardFamily, kCardWeight, platformColor(ink), platform::TextAlign::Center}});
  }
  // With the month name added, this path returns two copies and eight texts.
  const PixelRect title = *monthNameBox(layout);
  out.texts.push_back({names.months[static_cast<std::size_t>(month - 1)],
                       {title.x, title.y, title.width, title.height},
                       {kCardFamily, kCardWeight, platformColor(kTitleInk), platform::TextAlign::Left}});
  return out;
}

}  // namespace mdlMain
