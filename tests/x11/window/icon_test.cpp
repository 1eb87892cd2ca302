/*
 * Splits the program icon, one flat array holding width, height and then rows of pixels for each
 * picture, and checks the sizes and a few pixels of the largest. The split pictures point into
 * that array, so it must outlive them.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/x11/window/x11_icon.h"

namespace {

struct Picture {
  unsigned long width, height;
  const unsigned long* pixels;
  unsigned long at(unsigned long x, unsigned long y) const { return pixels[y * width + x]; }
};

std::vector<Picture> pictures(const std::vector<unsigned long>& icon) {
  std::vector<Picture> out;
  for (std::size_t i = 0; i + 2 <= icon.size();) {
    const Picture p{icon[i], icon[i + 1], icon.data() + i + 2};
    i += 2 + p.width * p.height;
    EXPECT_LE(i, icon.size()) << "a picture runs past the end of the property";
    // The failed expectation above does not stop the test, so leave here before a picture with
    // missing pixels is handed out.
    if (i > icon.size()) break;
    out.push_back(p);
  }
  return out;
}

TEST(ProgramIcon, HoldsTheDrawingAtTheSizesWindowManagersShow) {
  const std::vector<unsigned long> icon = x11::programIcon();
  const std::vector<Picture> all = pictures(icon);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].width, 16u);
  EXPECT_EQ(all[1].width, 32u);
  EXPECT_EQ(all[2].width, 48u);
  for (const Picture& p : all) EXPECT_EQ(p.width, p.height);

  const Picture& large = all[2];
  EXPECT_EQ(large.at(0, 0) >> 24, 0u) << "the corner around the page is transparent";
  EXPECT_EQ(large.at(23, 29), 0xFFE00000u) << "today's box is red";
  EXPECT_EQ(large.at(20, 10), 0xFFC81E1Eu) << "the month's band";
  // The page's edge is half covered at its outer pixel: its colour is the edge's own, at
  // part opacity, not darkened by that opacity.
  const unsigned long edge = large.at(3, 20);
  EXPECT_GT(edge >> 24, 0x20u);
  EXPECT_LT(edge >> 24, 0xF0u);
  // Multiplied by its opacity, a channel of 0x40 at half cover would read about 0x20 and fail.
  for (int shift : {16, 8, 0}) EXPECT_NEAR(static_cast<int>((edge >> shift) & 0xFF), 0x40, 3);
}

}  // namespace
