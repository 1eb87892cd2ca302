/*
 * Turns a year and month into a list of copies from the stamp sheet and paints them on the
 * surface. monthStamps builds the list; stampMonth paints it alone, while stampCard adds the
 * lettering's copies and then writes the texts. The month's picture has to be loaded beforehand,
 * as composeCard does, because the stamps go on top of it.
 */
#include "app/month_stamps.h"

#include <optional>

#include "app/card_names.h"
#include "calendar/calendar_grid.h"
#include "calendar/english_names.h"
#include "calendar/stamp_sheet.h"

namespace mdlMain {

WeekOrder weekOrderOf(const platform::CalendarNames& names) {
  return {names.firstWeekday, names.rightToLeft, names.weekend};
}

std::vector<platform::PictureCopy> monthStamps(std::int16_t layout, int year, int month,
                                               const WeekOrder& week) {
  std::vector<platform::PictureCopy> copies;
  const auto put = [&](const PixelRect& from, int x, int y) {
    copies.push_back({from.x, from.y, from.width, from.height, x, y});
  };
  const auto m = static_cast<std::int16_t>(month);
  // The month's length is not worked out here: the loop ends at the first day for which weekRowIn
  // gives no row.
  for (std::int16_t day = 1;
       const std::optional<std::int16_t> row = weekRowIn(year, m, day, week.firstWeekday); ++day) {
    const int weekday = platform::Date{year, month, day}.weekday();
    const std::int16_t column = weekdayColumn(weekday, week.firstWeekday, week.rightToLeft);
    const std::optional<MarkerRect> cell = MarkerTable(layout, *row, column);
    // The look follows the weekday and not the column, so weekend days keep it in any week order.
    const DayLook look =
        (week.weekend & platform::weekdayBit(weekday)) != 0 ? DayLook::Weekend : DayLook::Weekday;
    const std::optional<PixelRect> stamp = dayStamp(layout, month, day, look, column);
    // One missing cell or stamp drops the whole list, so a partly filled month is not returned.
    if (!cell || !stamp) return {};
    put(*stamp, static_cast<int>(cell->left), static_cast<int>(cell->top));
  }
  // 2024 gives 2, 0, 2, 4. A year below 1000 gets leading zeros, and above 9999 the higher digits
  // are lost.
  int digits[4] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10};
  for (int i = 0; i < 4; ++i) {
    const std::optional<PixelRect> slot = yearDigitSlot(layout, i);
    const std::optional<PixelRect> stamp = digitStamp(layout, month, digits[i]);
    if (!slot || !stamp) return {};
    put(*stamp, slot->x, slot->y);
  }
  return copies;
}

void stampMonth(platform::Surface& pic, const std::string& sheetPath, std::int16_t layout, int year,
                int month, const WeekOrder& week) {
  pic.paintPicture(sheetPath, monthStamps(layout, year, month, week));
}

void stampCard(platform::Surface& pic, const std::string& sheetPath, std::int16_t layout,
               int year, int month, const platform::CalendarNames& names) {
  std::vector<platform::PictureCopy> copies = monthStamps(layout, year, month, weekOrderOf(names));
  // English names skip the font check.
  const bool shown = inEnglish(names) || pic.canShowText(wordsOf(month, names));
  CardLettering lettering = letteringOf(layout, month, names, shown);
  copies.insert(copies.end(), lettering.copies.begin(), lettering.copies.end());
  pic.paintPicture(sheetPath, copies);
  // Passing kEnglishNames when the fonts fail keeps fitHeaders from swapping in short forms they
  // cannot show. Texts follow the paint, or the blank header would cover them.
  fitHeaders(pic, layout, shown ? names : kEnglishNames, lettering.headers);
  for (const CardText& t : lettering.headers) pic.printText(t.text, t.box, t.look);
  for (const CardText& t : lettering.texts) pic.printText(t.text, t.box, t.look);
}

}  // namespace mdlMain
