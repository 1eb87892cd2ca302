// The days a region rests on, by its two-letter territory code (ISO 3166), and the side its
// script reads from: what a calendar printed there shades and where it starts its week.
#pragma once

#include <cstdint>
#include <string_view>

namespace mdlMain {

// The weekend of a territory ("IL", "de" alike) as weekday bits (platform::weekdayBit);
// Saturday and Sunday for a territory the table does not name, or none.
std::uint8_t weekendOf(std::string_view territory);

// Whether a UTF-8 text reads from the right: its first letter of a strong direction is of a
// right-to-left script (Hebrew, Arabic, Syriac, Thaana, N'Ko and their kin); false for a
// text with no such letter.
bool readsRightToLeft(std::string_view text);

}  // namespace mdlMain
