// The perpetual program's cards against a year build's: for every month and layout, the
// perpetual month picture with that year's days and digits stamped from the layout's sheet,
// composed by the X11 surface as the refresh composes it, is the year build's own picture
// within JPEG noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "app/month_stamps.h"
#include "calendar/calendar_grid.h"
#include "calendar/stamp_sheet.h"
#include "platform/jpeg_blocks.h"
#include "platform/x11/files/x11_files.h"
#include "platform/x11/picture/x11_surface.h"

namespace {

constexpr int kYear = 2027;

// The channel differences that JPEG noise makes where the two builds' pictures were
// encoded around different content (the year build's numbers, the perpetual build's empty
// cells) and where the stamps carry the sheet's own encoding noise; a stamp in a wrong
// place, of a wrong look or a wrong digit differs by far more, in many pixels.
constexpr int kNoise = 24;
// Pixels past kNoise allowed in a picture: the few where a number's edge meets a block
// boundary in one encoding and not in the other.
constexpr int kStrayPixels = 16;

int channelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
  }
  return worst;
}

std::string folder(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? value : "";
}

TEST(PerpetualPictures, StampedCardsMatchTheYearBuildsPictures) {
  const std::string perpetual = folder("TEVORIN_PERPETUAL_DIR");
  const std::string year = folder("TEVORIN_YEAR_DIR");
  ASSERT_FALSE(perpetual.empty() || year.empty()) << "set TEVORIN_PERPETUAL_DIR and TEVORIN_YEAR_DIR";
  int worstOverall = 0, strayOverall = 0;
  for (const mdlMain::LayoutGrid& grid : mdlMain::kGrids) {
    const std::string layout = std::to_string(grid.layout);
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE("layout " + layout + ", month " + std::to_string(month));
      const std::string picture = "/" + layout + "/" + std::to_string(month) + ".jpg";
      x11::X11Surface stamped;
      stamped.loadPicture(perpetual + picture);
      mdlMain::stampMonth(stamped, perpetual + "/" + layout + "/" + mdlMain::kSheetFile, grid.layout,
                          kYear, month);
      const x11::Image expected = x11::loadJpegFile(year + picture);
      const x11::Image& got = stamped.image();
      ASSERT_EQ(got.width, expected.width);
      ASSERT_EQ(got.height, expected.height);
      int worst = 0, stray = 0;
      for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
          const int d = channelDistance(got.at(x, y), expected.at(x, y));
          worst = std::max(worst, d);
          stray += d > kNoise;
        }
      }
      EXPECT_LE(stray, kStrayPixels) << "pixels beyond the noise (worst difference " << worst << ")";
      worstOverall = std::max(worstOverall, worst);
      strayOverall = std::max(strayOverall, stray);
    }
  }
  std::printf("worst channel difference %d; at most %d pixels of a picture beyond %d\n",
              worstOverall, strayOverall, kNoise);
}

// The same comparison fails for a card stamped for another year: the test sees a wrong
// calendar.
TEST(PerpetualPictures, ACardStampedForAnotherYearDoesNotMatch) {
  const std::string perpetual = folder("TEVORIN_PERPETUAL_DIR");
  const std::string year = folder("TEVORIN_YEAR_DIR");
  ASSERT_FALSE(perpetual.empty() || year.empty());
  x11::X11Surface stamped;
  stamped.loadPicture(perpetual + "/5/3.jpg");
  mdlMain::stampMonth(stamped, perpetual + "/5/" + mdlMain::kSheetFile, 5, kYear + 1, 3);
  const x11::Image expected = x11::loadJpegFile(year + "/5/3.jpg");
  int stray = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) stray += channelDistance(stamped.image().at(x, y), expected.at(x, y)) > kNoise;
  }
  EXPECT_GT(stray, 20 * kStrayPixels);
}

// The refresh decodes only the sheet's blocks that a month copies: for every month and
// layout they are cut out, and give the pixels of the whole sheet's decoding, to the bit.
TEST(PerpetualPictures, EachMonthsStampsCutFromTheSheetAreTheWholeSheetsPixels) {
  const std::string perpetual = folder("TEVORIN_PERPETUAL_DIR");
  ASSERT_FALSE(perpetual.empty()) << "set TEVORIN_PERPETUAL_DIR";
  for (const mdlMain::LayoutGrid& grid : mdlMain::kGrids) {
    const std::string sheetPath = perpetual + "/" + std::to_string(grid.layout) + "/" + mdlMain::kSheetFile;
    std::string sheet;
    ASSERT_TRUE(x11::readWholeFile(sheetPath, x11::kPictureFileLimit, sheet)) << sheetPath;
    const x11::Image whole = x11::decodeJpeg(sheet, sheetPath);
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE("layout " + std::to_string(grid.layout) + ", month " + std::to_string(month));
      const std::vector<platform::PictureCopy> copies = mdlMain::monthStamps(grid.layout, kYear, month);
      const std::optional<platform::JpegBlockCut> cut = platform::cutJpegBlocks(sheet, copies);
      ASSERT_TRUE(cut.has_value()) << "the sheet cannot be cut into its blocks";
      ASSERT_EQ(cut->copies.size(), copies.size());
      // A month reads a small part of the sheet.
      EXPECT_LT(cut->jpeg.size() * 4, sheet.size());
      const x11::Image part = x11::decodeJpeg(cut->jpeg, sheetPath);
      for (std::size_t i = 0; i < copies.size(); ++i) {
        const platform::PictureCopy& from = copies[i];
        const platform::PictureCopy& to = cut->copies[i];
        ASSERT_EQ(std::tie(from.width, from.height, from.destX, from.destY),
                  std::tie(to.width, to.height, to.destX, to.destY));
        for (int y = 0; y < from.height; ++y) {
          for (int x = 0; x < from.width; ++x) {
            ASSERT_EQ(part.at(to.sourceX + x, to.sourceY + y), whole.at(from.sourceX + x, from.sourceY + y))
                << "copy " << i << " at " << x << ", " << y;
          }
        }
      }
    }
  }
}

}  // namespace
