/*
 * Plans a card's lettering as sheet copies plus texts, then sizes the weekday headings among those
 * texts. letteringOf builds the plan from the layout, month and names without touching a surface.
 * fitHeaders later measures the planned headers on the surface and changes their text, size and
 * baseline in place, so it has to run before they are printed. Both map columns to weekdays
 * through columnWeekday, which keeps a replaced heading over its own day.
 */
#include "app/card_names.h"

#include <algorithm>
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

// The week order, the weekend and the short forms are not compared, so English names with a Sunday
// start still count as English.
bool inEnglish(const platform::CalendarNames& names) {
  return names.months == kEnglishNames.months && names.weekdays == kEnglishNames.weekdays;
}

namespace {

// Measures the row as a whole with the first header's look, so the headers must share one look.
// The list must not be empty, because front() is read; fitHeaders checks that first.
platform::TextRowFit fitOf(platform::Surface& pic, const std::vector<CardText>& headers) {
  std::vector<std::string> texts;
  std::vector<platform::TextBox> boxes;
  for (const CardText& h : headers) {
    texts.push_back(h.text);
    boxes.push_back(h.box);
  }
  return pic.fitTextRow(texts, boxes, headers.front().look);
}

}  // namespace

void fitHeaders(platform::Surface& pic, std::int16_t layout, const platform::CalendarNames& names,
                std::vector<CardText>& headers) {
  const LayoutGrid* grid = detail::gridOf(layout);
  if (headers.empty() || !grid) return;
  platform::TextRowFit fit = fitOf(pic, headers);
  // One missing short form rules out the whole set, so no column ends up with an empty heading.
  const bool hasShortForms = std::all_of(names.shortWeekdays.begin(), names.shortWeekdays.end(),
                                         [](const std::string& s) { return !s.empty(); });
  // The size test of 7 ties the index to columns 1 to 7. English names keep their full form
  // however small they come out.
  if (fit.size < readableHeadingSize(*grid) && hasShortForms && headers.size() == 7 &&
      !inEnglish(names)) {
    for (std::size_t i = 0; i < headers.size(); ++i) {
      // Index 0 is column 1. If that column holds weekday 7, its text comes from shortWeekdays[6].
      const int weekday =
          columnWeekday(static_cast<int>(i) + 1, names.firstWeekday, names.rightToLeft);
      headers[i].text = names.shortWeekdays[static_cast<std::size_t>(weekday - 1)];
    }
    // This result replaces the first one even if it is still below the readable size.
    fit = fitOf(pic, headers);
  }
  // Texts that fit together at no size are each fitted alone, in their own boxes.
  if (fit.size <= 0) return;
  for (CardText& h : headers) {
    h.look.size = fit.size;
    h.look.baseline = fit.baseline;
  }
}

std::string wordsOf(int month, const platform::CalendarNames& names) {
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
  // An empty result means nothing is copied or written. The strip and room are dereferenced
  // further down, so both must exist past this point.
  if (month < 1 || month > 12 || !strip || !room) return out;

  // Names the fonts cannot show fall back to English words, while the week order and weekend still
  // come from the names.
  const bool english = inEnglish(names) || !fontsShowNames;
  const int first = columnWeekday(1, names.firstWeekday);
  // The sheet holds the English headings in the week orders from Monday, Sunday and
  // Saturday, left to right, with the weekend on Saturday and Sunday.
  if (english && !names.rightToLeft && names.weekend == platform::kSaturdayAndSunday) {
    if (first == 1) return out;  // the picture's own headings
    // A Sunday start, left to right with the usual weekend, needs one copy and no written text.
    if (first == 6 || first == 7) {
      const HeaderStamp which =
          first == 7 ? HeaderStamp::EnglishFromSunday : HeaderStamp::EnglishFromSaturday;
      out.copies.push_back(copyOf(*headerStamp(layout, month, which), *strip));
      return out;
    }
  }

  // The header without its words, then the names in their columns; the plate too, for a
  // month name in another language.
  out.copies.push_back(copyOf(*headerStamp(layout, month, HeaderStamp::Blank), *strip));
  // For English the plate is left alone, since the picture already carries the month name.
  if (!english) out.copies.push_back(copyOf(*plateRoomStamp(layout, month), *room));
  const platform::CalendarNames& shown = english ? kEnglishNames : names;
  const MonthColours& colours = kMonthColours[static_cast<std::size_t>(month - 1)];
  for (int column = 1; column <= 7; ++column) {
    const int weekday = columnWeekday(column, names.firstWeekday, names.rightToLeft);
    const PixelRect box = *weekdayNameBox(layout, column);
    // The weekend's headings take the month's accent wherever they stand.
    const std::uint32_t ink =
        (names.weekend & platform::weekdayBit(weekday)) != 0 ? colours.accent : kWeekdayHeadingInk;
    // Size and baseline are not set here; fitHeaders supplies them once the row has been measured.
    out.headers.push_back(
        {shown.weekdays[static_cast<std::size_t>(weekday - 1)],
         {box.x, box.y, box.width, box.height},
         {kCardFamily, kCardWeight, platformColor(ink), platform::TextAlign::Center}});
  }
  if (english) return out;
  const PixelRect title = *monthNameBox(layout);
  out.texts.push_back({names.months[static_cast<std::size_t>(month - 1)],
                       {title.x, title.y, title.width, title.height},
                       {kCardFamily, kCardWeight, platformColor(kTitleInk), platform::TextAlign::Left}});
  return out;
}

}  // namespace mdlMain
