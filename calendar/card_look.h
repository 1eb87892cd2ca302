// The card's colours and lettering, shared by the generator that paints the pictures and the
// refresh that writes the names on them, so that both letter the card alike.
#pragma once

#include <array>
#include <cstdint>

#include "calendar/calendar_grid.h"
#include "platform/platform.h"

namespace mdlMain {

// A month's colours as 0xRRGGBB.
struct MonthColours {
  std::uint32_t card;         // the dark card behind the heading and the grid
  std::uint32_t accent;       // the year and the weekend headings on the card
  std::uint32_t weekendCell;  // a light tint for Saturday and Sunday cells
};

// clang-format off
inline constexpr std::array<MonthColours, 12> kMonthColours = {{
    //  card      accent    weekend cell
    {0x14284a, 0x9fd3ff, 0xe4f0fb},  // January: moonlit snow
    {0x3a3560, 0xd6c8ff, 0xece8fa},  // February: frosty dawn
    {0x24472e, 0xb5e88f, 0xe8f5dc},  // March: first green
    {0x2f3f5a, 0xffc2d4, 0xfbe6ee},  // April: showers and tulips
    {0x2c4a24, 0xffe07a, 0xfcf3d0},  // May: meadow in flower
    {0x0f4c75, 0xffe27a, 0xdff1fb},  // June: sun over the sea
    {0x0b5563, 0xffd29a, 0xfcefdc},  // July: the beach
    {0x3b1f4f, 0xffb27a, 0xfbe7da},  // August: sunset
    {0x4f3a12, 0xffd86b, 0xfaf0cf},  // September: harvest
    {0x4a2414, 0xffb45c, 0xfbe5d2},  // October: falling leaves
    {0x2f3641, 0xcfd8e3, 0xe9edf2},  // November: mist
    {0x0d1b3d, 0xa8e0ff, 0xe2eefb},  // December: winter night
}};
// clang-format on

// 0xRRGGBB as the platform's 0x00BBGGRR.
constexpr platform::Color platformColor(std::uint32_t rgb) {
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// The names' ink as 0xRRGGBB: the title's, and the weekday headings' (the weekend headings
// take the month's accent).
inline constexpr std::uint32_t kTitleInk = 0xf7f7f5;
inline constexpr std::uint32_t kWeekdayHeadingInk = 0xdbe3eb;

// The size of the English weekday headings: a little over half the cells' height.
constexpr double headingSize(const LayoutGrid& grid) {
  return 0.55 *
         (static_cast<double>(grid.rows[0].to) + 1.0 - static_cast<double>(grid.rows[0].from));
}
// The smallest size at which headings in another language are readable: the English
// headings' less a quarter. Below it a header takes the names' shortest forms.
constexpr double readableHeadingSize(const LayoutGrid& grid) { return 0.75 * headingSize(grid); }

// The card's family, bold for the title and the headings.
inline constexpr const char* kCardFamily = "DejaVu Sans";
inline constexpr int kCardWeight = 700;

}  // namespace mdlMain
