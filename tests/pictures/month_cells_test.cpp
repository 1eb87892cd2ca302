// What the program relies on in the pictures' grids: each day of the built calendar year is
// written inside the marker cell where the program draws its box, clear of the box itself;
// cells without a day are empty; and the guide picture's grid lies on layout 5's cell edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_grid.h"
#include "calendar/calendar_year.h"
#include "decoded_picture.h"
#include "platform/platform.h"

namespace picturetest {
namespace {

// Differences up to kNoise from a cell's fill are JPEG noise; beyond kInk a pixel is
// clearly part of a number.
constexpr int kNoise = 40;
constexpr int kInk = 96;
constexpr int kPen = platform::kPenWidth;

struct Box {  // pixel columns left..right, rows top..bottom, ends included
  int left, top, right, bottom;
};

Box cellBox(int layout, int row, int column) {
  const std::optional<mdlMain::MarkerRect> r =
      mdlMain::MarkerTable(static_cast<std::int16_t>(layout), static_cast<std::int16_t>(row),
                           static_cast<std::int16_t>(column));
  EXPECT_TRUE(r.has_value());
  if (!r) return {};
  return {static_cast<int>(r->left), static_cast<int>(r->top), static_cast<int>(r->right),
          static_cast<int>(r->bottom)};
}

// The day that a calendar of the built year with Monday-first weeks shows in (row, column)
// of a month, worked out from the calendar itself; 0 for a cell without a day. A perpetual
// build's pictures show no days: the refresh stamps them.
using MonthGrid = std::array<std::array<int, 8>, 7>;  // [row 1..6][column 1..7]
MonthGrid calendarOf(int month) {
  using namespace std::chrono;
  MonthGrid grid{};
  if (mdlMain::kPerpetualCalendar) return grid;
  const sys_days first{year{mdlMain::kCalendarYear} / std::chrono::month{static_cast<unsigned>(month)} / 1};
  const int offset = static_cast<int>(weekday{first}.iso_encoding()) - 1;
  for (sys_days d = first;
       year_month_day{d}.month() == std::chrono::month{static_cast<unsigned>(month)};
       d += days{1}) {
    const int day = static_cast<int>(static_cast<unsigned>(year_month_day{d}.day()));
    grid[static_cast<std::size_t>((day - 1 + offset) / 7 + 1)]
        [static_cast<std::size_t>(weekday{d}.iso_encoding())] = day;
  }
  return grid;
}

// A number's digit as drawn: the ink between two empty pixel columns.
struct Glyph {
  int width = 0, height = 0;
  std::vector<bool> ink;
  bool at(int x, int y) const {
    return x < width && y < height && ink[static_cast<std::size_t>(y * width + x)];
  }
};

// Pixels in which two glyphs differ, laid over each other at their top left corners.
int difference(const Glyph& a, const Glyph& b) {
  int count = 0;
  for (int y = 0; y < std::max(a.height, b.height); ++y) {
    for (int x = 0; x < std::max(a.width, b.width); ++x) count += a.at(x, y) != b.at(x, y);
  }
  return count;
}

struct CellReading {
  Rgb fill{};
  int bandMarks = 0;      // pixels under the box that are not the cell's fill
  int interiorMarks = 0;  // pixels inside the box that are not the cell's fill
  int interiorInk = 0;    // ... that are clearly ink
  std::vector<Glyph> glyphs;
};

bool inBand(const Box& b, int x, int y) {
  return x < b.left + kPen || x > b.right - kPen || y < b.top + kPen || y > b.bottom - kPen;
}

CellReading readCell(const DecodedPicture& picture, const Box& b) {
  CellReading cell;
  std::vector<int> r, g, bl;
  for (int y = b.top; y <= b.bottom; ++y) {
    for (int x = b.left; x <= b.right; ++x) {
      if (!inBand(b, x, y)) continue;
      const Rgb p = picture.at(x, y);
      r.push_back(p.r), g.push_back(p.g), bl.push_back(p.b);
    }
  }
  const auto median = [](std::vector<int>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  cell.fill = {median(r), median(g), median(bl)};

  int strongest = 0;
  for (int y = b.top; y <= b.bottom; ++y) {
    for (int x = b.left; x <= b.right; ++x) {
      const int d = distance(picture.at(x, y), cell.fill);
      if (inBand(b, x, y)) {
        cell.bandMarks += d > kNoise;
      } else {
        cell.interiorMarks += d > kNoise;
        cell.interiorInk += d > kInk;
        strongest = std::max(strongest, d);
      }
    }
  }
  if (cell.interiorInk == 0) return cell;

  // Split the inside of the box into glyphs at pixel columns without ink, each glyph's
  // mask taken at half the number's contrast and cropped to its ink.
  const int threshold = std::max(kInk, strongest / 2);
  const auto isInk = [&](int x, int y) {
    return distance(picture.at(x, y), cell.fill) > threshold;
  };
  const int x0 = b.left + kPen, x1 = b.right - kPen, y0 = b.top + kPen, y1 = b.bottom - kPen;
  for (int x = x0; x <= x1;) {
    const auto columnHasInk = [&](int cx) {
      for (int y = y0; y <= y1; ++y) {
        if (isInk(cx, y)) return true;
      }
      return false;
    };
    if (!columnHasInk(x)) {
      ++x;
      continue;
    }
    int end = x;
    while (end + 1 <= x1 && columnHasInk(end + 1)) ++end;
    int top = y1, bottom = y0;
    for (int y = y0; y <= y1; ++y) {
      for (int cx = x; cx <= end; ++cx) {
        if (isInk(cx, y)) top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    Glyph glyph;
    glyph.width = end - x + 1;
    glyph.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
      for (int cx = x; cx <= end; ++cx) glyph.ink.push_back(isInk(cx, y));
    }
    cell.glyphs.push_back(std::move(glyph));
    x = end + 1;
  }
  return cell;
}

DecodedPicture monthPicture(int layout, int month) {
  return decodeJpeg(programFolder() / std::to_string(layout) / (std::to_string(month) + ".jpg"));
}

TEST(MonthPictures, EveryDayIsInsideItsCellClearOfTheBoxAndOtherCellsAreEmpty) {
  for (const mdlMain::LayoutGrid& grid : mdlMain::kGrids) {
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE("layout " + std::to_string(grid.layout) + ", month " + std::to_string(month));
      const DecodedPicture picture = monthPicture(grid.layout, month);
      ASSERT_FALSE(picture.rgb.empty());
      const MonthGrid days = calendarOf(month);
      for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
          const int day = days[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
          const CellReading cell = readCell(picture, cellBox(grid.layout, row, column));
          const std::string where = "row " + std::to_string(row) + ", column " +
                                    std::to_string(column) + ", day " + std::to_string(day);
          EXPECT_EQ(cell.bandMarks, 0) << where << ": ink where the box is drawn";
          if (day == 0) {
            EXPECT_EQ(cell.interiorMarks, 0) << where << ": a cell without a day holds ink";
            continue;
          }
          EXPECT_GE(cell.interiorInk, 8) << where << ": no number";
          EXPECT_EQ(cell.glyphs.size(), std::to_string(day).size()) << where;
          EXPECT_GE(distance(cell.fill, {255, 0, 0}), 128)
              << where << ": the red box would not show";
        }
      }
    }
  }
}

// Each picture is its own reference: the digits 1..9 are read from days 1..9 and the 0 from
// day 10, and every digit of every other number must look like the digit it should be and
// like no other.
TEST(MonthPictures, EachCellShowsItsDaysNumber) {
  if (mdlMain::kPerpetualCalendar) GTEST_SKIP() << "a perpetual build's pictures hold no numbers";
  for (const mdlMain::LayoutGrid& grid : mdlMain::kGrids) {
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE("layout " + std::to_string(grid.layout) + ", month " + std::to_string(month));
      const DecodedPicture picture = monthPicture(grid.layout, month);
      ASSERT_FALSE(picture.rgb.empty());
      const MonthGrid days = calendarOf(month);
      std::array<std::vector<Glyph>, 32> glyphsOf;
      for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
          const int day = days[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
          if (day != 0) {
            glyphsOf[static_cast<std::size_t>(day)] =
                readCell(picture, cellBox(grid.layout, row, column)).glyphs;
          }
        }
      }
      std::array<Glyph, 10> digit;
      for (int d = 1; d <= 9; ++d) {
        ASSERT_EQ(glyphsOf[static_cast<std::size_t>(d)].size(), 1u) << "day " << d;
        digit[static_cast<std::size_t>(d)] = glyphsOf[static_cast<std::size_t>(d)][0];
      }
      ASSERT_EQ(glyphsOf[10].size(), 2u);
      digit[0] = glyphsOf[10][1];

      for (int day = 10; day <= 31; ++day) {
        const std::vector<Glyph>& glyphs = glyphsOf[static_cast<std::size_t>(day)];
        if (glyphs.empty()) continue;  // not a day of this month
        ASSERT_EQ(glyphs.size(), 2u) << "day " << day;
        const int wanted[2] = {day / 10, day % 10};
        for (int i = 0; i < 2; ++i) {
          const Glyph& g = glyphs[static_cast<std::size_t>(i)];
          const int own = difference(g, digit[static_cast<std::size_t>(wanted[i])]);
          for (int other = 0; other <= 9; ++other) {
            if (other == wanted[i]) continue;
            EXPECT_LT(own, difference(g, digit[static_cast<std::size_t>(other)]))
                << "day " << day << ", digit " << i + 1 << " looks like a " << other;
          }
        }
      }
    }
  }
}

TEST(GuidePicture, ShowsLayout5sEmptyGridOutlinedOnTheCellEdges) {
  const DecodedPicture picture = decodeJpeg(programFolder() / "grid1440.jpg");
  ASSERT_FALSE(picture.rgb.empty());
  for (int row = 1; row <= 6; ++row) {
    for (int column = 1; column <= 7; ++column) {
      SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
      const Box b = cellBox(5, row, column);
      const Rgb inside = picture.at((b.left + b.right) / 2, (b.top + b.bottom) / 2);
      int marks = 0;
      for (int y = b.top + kPen; y <= b.bottom - kPen; ++y) {
        for (int x = b.left + kPen; x <= b.right - kPen; ++x) {
          marks += distance(picture.at(x, y), inside) > kNoise;
        }
      }
      EXPECT_EQ(marks, 0) << "the cell is not empty";
      // Each edge's own line of pixels stands out from the inside of the cell.
      const int midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
      EXPECT_GT(distance(picture.at(b.left, midY), inside), kNoise) << "left edge";
      EXPECT_GT(distance(picture.at(b.right, midY), inside), kNoise) << "right edge";
      EXPECT_GT(distance(picture.at(midX, b.top), inside), kNoise) << "top edge";
      EXPECT_GT(distance(picture.at(midX, b.bottom), inside), kNoise) << "bottom edge";
    }
  }
}

}  // namespace
}  // namespace picturetest
