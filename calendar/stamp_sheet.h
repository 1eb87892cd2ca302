// Where the card's title and the stamp sheet put things, shared by the generator that draws
// them and the refresh that copies from them, so that the two cannot disagree.
//
// The title (month name and year) sits on an opaque plate below the grid, clear of any top
// panel; the year's four digits each have a fixed slot on it. A perpetual build's pictures
// leave the day cells empty and the slots blank; per layout, one sheet holds every day cell
// in every look it can take and the year's digits, each at a fixed place, and the refresh
// copies the month's cells and the year's digits from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "calendar/calendar_grid.h"

namespace mdlMain {

// Whole pixels: columns x .. x + width - 1, rows y .. y + height - 1.
struct PixelRect {
  int x, y, width, height;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The sheet's file name in each layout's folder.
inline constexpr const char* kSheetFile = "sheet.jpg";

struct TitleGeometry {
  std::int16_t layout;
  PixelRect plate;  // the opaque plate that holds the month name and the year
  int digitWidth;   // the width of each of the year's four digit slots
};

// clang-format off
// The plates lie below each grid (row 6 ends at 197, 253 and 252), well below the top
// 40 rows that a desktop's top panel may cover, and span the grid's columns.
inline constexpr std::array<TitleGeometry, 3> kTitles = {{
    //      plate: left  top  width  height   digit width
    {2,  {  727,  206,  271,   24},      12},
    {4,  {  910,  263,  317,   30},      15},
    {5,  { 1070,  262,  338,   32},      16},
}};
// clang-format on

namespace detail {
// The row of a layout's table for `layout`, or -1. Found by index, not by pointer: a
// pointer into the table is no constant in every build (the sanitizers' checks of null
// pointers are not), and the checks below run at compile time.
template <class Table>
constexpr int layoutIndex(const Table& table, std::int16_t layout) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].layout == layout) return static_cast<int>(i);
  }
  return -1;
}
// The row itself, or null: for code that runs only when the program runs.
template <class Table>
constexpr const typename Table::value_type* layoutRow(const Table& table, std::int16_t layout) {
  const int i = layoutIndex(table, layout);
  return i < 0 ? nullptr : &table[static_cast<std::size_t>(i)];
}
}  // namespace detail

constexpr int titleIndex(std::int16_t layout) { return detail::layoutIndex(kTitles, layout); }
constexpr const TitleGeometry* titleOf(std::int16_t layout) { return detail::layoutRow(kTitles, layout); }

// The weekday names' band above each grid: the rows their text stands in (the English
// names' ink lies inside it). A column's name is centred over its cell.
struct HeaderGeometry {
  std::int16_t layout;
  int top, height;
};
// clang-format off
inline constexpr std::array<HeaderGeometry, 3> kHeaders = {{
    //   top  height
    {2,   39,   10},
    {4,   63,   13},
    {5,   49,   14},
}};
// clang-format on
// Rows above and below the band that a header stamp also covers, so that it takes the
// antialiased edges of the letters it replaces.
inline constexpr int kHeaderBleed = 2;

constexpr int headerIndex(std::int16_t layout) { return detail::layoutIndex(kHeaders, layout); }
constexpr const HeaderGeometry* headerOf(std::int16_t layout) { return detail::layoutRow(kHeaders, layout); }

// The space on the plate between its edges and the title's text.
constexpr int titleMargin(const TitleGeometry& t) { return t.digitWidth / 2; }

// The slot of the year's digit at `index` (0 = thousands .. 3 = units), at the plate's right.
// (By index, as every lookup that the checks below reach at compile time.)
constexpr std::optional<PixelRect> yearDigitSlot(std::int16_t layout, int index) {
  const int i = titleIndex(layout);
  if (i < 0 || index < 0 || index > 3) return std::nullopt;
  const TitleGeometry& t = kTitles[static_cast<std::size_t>(i)];
  const int right = t.plate.x + t.plate.width - titleMargin(t);
  return PixelRect{right - (4 - index) * t.digitWidth, t.plate.y, t.digitWidth, t.plate.height};
}

// The box of the month name on the plate: the room left of the year, clear of the plate's
// edges, three quarters of its height.
constexpr std::optional<PixelRect> monthNameBox(std::int16_t layout) {
  const TitleGeometry* t = titleOf(layout);
  if (!t) return std::nullopt;
  const int left = t->plate.x + titleMargin(*t);
  const int right = yearDigitSlot(layout, 0)->x - titleMargin(*t);
  const int height = t->plate.height * 3 / 4;
  return PixelRect{left, t->plate.y + (t->plate.height - height) / 2, right - left, height};
}

// The plate's room left of the year, which the month name's stamp covers.
constexpr std::optional<PixelRect> plateRoom(std::int16_t layout) {
  const int i = titleIndex(layout);
  if (i < 0) return std::nullopt;
  const TitleGeometry& t = kTitles[static_cast<std::size_t>(i)];
  return PixelRect{t.plate.x, t.plate.y, yearDigitSlot(layout, 0)->x - t.plate.x, t.plate.height};
}

namespace detail {
constexpr int roundUpTo8(int v) { return (v + 7) / 8 * 8; }
constexpr int spanPixels(const Span& s) { return static_cast<int>(s.to - s.from) + 1; }
constexpr int gridIndex(std::int16_t layout) { return layoutIndex(kGrids, layout); }
constexpr const LayoutGrid* gridOf(std::int16_t layout) { return layoutRow(kGrids, layout); }
// One stamp fits every row only when all rows are equally high.
constexpr bool rowsEquallyHigh(const LayoutGrid& g) {
  for (const Span& r : g.rows) {
    if (spanPixels(r) != spanPixels(g.rows[0])) return false;
  }
  return true;
}
}  // namespace detail

// The box of the weekday name over grid column 1..7: the band's rows, and the cell's
// columns widened to halfway into the gaps beside it, so that neighbours never share a pixel.
constexpr std::optional<PixelRect> weekdayNameBox(std::int16_t layout, int column) {
  const LayoutGrid* g = detail::gridOf(layout);
  const HeaderGeometry* h = headerOf(layout);
  if (!g || !h || column < 1 || column > 7) return std::nullopt;
  const auto c = static_cast<std::size_t>(column - 1);
  const int from = static_cast<int>(g->columns[c].from);
  const int to = static_cast<int>(g->columns[c].to);
  const int left = column == 1 ? from : (static_cast<int>(g->columns[c - 1].to) + from) / 2 + 1;
  const int right = column == 7 ? to : (to + static_cast<int>(g->columns[c + 1].from)) / 2;
  return PixelRect{left, h->top, right - left + 1, h->height};
}

// The strip of the weekday names across the grid's columns, with the bleed rows.
constexpr std::optional<PixelRect> headerStrip(std::int16_t layout) {
  const int gi = detail::gridIndex(layout);
  const int hi = headerIndex(layout);
  if (gi < 0 || hi < 0) return std::nullopt;
  const LayoutGrid& g = kGrids[static_cast<std::size_t>(gi)];
  const HeaderGeometry& h = kHeaders[static_cast<std::size_t>(hi)];
  const int left = static_cast<int>(g.columns[0].from);
  return PixelRect{left, h.top - kHeaderBleed, static_cast<int>(g.columns[6].to) - left + 1,
                   h.height + 2 * kHeaderBleed};
}

// The header stamps of each month: the strip with no names, for names drawn at run time,
// and with the English names in weeks from Sunday and from Saturday (the pictures carry
// them from Monday).
enum class HeaderStamp { Blank = 0, EnglishFromSunday = 1, EnglishFromSaturday = 2 };

// The sheet's plan: a place of stampPitch for each cell stamp, aligned on the JPEG's 8 x 8
// blocks so that no stamp shares a block with another, with days 1..31 from left to right
// in each row of stamps (see stampRow). Below them, one row per month holds the digits 0..9
// in that month's colours, at places of digitPitch, and then the plate's room without a
// month name; below those, one row per month holds its three header stamps.
struct SheetPlan {
  int stampPitchX, stampPitchY, digitPitchX, digitPitchY, digitsTop, width, height;
  int plateRoomX, headersTop, headerPitchX, headerPitchY;
};

// A cell's stamp is chosen by its look (a working day's cells look alike in every month; the
// weekend's take the month's weekend colours) and drawn to the width of the grid column it
// goes into. The region decides which days are the weekend, and the week order where they
// stand: every look has a stamp for every column.
enum class DayLook { Weekday, Weekend };
inline constexpr std::array<int, 7> kAllColumns = {1, 2, 3, 4, 5, 6, 7};

namespace detail {
constexpr int columnWidth(const LayoutGrid& g, int column) {
  return spanPixels(g.columns[static_cast<std::size_t>(column - 1)]);
}
// One stamp serves the columns of one width: the number of distinct widths among the
// columns, and the place of `column`'s width among them (in the columns' order).
constexpr int widthPlace(const LayoutGrid& g, int column) {
  int distinct = 0;
  for (std::size_t i = 0; i < kAllColumns.size(); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i; ++j)
      seen = seen || columnWidth(g, kAllColumns[j]) == columnWidth(g, kAllColumns[i]);
    if (seen) continue;
    if (columnWidth(g, kAllColumns[i]) == columnWidth(g, column)) return distinct;
    ++distinct;
  }
  return -1;
}
constexpr int distinctWidths(const LayoutGrid& g) {
  int distinct = 0;
  for (const int c : kAllColumns)
    distinct = widthPlace(g, c) >= distinct ? widthPlace(g, c) + 1 : distinct;
  return distinct;
}
}  // namespace detail

// The rows of cell stamps: first the weekday look, one row for each width of column; then
// each month's weekend rows, one for each width of column.
constexpr int sheetStampRows(std::int16_t layout) {
  const LayoutGrid* g = detail::gridOf(layout);
  if (!g) return 0;
  return 13 * detail::distinctWidths(*g);
}

// The sheet's row of stamps for a day of a month 1..12 in its look, in grid column 1..7.
constexpr std::optional<int> stampRow(std::int16_t layout, int month, DayLook look, int column) {
  const LayoutGrid* g = detail::gridOf(layout);
  if (!g || month < 1 || month > 12 || column < 1 || column > 7) return std::nullopt;
  const int widths = detail::distinctWidths(*g);
  const int place = detail::widthPlace(*g, column);
  return look == DayLook::Weekday ? place : widths + (month - 1) * widths + place;
}

constexpr std::optional<SheetPlan> sheetPlanOf(std::int16_t layout) {
  const LayoutGrid* g = detail::gridOf(layout);
  const TitleGeometry* t = titleOf(layout);
  if (!g || !t) return std::nullopt;
  SheetPlan p{};
  int widest = 0;
  for (const Span& c : g->columns) widest = widest > detail::spanPixels(c) ? widest : detail::spanPixels(c);
  p.stampPitchX = detail::roundUpTo8(widest);
  p.stampPitchY = detail::roundUpTo8(detail::spanPixels(g->rows[0]));
  p.digitPitchX = detail::roundUpTo8(t->digitWidth);
  p.digitPitchY = detail::roundUpTo8(t->plate.height);
  p.digitsTop = sheetStampRows(layout) * p.stampPitchY;
  p.plateRoomX = 10 * p.digitPitchX;
  const PixelRect room = *plateRoom(layout);
  const PixelRect strip = *headerStrip(layout);
  p.headersTop = p.digitsTop + 12 * p.digitPitchY;
  p.headerPitchX = detail::roundUpTo8(strip.width);
  p.headerPitchY = detail::roundUpTo8(strip.height);
  const int widths[] = {31 * p.stampPitchX, p.plateRoomX + detail::roundUpTo8(room.width), 3 * p.headerPitchX};
  p.width = 0;
  for (const int w : widths) p.width = w > p.width ? w : p.width;
  p.height = p.headersTop + 12 * p.headerPitchY;
  return p;
}

// The stamp of day 1..31 of a month 1..12 in its look, in grid column 1..7: its place on the
// sheet, of the size of the cell it goes into.
constexpr std::optional<PixelRect> dayStamp(std::int16_t layout, int month, int day, DayLook look,
                                            int column) {
  const std::optional<SheetPlan> p = sheetPlanOf(layout);
  const std::optional<int> row = stampRow(layout, month, look, column);
  if (!p || !row || day < 1 || day > 31) return std::nullopt;
  const LayoutGrid& g = *detail::gridOf(layout);
  return PixelRect{(day - 1) * p->stampPitchX, *row * p->stampPitchY,
                   detail::spanPixels(g.columns[static_cast<std::size_t>(column - 1)]),
                   detail::spanPixels(g.rows[0])};
}

// The stamp of a year digit 0..9 in the colours of a month 1..12, of its slot's size.
constexpr std::optional<PixelRect> digitStamp(std::int16_t layout, int month, int digit) {
  const std::optional<SheetPlan> p = sheetPlanOf(layout);
  if (!p || month < 1 || month > 12 || digit < 0 || digit > 9) return std::nullopt;
  const TitleGeometry& t = *titleOf(layout);
  return PixelRect{digit * p->digitPitchX, p->digitsTop + (month - 1) * p->digitPitchY,
                   t.digitWidth, t.plate.height};
}

// The plate's room without a month name, in a month's colours.
constexpr std::optional<PixelRect> plateRoomStamp(std::int16_t layout, int month) {
  const std::optional<SheetPlan> p = sheetPlanOf(layout);
  if (!p || month < 1 || month > 12) return std::nullopt;
  const PixelRect room = *plateRoom(layout);
  return PixelRect{p->plateRoomX, p->digitsTop + (month - 1) * p->digitPitchY, room.width, room.height};
}

// A header stamp of a month, of the header strip's size.
constexpr std::optional<PixelRect> headerStamp(std::int16_t layout, int month, HeaderStamp which) {
  const std::optional<SheetPlan> p = sheetPlanOf(layout);
  if (!p || month < 1 || month > 12) return std::nullopt;
  const PixelRect strip = *headerStrip(layout);
  return PixelRect{static_cast<int>(which) * p->headerPitchX, p->headersTop + (month - 1) * p->headerPitchY,
                   strip.width, strip.height};
}

namespace detail {
constexpr bool plansFit() {
  for (const LayoutGrid& g : kGrids) {
    const int i = titleIndex(g.layout);
    if (i < 0 || !rowsEquallyHigh(g)) return false;
    const PixelRect& plate = kTitles[static_cast<std::size_t>(i)].plate;
    const int gridBottom = static_cast<int>(g.rows[5].to);
    const int gridLeft = static_cast<int>(g.columns[0].from);
    const int gridRight = static_cast<int>(g.columns[6].to);
    if (plate.y <= gridBottom || plate.y < 40) return false;
    if (plate.x < gridLeft || plate.x + plate.width - 1 > gridRight) return false;
    // The names' band ends above the grid.
    const std::optional<PixelRect> strip = headerStrip(g.layout);
    if (!strip || strip->y + strip->height > static_cast<int>(g.rows[0].from)) return false;
    if (!plateRoom(g.layout) || plateRoom(g.layout)->width <= 0) return false;
  }
  return true;
}
}  // namespace detail
static_assert(detail::plansFit(),
              "each layout needs a title below its grid and clear of the top 40 rows, a "
              "names' band above it, and rows of one height");

}  // namespace mdlMain
