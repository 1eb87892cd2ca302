// The weekend table, after the public weekend data of the Unicode consortium: the
// territories whose weekend is not Saturday and Sunday.
#include "calendar/region_weekends.h"

#include <array>
#include <cctype>

#include "platform/platform.h"

namespace mdlMain {
namespace {

using platform::weekdayBit;

struct RegionWeekend {
  std::string_view territories;  // two-letter codes, each followed by a space
  std::uint8_t weekend;
};

// clang-format off
constexpr std::array<RegionWeekend, 4> kWeekends = {{
    {"AE BH DZ EG IL IQ JO KW LY OM QA SA SD SY YE ", weekdayBit(5) | weekdayBit(6)},  // Friday, Saturday
    {"AF ",                                           weekdayBit(4) | weekdayBit(5)},  // Thursday, Friday
    {"IR ",                                           weekdayBit(5)},                  // Friday
    {"IN UG ",                                        weekdayBit(7)},                  // Sunday
}};
// clang-format on

// The code point of the UTF-8 sequence at `i`, and `i` past it; a stray byte is itself.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1 || i + static_cast<std::size_t>(length) > text.size()) return byte(i++);
  char32_t c = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) c = c << 6 | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  i += static_cast<std::size_t>(length);
  return c;
}

bool rightToLeftLetter(char32_t c) {
  return (c >= 0x0590 &&
          c <= 0x08FF) ||  // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic
         (c >= 0xFB1D && c <= 0xFDFF) ||    // Hebrew and Arabic presentation forms
         (c >= 0xFE70 && c <= 0xFEFF) ||    // Arabic presentation forms B
         (c >= 0x10800 && c <= 0x10FFF) ||  // the historic right-to-left scripts
         (c >= 0x1E800 && c <= 0x1EFFF);    // Adlam and its neighbours
}

// Letters of a left-to-right script: Latin, Greek, Cyrillic and every script from
// Devanagari on (the blocks below U+0590 that are no letters are punctuation and digits).
bool leftToRightLetter(char32_t c) {
  if (c < 0x80) return std::isalpha(static_cast<int>(c)) != 0;
  return (c >= 0x00C0 && c < 0x0590 && c != 0x00D7 && c != 0x00F7) || (c >= 0x0900 && c < 0x2000) ||
         (c >= 0x2C00 && c < 0xFB1D) || (c > 0xFEFF && c < 0x10800) ||
         (c > 0x10FFF && c < 0x1E800) || c > 0x1EFFF;
}

}  // namespace

std::uint8_t weekendOf(std::string_view territory) {
  if (territory.size() == 2) {
    const char code[3] = {static_cast<char>(std::toupper(static_cast<unsigned char>(territory[0]))),
                          static_cast<char>(std::toupper(static_cast<unsigned char>(territory[1]))),
                          ' '};
    for (const RegionWeekend& r : kWeekends) {
      for (std::size_t at = 0; at + 3 <= r.territories.size(); at += 3) {
        if (r.territories.substr(at, 3) == std::string_view(code, 3)) return r.weekend;
      }
    }
  }
  return platform::kSaturdayAndSunday;
}

bool readsRightToLeft(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = nextCodePoint(text, i);
    if (rightToLeftLetter(c)) return true;
    if (leftToRightLetter(c)) return false;
  }
  return false;
}

}  // namespace mdlMain
