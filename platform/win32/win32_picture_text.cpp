// Text on pic01 on Windows: GDI's DrawTextW, which shapes complex and right-to-left
// scripts, with the card's font and, for characters it lacks, an installed font that has
// them.
#include <algorithm>
#include <vector>

#include "platform/win32/win32_picture.h"

namespace win32 {
namespace {

constexpr UINT kLine = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_LEFT | DT_TOP;

// A font of the card's family and weight whose cell, ascent and descent together, is
// `height` pixels: a line of it fits the box's height.
OwnedGdi<HFONT> makeFont(const std::wstring& face, int height, int weight) {
  return OwnedGdi<HFONT>(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     ANTIALIASED_QUALITY, DEFAULT_PITCH, face.c_str()));
}

// The runs' widths at a height, in pixels; false when GDI cannot make or measure a font.
bool measure(HDC dc, const std::vector<FontRun>& runs, int height, int weight,
             std::vector<int>& widths) {
  widths.clear();
  for (const FontRun& run : runs) {
    const OwnedGdi<HFONT> font = makeFont(run.face, height, weight);
    if (!font) return false;
    const Selection selected(dc, font.get());
    RECT r{0, 0, 0, 0};
    if (DrawTextW(dc, run.text.c_str(), static_cast<int>(run.text.size()), &r,
                  kLine | DT_CALCRECT) == 0) {
      return false;
    }
    widths.push_back(r.right - r.left);
  }
  return true;
}

int total(const std::vector<int>& widths) {
  int sum = 0;
  for (const int w : widths) sum += w;
  return sum;
}

// The line's width at a height, its runs in their fonts; -1 when GDI cannot measure it.
int lineWidth(HDC dc, const std::vector<FontRun>& runs, int height, int weight) {
  std::vector<int> widths;
  return measure(dc, runs, height, weight, widths) ? total(widths) : -1;
}

}  // namespace

platform::TextRowFit Win32Surface::fitTextRow(std::span<const std::string> texts,
                                              std::span<const platform::TextBox> boxes,
                                              const platform::TextLook& look) {
  if (texts.empty() || texts.size() != boxes.size() || !dc_) return {};
  int height = boxes.front().height;
  for (const platform::TextBox& b : boxes) height = std::min(height, b.height);
  std::vector<std::vector<FontRun>> runs;
  for (const std::string& text : texts)
    runs.push_back(fonts_.runs(wideFromUtf8(text), wideFromUtf8(look.family)));
  // One cell height for the row puts every text on one baseline: the largest at which each
  // line leaves two pixels clear at either side of its box, so that neighbours stand apart.
  for (; height >= 1; --height) {
    bool fits = true;
    for (std::size_t i = 0; i < runs.size() && fits; ++i) {
      const int width = lineWidth(dc_.get(), runs[i], height, look.weight);
      fits = width >= 0 && width + 4 <= boxes[i].width;
    }
    if (fits) return {static_cast<double>(height), 0};
  }
  return {};
}

bool Win32Surface::canShowText(const std::string& text) { return fonts_.show(wideFromUtf8(text)); }

void Win32Surface::printText(const std::string& text, const platform::TextBox& box,
                             const platform::TextLook& look) {
  if (text.empty() || box.width <= 0 || box.height <= 0 || !dc_) return;
  const HDC dc = dc_.get();
  const std::vector<FontRun> runs = fonts_.runs(wideFromUtf8(text), wideFromUtf8(look.family));
  const auto fail = [&](const char* call) {
    throw platform::ProgramError("The text \"" + text + "\" cannot be written on the picture.\n" + call + " failed");
  };

  // The largest height up to the box's whose line fits its width: first the height in
  // proportion, then down a pixel at a time where hinting makes the text wider than that.
  std::vector<int> widths;
  // A row's text has the row's height.
  int height = look.size > 0 ? static_cast<int>(look.size) : box.height;
  if (!measure(dc, runs, height, look.weight, widths)) fail("DrawTextW(DT_CALCRECT)");
  if (look.size <= 0 && total(widths) > box.width) {
    height = std::max(1, static_cast<int>(static_cast<long long>(height) * box.width / total(widths)));
    if (!measure(dc, runs, height, look.weight, widths)) fail("DrawTextW(DT_CALCRECT)");
    while (height > 1 && total(widths) > box.width) {
      if (!measure(dc, runs, --height, look.weight, widths)) fail("DrawTextW(DT_CALCRECT)");
    }
  }

  int x = box.x;
  if (look.align == platform::TextAlign::Center) x += (box.width - total(widths)) / 2;
  const int y = box.y + (box.height - height) / 2;
  // Glyphs that reach beyond their advance (an italic's overhang) stay inside the box too.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, box.x, box.y, box.x + box.width, box.y + box.height);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look.color);  // both are 0x00BBGGRR
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  bool drawn = true;
  for (std::size_t i = 0; i < runs.size() && drawn; ++i) {
    const OwnedGdi<HFONT> font = makeFont(runs[i].face, height, look.weight);
    const Selection selected(dc, font.get());
    RECT r{x, y, x + widths[i], y + height};
    drawn = font && DrawTextW(dc, runs[i].text.c_str(), static_cast<int>(runs[i].text.size()),
                              &r, kLine) != 0;
    x += widths[i];
  }
  RestoreDC(dc, saved);
  GdiFlush();  // the DIB's pixels hold the text before anything reads or copies them
  if (!drawn) fail("DrawTextW");
  changed(false);
}

}  // namespace win32
