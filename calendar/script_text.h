// Facts about a UTF-8 text that decide how a card writes it: the side its script reads
// from, and the first character as a reader sees it.
#pragma once

#include <string>
#include <string_view>

namespace mdlMain {

// Whether the text reads from the right: its first letter of a strong direction is of a
// right-to-left script (Hebrew, Arabic, Syriac, Thaana, N'Ko and their kin); false for a
// text with no such letter.
bool readsRightToLeft(std::string_view text);

// The text's first character as it is written: its first code point with the marks that
// sit on it (vowel signs, points, joiners), as in "শু" of "শুক্র" or "ش" of "شنبه".
std::string firstCharacter(std::string_view text);

}  // namespace mdlMain
