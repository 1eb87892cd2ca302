// Laying the wallpaper over the screen in the store's style.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/picture/x11_wallpaper_render.h"
#include "platform/x11/picture/x11_wallpaper_stretch.h"
#include "tests/x11/temp_folder.h"

namespace {

using x11::Image;
using x11::WallpaperStyle;

TEST(WallpaperStyle, FollowsTheStoreValues) {
  EXPECT_EQ(x11::wallpaperStyle("0", "2"), WallpaperStyle::Stretch);
  EXPECT_EQ(x11::wallpaperStyle("1", "0"), WallpaperStyle::Tile);
  EXPECT_EQ(x11::wallpaperStyle("1", "2"), WallpaperStyle::Tile);
  EXPECT_EQ(x11::wallpaperStyle("0", "0"), WallpaperStyle::Center);
  EXPECT_EQ(x11::wallpaperStyle(std::nullopt, std::nullopt), WallpaperStyle::Center);
}

TEST(WallpaperRender, StretchingToTheSameSizeKeepsEveryPixel) {
  Image picture(7, 5);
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
    EXPECT_GT(wide.at(x, 1) & 0xFF, wide.at(x - 1, 1) & 0xFF) << x;
    EXPECT_EQ(wide.at(x, 1) >> 16, wide.at(x, 1) & 0xFF);
    EXPECT_EQ(wide.at(x, 0), wide.at(x, 2));
  }
}

// Bilinear stretching as plainly as it can be written: every channel of every target pixel
// blended from its two nearest source columns, then between its two nearest source rows,
// with weights in 1/256 steps and each blend rounded.
Image plainBilinear(const Image& src, int width, int height) {
  auto tap = [](int i, int from, int to, int& lower, int& upper, int& weight) {
    const double pos = std::clamp((i + 0.5) * from / to - 0.5, 0.0, from - 1.0);
    lower = static_cast<int>(pos);
    upper = std::min(lower + 1, from - 1);
    weight = static_cast<int>(std::lround((pos - lower) * 256));
  };
  auto mix = [](std::uint32_t a, std::uint32_t b, int w, int shift) {
    return ((a >> shift & 0xFF) * (256 - w) + (b >> shift & 0xFF) * w + 128) >> 8;
  };
  Image out(width, height);
  for (int y = 0; y < height; ++y) {
    int y1, y2, wy;
    tap(y, src.height, height, y1, y2, wy);
    for (int x = 0; x < width; ++x) {
      int x1, x2, wx;
      tap(x, src.width, width, x1, x2, wx);
      std::uint32_t p = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const auto top = mix(src.at(x1, y1), src.at(x2, y1), wx, shift);
        const auto bottom = mix(src.at(x1, y2), src.at(x2, y2), wx, shift);
        p |= static_cast<std::uint32_t>(((top * (256 - wy) + bottom * wy + 128) >> 8) << shift);
      }
      out.at(x, y) = p;
    }
  }
  return out;
}

TEST(WallpaperRender, StretchIsExactlyBilinearAndBandsJoinSeamlessly) {
  struct Case {
    int fromW, fromH, toW, toH;
  };
  const Case cases[] = {{64, 48, 90, 56}, {90, 56, 64, 48}, {33, 21, 33, 40}, {1, 1, 5, 3},
                        {50, 30, 50, 30}, {7, 40, 200, 9}};
  x11test::TempFolder folder;
  for (const Case& c : cases) {
    Image picture(c.fromW, c.fromH);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      picture.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    const Image whole = x11::renderWallpaper(picture, c.toW, c.toH, WallpaperStyle::Stretch);
    EXPECT_EQ(whole.pixels, plainBilinear(picture, c.toW, c.toH).pixels)
        << c.fromW << "x" << c.fromH << " to " << c.toW << "x" << c.toH;
    // The screen's picture made seven rows at a time, into rows wider than the screen,
    // from the picture's bitmap file read three rows at a time.
    const std::string bitmap = folder / "picture.bmp";
    x11::saveBmpFile(picture, bitmap);
    for (WallpaperStyle style : {WallpaperStyle::Stretch, WallpaperStyle::Tile, WallpaperStyle::Center}) {
      const Image expected = x11::renderWallpaper(picture, c.toW, c.toH, style);
      const std::size_t stride = static_cast<std::size_t>(c.toW) + 3;
      std::vector<std::uint32_t> band(stride * 7);
      x11::Pixels joined;
      std::unique_ptr<x11::BmpFileRows> rows;
      ASSERT_EQ(x11::BmpFileRows::open(bitmap, rows, static_cast<std::size_t>(c.fromW) * 3 * 3).error(), "");
      x11::WallpaperRenderer renderer(*rows, c.toW, c.toH, style);
      for (int top = 0; top < c.toH; top += 7) {
        renderer.rows(top, 7, band.data(), stride);
        for (int row = 0; row < 7 && top + row < c.toH; ++row) {
          joined.insert(joined.end(), band.begin() + static_cast<long>(row * stride),
                        band.begin() + static_cast<long>(row * stride) + c.toW);
        }
      }
      EXPECT_EQ(joined, expected.pixels) << c.fromW << "x" << c.fromH << " to " << c.toW << "x"
                                         << c.toH << " style " << static_cast<int>(style);
    }
  }
}

// A bitmap cut short after it was opened (the program saved a new one meanwhile): the
// rows that cannot be read come back black, and the reader says which file failed.
TEST(WallpaperRender, RowsOfABitmapCutShortAreBlackAndTheFailureIsKept) {
  x11test::TempFolder folder;
  const std::string bitmap = folder / "currwall.bmp";
  x11::saveBmpFile(Image(4, 6, 0x336699), bitmap);
  std::unique_ptr<x11::BmpFileRows> rows;
  ASSERT_TRUE(x11::BmpFileRows::open(bitmap, rows, 4 * 3 * 2).ok());  // two rows a piece
  EXPECT_EQ(rows->row(0)[0] & 0xFFFFFF, 0x336699u);
  EXPECT_TRUE(rows->failure().ok());
  ASSERT_EQ(::truncate(bitmap.c_str(), 54), 0);  // the headers only
  EXPECT_EQ(rows->row(4)[3], 0x000000u);
  EXPECT_NE(rows->failure().error().find(bitmap), std::string::npos) << rows->failure().error();
}

// Each kind of the stretch's inner loops this processor runs (plain, SSE2, AVX2) gives
// the plain bilinear stretch to the bit: widths that fill their vector registers and
// ones that leave a few pixels over, shrinking and growing, weights up to 256, and a
// picture whose pixels carry a padding byte, which never reaches the screen.
TEST(WallpaperRender, EveryKindOfStretchLoopIsExactlyBilinear) {
  struct Case {
    int fromW, fromH, toW, toH;
  };
  const Case cases[] = {{1440, 9, 3840, 24}, {37, 5, 101, 11}, {101, 11, 37, 5}, {2, 2, 9, 9}, {1, 3, 6, 7},
                        {1000, 3, 1001, 4} /* a column weight of 256 */};
  const auto kinds = x11::availableStretchKernels();
  ASSERT_GE(kinds.size(), 1u);
  std::printf("stretch loops: ");
  for (const x11::StretchKernels* kind : kinds) std::printf("%s ", kind->name);
  std::printf("\n");
  for (const Case& c : cases) {
    Image picture(c.fromW, c.fromH);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      picture.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    const Image expected = plainBilinear(picture, c.toW, c.toH);
    for (std::uint32_t& p : picture.pixels) p |= 0xFF000000u;
    for (const x11::StretchKernels* kind : kinds) {
      x11::ImageRows rows(picture);
      Image out(c.toW, c.toH);
      x11::WallpaperRenderer renderer(rows, c.toW, c.toH, WallpaperStyle::Stretch, kind);
      renderer.rows(0, c.toH, out.pixels.data(), static_cast<std::size_t>(c.toW));
      EXPECT_EQ(out.pixels, expected.pixels)
          << kind->name << ": " << c.fromW << "x" << c.fromH << " to " << c.toW << "x" << c.toH;
    }
  }
}

TEST(WallpaperRender, TileRepeatsFromTheTopLeftAndCentreSitsOnBlack) {
  Image picture(2, 2);
  picture.pixels = {1, 2, 3, 4};
  const Image tiled = x11::renderWallpaper(picture, 5, 3, WallpaperStyle::Tile);
  EXPECT_EQ(tiled.pixels, (x11::Pixels{1, 2, 1, 2, 1, 3, 4, 3, 4, 3, 1, 2, 1, 2, 1}));
  const Image centred = x11::renderWallpaper(picture, 4, 4, WallpaperStyle::Center);
  EXPECT_EQ(centred.pixels, (x11::Pixels{0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0}));
  // A picture larger than the screen shows its middle.
  Image big(4, 4);
  big.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(x11::renderWallpaper(big, 2, 2, WallpaperStyle::Center).pixels,
            (x11::Pixels{6, 7, 10, 11}));
}

}  // namespace
