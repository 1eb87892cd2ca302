// Laying the wallpaper over the screen in the store's style.
#include <gtest/gtest.h>

#include "platform/x11/x11_wallpaper.h"

namespace {

using x11::Image;
using x11::WallpaperStyle;

TEST(WallpaperStyle, FollowsTheStoreValues) {
  // A first value of "1" tiles even when the second is "2"; otherwise "2" stretches, and "0" or an
  // absent pair centres.
  EXPECT_EQ(x11::wallpaperStyle("0", "2"), WallpaperStyle::Stretch);
  EXPECT_EQ(x11::wallpaperStyle("1", "0"), WallpaperStyle::Tile);
  EXPECT_EQ(x11::wallpaperStyle("1", "2"), WallpaperStyle::Tile);
  EXPECT_EQ(x11::wallpaperStyle("0", "0"), WallpaperStyle::Center);
  EXPECT_EQ(x11::wallpaperStyle(std::nullopt, std::nullopt), WallpaperStyle::Center);
}

TEST(WallpaperRender, StretchingToTheSameSizeKeepsEveryPixel) {
  Image picture(7, 5);
  // Each channel gets its own step, and the last index, 34, gives 102, 170 and 238, so no channel
  // carries into the next and all pixels differ.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint32_t>(i * 0x030507);
  EXPECT_EQ(x11::renderWallpaper(picture, 7, 5, WallpaperStyle::Stretch).pixels, picture.pixels);
}

TEST(WallpaperRender, StretchingBlendsNeighboursSmoothly) {
  Image picture(2, 1);
  picture.at(0, 0) = 0x000000;
  picture.at(1, 0) = 0xFFFFFF;
  const Image wide = x11::renderWallpaper(picture, 8, 3, WallpaperStyle::Stretch);
  ASSERT_EQ(wide.width, 8);
  ASSERT_EQ(wide.height, 3);
  EXPECT_EQ(wide.at(0, 0), 0x000000u);
  EXPECT_EQ(wide.at(7, 2), 0xFFFFFFu);
  // Strictly rising grey between the two source pixels, the same on every row.
  for (int x = 2; x < 6; ++x) {
    // Column 2 is compared with 1 and so on up to 5 with 4, so the picture may stay flat at either
    // end.
    EXPECT_GT(wide.at(x, 1) & 0xFF, wide.at(x - 1, 1) & 0xFF) << x;
    // The shift is unmasked, so this also requires the top byte to be zero.
    EXPECT_EQ(wide.at(x, 1) >> 16, wide.at(x, 1) & 0xFF);
    EXPECT_EQ(wide.at(x, 0), wide.at(x, 2));
  }
}

TEST(WallpaperRender, TileRepeatsFromTheTopLeftAndCentreSitsOnBlack) {
  Image picture(2, 2);
  picture.pixels = {1, 2, 3, 4};
  const Image tiled = x11::renderWallpaper(picture, 5, 3, WallpaperStyle::Tile);
  // Five columns cut the third tile in half, and the third row starts the picture again.
  EXPECT_EQ(tiled.pixels, (std::vector<std::uint32_t>{1, 2, 1, 2, 1, 3, 4, 3, 4, 3, 1, 2, 1, 2, 1}));
  const Image centred = x11::renderWallpaper(picture, 4, 4, WallpaperStyle::Center);
  EXPECT_EQ(centred.pixels, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0}));
  // A picture larger than the screen shows its middle.
  Image big(4, 4);
  big.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Centring drops (4 - 2) / 2 = 1 pixel on each side.
  EXPECT_EQ(x11::renderWallpaper(big, 2, 2, WallpaperStyle::Center).pixels,
            (std::vector<std::uint32_t>{6, 7, 10, 11}));
}

}  // namespace
