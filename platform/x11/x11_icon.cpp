/*
 * Draws a 32 by 32 calendar page in code and returns it as one array: width, height, then the ARGB
 * pixels row by row from the top.
 */
#include "platform/x11/x11_icon.h"

namespace x11 {

std::vector<unsigned long> programIcon() {
  constexpr int kSize = 32;
  std::vector<unsigned long> icon = {kSize, kSize};
  icon.reserve(2 + kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      unsigned long argb = 0x00000000;  // transparent around the page
      const bool page = x >= 2 && x <= 29 && y >= 3 && y <= 29;
      // Later tests overwrite earlier ones, so the order of these lines decides what lies on top.
      if (page) argb = 0xFFFFFFFF;
      if (page && y <= 9) argb = 0xFF2050A0;                      // the month's title band
      const bool cellLine = (x - 3) % 4 == 0 || (y - 11) % 4 == 0;  // the day grid
      if (page && y >= 11 && y <= 27 && x >= 3 && x <= 27 && cellLine) argb = 0xFFB0B0B0;
      // A ring two pixels thick; columns and rows 20 to 22 inside it stay white.
      const bool box = x >= 18 && x <= 24 && y >= 18 && y <= 24 &&
                       (x <= 19 || x >= 23 || y <= 19 || y >= 23);
      if (box) argb = 0xFFFF0000;                                  // today
      if ((x == 2 || x == 29) && y >= 3 && y <= 29) argb = 0xFF404040;
      if ((y == 3 || y == 29) && x >= 2 && x <= 29) argb = 0xFF404040;
      icon.push_back(argb);
    }
  }
  return icon;
}

}  // namespace x11
