// A row of headers set by Pango: one size and one baseline for all, each text apart from
// its neighbours, and the row's fit kept in the text cache per font configuration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calendar/card_look.h"
#include "calendar/stamp_sheet.h"
#include "platform/x11/picture/x11_text.h"
#include "platform/x11/picture/x11_text_cache.h"
#include "tests/x11/temp_folder.h"

namespace {

struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
};

Ink inkOf(const x11::TextMask& mask) {
  Ink ink;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (mask.coverage[static_cast<std::size_t>(y * mask.width + x)] == 0) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  }
  return ink;
}

std::vector<platform::TextBox> headerBoxes(std::int16_t layout) {
  std::vector<platform::TextBox> boxes;
  for (int column = 1; column <= 7; ++column) {
    const mdlMain::PixelRect r = *mdlMain::weekdayNameBox(layout, column);
    boxes.push_back({r.x, r.y, r.width, r.height});
  }
  return boxes;
}

const platform::TextLook kLook{mdlMain::kCardFamily, mdlMain::kCardWeight, 0xFFFFFF,
                               platform::TextAlign::Center};

TEST(TextRow, OneSizeAndBaselineWithEachTextApart) {
  struct Row {
    const char* what;
    std::int16_t layout;
    std::vector<std::string> texts;
    std::vector<bool> onTheBaseline;  // names whose ink ends on the baseline: no descender
  };
  const Row rows[] = {
      {"Spanish on layout 2", 2, {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"},
       {true, true, true, false, true, true, true}},
      {"Persian's full names on layout 5", 5,
       {"جمعه", "پنجشنبه", "چهارشنبه", "سه‌شنبه", "دوشنبه", "یکشنبه", "شنبه"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<platform::TextBox> boxes = headerBoxes(row.layout);
    const platform::TextRowFit fit = x11::fitTextRow(row.texts, boxes, kLook);
    ASSERT_GT(fit.size, 0);
    platform::TextLook look = kLook;
    look.size = fit.size;
    look.baseline = fit.baseline;
    int baselineBottom = -1;
    for (std::size_t i = 0; i < row.texts.size(); ++i) {
      const Ink ink = inkOf(x11::setText(row.texts[i], boxes[i], look));
      ASSERT_GE(ink.left, 0) << row.texts[i] << " has no ink";
      // Two clear columns at either side, so that neighbours stand apart.
      EXPECT_GE(ink.left, 2) << row.texts[i];
      EXPECT_LE(ink.right, boxes[i].width - 3) << row.texts[i];
      // Nothing cut at the top or the bottom: in a box two rows taller at either end, the
      // same ink.
      platform::TextBox taller = boxes[i];
      taller.height += 4;
      platform::TextLook lower = look;
      lower.baseline += 2;
      const Ink whole = inkOf(x11::setText(row.texts[i], taller, lower));
      EXPECT_EQ(whole.bottom - whole.top, ink.bottom - ink.top) << row.texts[i] << " is cut";
      if (i < row.onTheBaseline.size() && row.onTheBaseline[i]) {
        if (baselineBottom < 0) baselineBottom = ink.bottom;
        EXPECT_EQ(ink.bottom, baselineBottom) << row.texts[i] << " stands on another baseline";
      }
    }
    // The row's size is its most demanding text's: a longer name lowers the whole row.
    std::vector<std::string> longer = row.texts;
    longer[2] += longer[2];
    EXPECT_LT(x11::fitTextRow(longer, boxes, kLook).size, fit.size);
  }
}

// The row's fit is kept and found again, but not under another fontconfig configuration.
TEST(TextRow, TheCacheKeepsTheFitPerFontConfiguration) {
  const x11test::TempFolder folder;
  const std::vector<std::string> texts = {"Mo", "Di"};
  const std::vector<platform::TextBox> boxes = {{0, 0, 30, 12}, {30, 0, 30, 12}};
  const platform::TextRowFit fit{9.75, 8};
  const char* saved = std::getenv("FONTCONFIG_FILE");
  const std::string before = saved ? saved : "";
  unsetenv("FONTCONFIG_FILE");
  x11::TextCache(folder.path()).keepRow(texts, boxes, kLook, fit);
  EXPECT_EQ(x11::TextCache(folder.path()).row(texts, boxes, kLook), fit);
  EXPECT_FALSE(x11::TextCache(folder.path()).row(texts, {{0, 0, 31, 12}, {31, 0, 30, 12}}, kLook));
  setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
  EXPECT_FALSE(x11::TextCache(folder.path()).row(texts, boxes, kLook));
  if (saved) setenv("FONTCONFIG_FILE", before.c_str(), 1); else unsetenv("FONTCONFIG_FILE");
}

}  // namespace
