// The installed fonts' characters, from GDI's font list and GetFontUnicodeRanges.
#include "platform/win32/win32_fonts.h"

#include <algorithm>

namespace win32 {
namespace {

int CALLBACK addFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM list) {
  // Vertical forms ("@MS Gothic") draw rotated; bitmap fonts do not scale to the card.
  if (font->lfFaceName[0] != L'@' && !(type & RASTER_FONTTYPE)) {
    auto* names = reinterpret_cast<std::vector<std::wstring>*>(list);
    const std::wstring name = font->lfFaceName;
    if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
  }
  return 1;
}

bool isSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

void SystemFonts::listFaces() {
  listed_ = true;
  const OwnedMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!dc) return;
  LOGFONTW all{};
  all.lfCharSet = DEFAULT_CHARSET;  // every family once for each of its character sets
  std::vector<std::wstring> names;
  EnumFontFamiliesExW(dc.get(), &all, addFamily, reinterpret_cast<LPARAM>(&names), 0);
  for (std::wstring& name : names) faces_.push_back(Face{std::move(name), {}, false});
}

SystemFonts::Face& SystemFonts::face(const std::wstring& name) {
  if (!listed_) listFaces();
  for (Face& f : faces_) {
    if (f.name == name) return f;
  }
  // A family that is not installed: GDI draws it with a font of its own choosing, whose
  // characters are those measured for the name.
  faces_.push_back(Face{name, {}, false});
  return faces_.back();
}

namespace {

OwnedGdi<HFONT> probeFont(const std::wstring& face) {
  return OwnedGdi<HFONT>(CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     DEFAULT_PITCH, face.c_str()));
}

// The ranges of characters GDI says the selected font has, ascending.
std::vector<std::pair<wchar_t, wchar_t>> unicodeRanges(HDC dc) {
  std::vector<std::pair<wchar_t, wchar_t>> ranges;
  const DWORD size = GetFontUnicodeRanges(dc, nullptr);
  if (size < sizeof(GLYPHSET)) return ranges;
  std::vector<std::uint8_t> buffer(size);
  auto* set = reinterpret_cast<GLYPHSET*>(buffer.data());
  if (GetFontUnicodeRanges(dc, set) != size) return ranges;
  for (DWORD i = 0; i < set->cRanges; ++i) {
    const WCRANGE& r = set->ranges[i];
    if (r.cGlyphs == 0) continue;
    const unsigned last = std::min(0xFFFFu, unsigned{r.wcLow} + r.cGlyphs - 1);
    ranges.emplace_back(r.wcLow, static_cast<wchar_t>(last));
  }
  std::sort(ranges.begin(), ranges.end());
  return ranges;
}

}  // namespace

// A face's characters are asked of GDI the first time they matter: the list holds every
// installed family, and most texts need one or two of them. The ranges only sort out the
// faces that surely lack a character: Wine folds the ranges of characters beyond the
// 16-bit plane into it (Old Permic's U+10350 becomes U+0350), so a face the ranges name
// is asked for the character's glyph itself.
bool SystemFonts::has(Face& f, wchar_t c) {
  if (!f.measured) {
    f.measured = true;
    const OwnedMemoryDc dc(CreateCompatibleDC(nullptr));
    const OwnedGdi<HFONT> font = probeFont(f.name);
    if (dc && font) {
      const Selection selected(dc.get(), font.get());
      f.ranges = unicodeRanges(dc.get());
    }
  }
  const auto after = std::upper_bound(f.ranges.begin(), f.ranges.end(), std::pair{c, L'\xFFFF'});
  if (after == f.ranges.begin() || std::prev(after)->second < c) return false;
  const OwnedMemoryDc dc(CreateCompatibleDC(nullptr));
  const OwnedGdi<HFONT> font = probeFont(f.name);
  if (!dc || !font) return false;
  const Selection selected(dc.get(), font.get());
  WORD glyph = 0xFFFF;
  return GetGlyphIndicesW(dc.get(), &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
         glyph != 0xFFFF;
}

SystemFonts::Face* SystemFonts::faceWith(wchar_t c) {
  if (!listed_) listFaces();
  for (Face& f : faces_) {
    if (has(f, c)) return &f;
  }
  return nullptr;
}

bool SystemFonts::show(const std::wstring& text) {
  for (const wchar_t c : text) {
    if (isSurrogate(c) || !faceWith(c)) return false;
  }
  return true;
}

std::vector<FontRun> SystemFonts::runs(const std::wstring& text, const std::wstring& preferred) {
  std::vector<FontRun> runs;
  Face* card = &face(preferred);
  Face* current = nullptr;
  for (const wchar_t c : text) {
    // A surrogate pair stays with the run it starts in; GDI shows it if the font has it.
    if (!current || (!isSurrogate(c) && !has(*current, c))) {
      Face* next = isSurrogate(c) || has(*card, c) ? card : faceWith(c);
      if (!next) next = card;  // no font has it: the card's font shows its missing glyph
      if (next != current) {
        // `faces_` grows only when a family is named that is not installed, in face().
        runs.push_back(FontRun{next->name, {}});
        current = next;
      }
    }
    runs.back().text += c;
  }
  return runs;
}

}  // namespace win32
