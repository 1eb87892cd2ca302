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

}  // namespace mdlMain
