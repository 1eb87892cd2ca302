// The UTF-8 facts a card needs, from the code points' blocks: no table of the whole of
// Unicode, only the scripts that weekday names are written in.
#include "calendar/script_text.h"

#include <cctype>
#include <cstdint>

namespace mdlMain {
namespace {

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
  // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic
  return (c >= 0x0590 && c <= 0x08FF) ||
         (c >= 0xFB1D && c <= 0xFDFF) ||    // Hebrew and Arabic presentation forms
         (c >= 0xFE70 && c <= 0xFEFF) ||    // Arabic presentation forms B
         (c >= 0x10800 && c <= 0x10FFF) ||  // the historic right-to-left scripts
         (c >= 0x1E800 && c <= 0x1EFFF);    // Adlam and its neighbours
}

// Letters of a left-to-right script: Latin, Greek, Cyrillic and every script from
// Devanagari on, without the punctuation and symbols between them.
bool leftToRightLetter(char32_t c) {
  if (c < 0x80) return std::isalpha(static_cast<int>(c)) != 0;
  return (c >= 0x00C0 && c < 0x0590 && c != 0x00D7 && c != 0x00F7) || (c >= 0x0900 && c < 0x2000) ||
         (c >= 0x2C00 && c < 0xFB1D) || (c > 0xFEFF && c < 0x10800) ||
         (c > 0x10FFF && c < 0x1E800) || c > 0x1EFFF;
}

// The marks that belong to the character before them: combining marks, the vowel signs and
// viramas of the scripts of South and South-East Asia, and the joiners.
bool joinsPrevious(char32_t c) {
  struct Range {
    char32_t from, to;
  };
  // clang-format off
  static constexpr Range kMarks[] = {
      {0x0300, 0x036F}, {0x0483, 0x0489},                                      // Latin, Cyrillic
      {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7},  // Hebrew
      {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
      {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},                    // Arabic
      {0x0711, 0x0711}, {0x0730, 0x074A}, {0x07A6, 0x07B0}, {0x07EB, 0x07F3},  // Syriac, Thaana, N'Ko
      {0x0D81, 0x0D83}, {0x0DCA, 0x0DDF}, {0x0DF2, 0x0DF3},                    // Sinhala
      {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},                    // Thai
      {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECD},                    // Lao
      {0x0F71, 0x0F84}, {0x102B, 0x103E}, {0x17B4, 0x17D3},                    // Tibetan, Myanmar, Khmer
      {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200C, 0x200D}, {0x20D0, 0x20FF},
      {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
  };
  // clang-format on
  // Devanagari to Malayalam share one plan in each block of 128: the signs before the
  // letters, and the vowel signs, virama and length marks after them.
  if (c >= 0x0900 && c < 0x0D80) {
    const char32_t at = c % 0x80;
    return at <= 0x03 || (at >= 0x3A && at <= 0x4F && at != 0x3D) || (at >= 0x51 && at <= 0x57) ||
           at == 0x62 || at == 0x63;
  }
  for (const Range& r : kMarks) {
    if (c >= r.from && c <= r.to) return true;
  }
  return false;
}

}  // namespace

bool readsRightToLeft(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = nextCodePoint(text, i);
    if (rightToLeftLetter(c)) return true;
    if (leftToRightLetter(c)) return false;
  }
  return false;
}

std::string firstCharacter(std::string_view text) {
  std::size_t end = 0;
  if (end < text.size()) (void)nextCodePoint(text, end);
  while (end < text.size()) {
    std::size_t next = end;
    if (!joinsPrevious(nextCodePoint(text, next))) break;
    end = next;
  }
  return std::string(text.substr(0, end));
}

}  // namespace mdlMain
