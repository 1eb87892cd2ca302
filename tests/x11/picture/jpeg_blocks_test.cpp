// Decoding only the blocks that a picture's copies read: the pixels are those of the whole
// picture's decoding, to the bit, and pictures whose blocks cannot be decoded apart are
// not cut.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/jpeg_blocks.h"
#include "platform/x11/picture/x11_picture.h"
#include "platform/x11/picture/x11_surface.h"
#include "tests/x11/temp_folder.h"

namespace {

using x11::Image;
using x11test::TempFolder;
using x11test::writeFile;

// Busy content, so that every block's coefficients differ and a block taken from the
// wrong place shows.
Image busyPicture(int width, int height) {
  Image image(width, height);
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      const std::uint32_t noise = seed >> 16 & 0x3F;
      image.at(x, y) = (x * 255 / width + noise) % 256 << 16 | (y * 255 / height) << 8 | ((x ^ y) & 0xFF);
    }
  }
  return image;
}

struct Encoding {
  int restartInterval;  // in blocks (or MCUs); 0 for none
  int chromaFactor;     // 1: full-resolution colour, 2: halved both ways
  bool progressive;
};

std::string encode(const Image& image, Encoding e) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // a failure ends the test program, loudly
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = e.chromaFactor;
  info.restart_interval = static_cast<unsigned>(e.restartInterval);
  if (e.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto* row = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(
        image.pixels.data() + static_cast<std::size_t>(info.next_scanline) * image.width));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string jpeg(reinterpret_cast<char*>(out), size);
  std::free(out);
  return jpeg;
}

// Copies of every kind: within one block, across blocks, unaligned, at the picture's right
// and bottom edges (whose blocks are partly padding), partly and wholly outside it, narrow
// ones that lie beside each other in the cut, and one that reads what another reads.
const std::vector<platform::PictureCopy> kCopies = {
    {0, 0, 8, 8, 0, 0},        {13, 5, 30, 19, 40, 3},    {190, 100, 13, 21, 5, 60},
    {-5, 50, 20, 9, 100, 90},  {150, 110, 40, 40, 70, 20}, {210, 0, 10, 10, 0, 0},
    {96, 32, 1, 1, 120, 110},  {40, 64, 64, 24, 130, 40}, {8, 80, 16, 16, 20, 100},
    {64, 88, 16, 16, 40, 100}, {13, 5, 30, 19, 90, 70},
};

TEST(JpegBlocks, TheCutPicturesCopiesAreTheWholePicturesToTheBit) {
  const Image source = busyPicture(203, 121);  // neither side a whole number of blocks
  const std::string jpeg = encode(source, {1, 1, false});
  const std::optional<platform::JpegBlockCut> cut = platform::cutJpegBlocks(jpeg, kCopies);
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->copies.size(), kCopies.size() - 1);  // the one wholly outside is left out
  EXPECT_LT(cut->jpeg.size(), jpeg.size());

  const Image whole = x11::decodeJpeg(jpeg, "whole");
  const Image part = x11::decodeJpeg(cut->jpeg, "cut");
  Image expected(160, 120, 0x123456u), got(160, 120, 0x123456u);
  for (const platform::PictureCopy& c : kCopies) {
    x11::copyPixels(whole, c.sourceX, c.sourceY, c.width, c.height, expected, c.destX, c.destY);
  }
  for (const platform::PictureCopy& c : cut->copies) {
    x11::copyPixels(part, c.sourceX, c.sourceY, c.width, c.height, got, c.destX, c.destY);
  }
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      ASSERT_EQ(got.at(x, y), expected.at(x, y)) << "at " << x << ", " << y;
    }
  }

  // The surface takes the same way, and paints what a whole decoding paints.
  TempFolder dir;
  writeFile(dir / "sheet.jpg", jpeg);
  writeFile(dir / "base.jpg", encode(Image(160, 120, 0x123456u), {0, 1, false}));
  x11::X11Surface pic;
  pic.loadPicture(dir / "base.jpg");
  const Image base = pic.image();
  pic.paintPicture(dir / "sheet.jpg", kCopies);
  Image painted = base;
  for (const platform::PictureCopy& c : kCopies) {
    x11::copyPixels(whole, c.sourceX, c.sourceY, c.width, c.height, painted, c.destX, c.destY);
  }
  EXPECT_TRUE(pic.image().pixels == painted.pixels);
}

TEST(JpegBlocks, PicturesWhoseBlocksDependOnOthersAreNotCut) {
  const Image source = busyPicture(64, 40);
  struct Case {
    const char* what;
    Encoding encoding;
  };
  for (const Case& c : {Case{"no restart markers", {0, 1, false}},
                        Case{"a restart marker after every second block", {2, 1, false}},
                        Case{"halved colour", {1, 2, false}},
                        Case{"progressive", {1, 1, true}}}) {
    EXPECT_FALSE(platform::cutJpegBlocks(encode(source, c.encoding), kCopies).has_value()) << c.what;
  }
  std::string truncated = encode(source, {1, 1, false});
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(platform::cutJpegBlocks(truncated, kCopies).has_value()) << "a truncated file";
  EXPECT_FALSE(platform::cutJpegBlocks("not a picture", kCopies).has_value());
}

// The copies read rows 0 and 1 and the last of the 16 rows of blocks; row 5 is not read.
const std::vector<platform::PictureCopy> kEdgeCopies = {{0, 0, 20, 12, 0, 0}, {100, 115, 30, 6, 30, 0}};

// An indexed file's offsets: behind the start of image, the index's marker, its length
// and its name.
constexpr std::size_t kIndexOffsets = 2 + 2 + 2 + 17;
// Where the index of an indexed file says row `r` begins, from the scan's first byte.
std::size_t indexedRowOffset(const std::string& jpeg, int r) {
  const std::size_t at = kIndexOffsets + 4 * static_cast<std::size_t>(r);
  std::size_t offset = 0;
  for (int i = 0; i < 4; ++i) offset = offset << 8 | static_cast<unsigned char>(jpeg[at + i]);
  return offset;
}
// The scan's first byte: behind the start of scan's segment.
std::size_t scanStart(const std::string& jpeg) {
  const std::size_t sos = jpeg.find("\xFF\xDA");
  return sos + 2 + (static_cast<unsigned char>(jpeg[sos + 2]) << 8 | static_cast<unsigned char>(jpeg[sos + 3]));
}

void expectSameCut(const std::optional<platform::JpegBlockCut>& got, const std::optional<platform::JpegBlockCut>& want,
                   const char* what) {
  ASSERT_TRUE(got.has_value()) << what;
  ASSERT_TRUE(want.has_value()) << what;
  EXPECT_EQ(got->jpeg, want->jpeg) << what;
  ASSERT_EQ(got->copies.size(), want->copies.size()) << what;
  for (std::size_t i = 0; i < got->copies.size(); ++i) {
    EXPECT_EQ(got->copies[i].sourceX, want->copies[i].sourceX) << what;
    EXPECT_EQ(got->copies[i].sourceY, want->copies[i].sourceY) << what;
  }
}

TEST(JpegBlocks, AnIndexedPictureIsCutFromTheRowsItsCopiesReadAlone) {
  const std::string plain = encode(busyPicture(203, 121), {1, 1, false});
  const std::optional<std::string> indexed = platform::indexJpegBlockRows(plain);
  ASSERT_TRUE(indexed.has_value());
  EXPECT_EQ(platform::indexJpegBlockRows(*indexed), indexed) << "indexing it again changes nothing";
  const std::optional<platform::JpegBlockCut> expected = platform::cutJpegBlocks(plain, kEdgeCopies);
  expectSameCut(platform::cutJpegBlocks(*indexed, kEdgeCopies), expected, "the index's cut");
  expectSameCut(platform::cutJpegBlocks(*indexed, kCopies), platform::cutJpegBlocks(plain, kCopies),
                "the index's cut of copies in most rows");

  // An end of image written over row 5's bytes ends the scan there: the plain file can no
  // longer be cut, the indexed one still is, since its cut reads no byte of row 5.
  const std::size_t rowFive = scanStart(*indexed) + indexedRowOffset(*indexed, 5) + 3;
  std::string broken = *indexed;
  broken.replace(rowFive, 2, "\xFF\xD9");
  expectSameCut(platform::cutJpegBlocks(broken, kEdgeCopies), expected, "a row no copy reads broken");
  std::string brokenPlain = plain;
  brokenPlain.replace(rowFive - (indexed->size() - plain.size()), 2, "\xFF\xD9");
  EXPECT_FALSE(platform::cutJpegBlocks(brokenPlain, kEdgeCopies).has_value());

  // Read in the parts that jpegCutReads names alone (the rest left zero), it is cut as the
  // whole file is; and the surface, which reads a sheet so, paints from the broken file what
  // it paints from the plain one.
  const std::optional<std::vector<platform::ByteRange>> parts =
      platform::jpegCutReads(std::string_view(*indexed).substr(0, 4096), indexed->size(), kEdgeCopies);
  ASSERT_TRUE(parts.has_value());
  std::string sparse(indexed->size(), '\0');
  std::size_t partsSize = 0;
  for (const platform::ByteRange& part : *parts) {
    sparse.replace(part.begin, part.end - part.begin, indexed->substr(part.begin, part.end - part.begin));
    partsSize += part.end - part.begin;
  }
  EXPECT_LT(partsSize, indexed->size() / 2);
  expectSameCut(platform::cutJpegBlocks(sparse, kEdgeCopies), expected, "the parts alone");
  TempFolder dir;
  writeFile(dir / "plain.jpg", plain);
  writeFile(dir / "broken.jpg", broken);
  x11::X11Surface fromPlain, fromBroken;
  fromPlain.paintPicture(dir / "plain.jpg", kEdgeCopies);
  fromBroken.paintPicture(dir / "broken.jpg", kEdgeCopies);
  EXPECT_TRUE(fromBroken.image().pixels == fromPlain.image().pixels);

  // An index that does not hold is not trusted: the blocks are found from the first.
  struct Case {
    const char* what;
    std::size_t at;  // the byte of the index changed
  };
  for (const Case& c : {Case{"row 1's offset one byte off", kIndexOffsets + 4 * 1 + 3},
                        Case{"the last row's offset one byte off", kIndexOffsets + 4 * 15 + 3},
                        Case{"row 0 not at the scan's start", kIndexOffsets + 3}}) {
    std::string wrong = *indexed;
    wrong[c.at] = static_cast<char>(wrong[c.at] + 1);
    expectSameCut(platform::cutJpegBlocks(wrong, kEdgeCopies), expected, c.what);
  }
}

}  // namespace
