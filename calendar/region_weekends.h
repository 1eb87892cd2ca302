// The days a region rests on, by its two-letter territory code (ISO 3166): what a calendar
// printed there shades.
#pragma once

#include <cstdint>
#include <string_view>

namespace mdlMain {

// The weekend of a territory ("IL", "de" alike) as weekday bits (platform::weekdayBit);
// Saturday and Sunday for a territory the table does not name, or none.
std::uint8_t weekendOf(std::string_view territory);

}  // namespace mdlMain
