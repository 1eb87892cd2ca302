// The JPEG kinds photo editors save (grey, progressive, CMYK with and without the Adobe
// mark, YCCK), decoded to the colours they show.
#include <gtest/gtest.h>

#include <string>

#include "platform/x11/picture/x11_picture.h"
#include "tests/jpeg_kinds/jpeg_kinds.h"

namespace {

using jpegkinds::Kind;

class JpegKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(JpegKinds, DecodeToTheColoursTheyShow) {
  const Kind& kind = GetParam();
  const x11::Image image = x11::loadJpegFile(std::string(TEVORIN_TEST_JPEG_KINDS) + "/" + kind.file);
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 16);
  for (const auto& spot : jpegkinds::kSpots) {
    const std::uint32_t got = image.at(spot.x, spot.y);
    EXPECT_LE(jpegkinds::farthest(got, kind.*spot.colour), 4)
        << spot.x << "," << spot.y << ": " << std::hex << got;
  }
}

INSTANTIATE_TEST_SUITE_P(PhotoEditorFiles, JpegKinds, ::testing::ValuesIn(jpegkinds::kKinds),
                         [](const auto& info) { return jpegkinds::testName(info.param); });

}  // namespace
