// pic01's image: the pen's pixel rules, JPEG decoding and its failures, and the bitmap
// files it saves, read back by ImageMagick.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/main_form.h"
#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/picture/x11_picture.h"
#include "platform/x11/picture/x11_surface.h"
#include "platform/x11/picture/x11_text.h"
#include "platform/x11/window/x11_paint.h"
#include "tests/pen_rules/pen_rules.h"
#include "tests/x11/temp_folder.h"

namespace {

// As the program does at its end, once every test has drawn its text: the fonts go before
// the leak checker looks. Not earlier, since cairo and fontconfig are not to be used again
// once their static data are gone.
class FontsReleasedAtTheEnd : public ::testing::Environment {
 public:
  void TearDown() override {
    x11::releaseTextEngine();
    x11::releaseTextResources();
  }
};
[[maybe_unused]] ::testing::Environment* const kFontsReleased =
    ::testing::AddGlobalTestEnvironment(new FontsReleasedAtTheEnd);

using x11::Image;
using x11test::listFolder;
using x11test::readFile;
using x11test::TempFolder;
using x11test::writeFile;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGrey = 0x808080;

// Every pixel of the image is the pen's colour exactly where the rules put the box or
// line, and is left as it was everywhere else.
class PenRules : public ::testing::TestWithParam<penrules::Shape> {};

TEST_P(PenRules, PaintExactlyThePixelsOfTheRules) {
  const penrules::Shape& s = GetParam();
  Image image(penrules::kWidth, penrules::kHeight, kGrey);
  if (s.box) {
    x11::drawBox(image, s.x1, s.y1, s.x2, s.y2, kRed, platform::kPenWidth);
  } else {
    x11::drawLine(image, s.x1, s.y1, s.x2, s.y2, kRed, platform::kPenWidth);
  }
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      ASSERT_EQ(image.at(x, y), penrules::paints(s, x, y, platform::kPenWidth) ? kRed : kGrey)
          << s.name << " at " << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PenRules, ::testing::ValuesIn(penrules::kShapes),
                         [](const ::testing::TestParamInfo<penrules::Shape>& info) {
                           return "case" + std::to_string(info.index);
                         });

// A JPEG made from a known image, at the best quality and without chroma subsampling.
std::string encodeJpeg(const Image& image) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj, reinterpret_cast<const unsigned char*>(image.pixels.data()), image.width,
                             image.width * 4, image.height, TJPF_BGRX, &out, &size, TJSAMP_444, 100, 0);
  std::string jpeg = rc == 0 ? std::string(reinterpret_cast<char*>(out), size) : std::string();
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

Image testPicture(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.at(x, y) = x < width / 2 ? (y < height / 2 ? 0xC02020u : 0x20C020u) : 0x2020C0u;
    }
  }
  return image;
}

bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 6) return false;
  }
  return (a >> 24) == 0 && (b >> 24) == 0;
}

TEST(JpegDecoding, GivesThePictureAtItsOwnSize) {
  TempFolder dir;
  writeFile(dir / "5.jpg", encodeJpeg(testPicture(64, 48)));
  const Image image = x11::loadJpegFile(dir / "5.jpg");
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 48);
  EXPECT_TRUE(near(image.at(5, 5), 0xC02020)) << std::hex << image.at(5, 5);
  EXPECT_TRUE(near(image.at(5, 40), 0x20C020)) << std::hex << image.at(5, 40);
  EXPECT_TRUE(near(image.at(60, 20), 0x2020C0)) << std::hex << image.at(60, 20);
}

// Files the decoder must refuse with an error that names them, never aborting.
TEST(JpegDecoding, BadFilesAreErrorsNamingTheFile) {
  const std::string good = encodeJpeg(testPicture(64, 48));
  ASSERT_GT(good.size(), 600u);
  std::string badMarker = good;
  badMarker[2] = '\x00';  // the marker after SOI is no marker
  std::string zeroHeight = good;
  for (std::size_t i = 2; i + 9 < zeroHeight.size(); ++i) {  // SOF0: FF C0, length, precision, height
    if (static_cast<unsigned char>(zeroHeight[i]) == 0xFF && static_cast<unsigned char>(zeroHeight[i + 1]) == 0xC0) {
      zeroHeight[i + 5] = zeroHeight[i + 6] = '\0';
      break;
    }
  }
  struct Case {
    const char* what;
    std::string content;
    bool create;
  };
  const std::vector<Case> cases = {
      {"missing", "", false},
      {"empty", "", true},
      {"not a JPEG", "GIF89a\x01\x00\x01\x00", true},
      {"only the start marker", "\xFF\xD8", true},
      {"truncated", good.substr(0, good.size() / 2), true},
      {"bad marker", badMarker, true},
      {"zero height", zeroHeight, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string path = dir / "3.jpg";
    if (c.create) writeFile(path, c.content);
    try {
      x11::loadJpegFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const platform::ProgramError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

// The JPEG data with the size in its frame header replaced.
std::string withClaimedSize(std::string jpeg, int width, int height) {
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {  // SOF0: FF C0, length, precision, height, width
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == 0xC0) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 0xFF);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 0xFF);
      break;
    }
  }
  return jpeg;
}

// The most memory the program has held since the last call, in MB.
long peakMegabytesSinceLastCall() {
  std::ifstream status("/proc/self/status");
  long kb = -1;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) kb = std::stol(line.substr(6));
  }
  std::ofstream("/proc/self/clear_refs") << "5";  // starts the peak anew
  return kb / 1024;
}

// A JPEG of `width` x `height` in one colour, made without an Image, which could not hold
// a picture beyond the limit.
std::string flatJpeg(int width, int height) {
  const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0x336699u);
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj, reinterpret_cast<const unsigned char*>(pixels.data()), width, width * 4, height,
                             TJPF_BGRX, &out, &size, TJSAMP_444, 90, 0);
  std::string jpeg = rc == 0 ? std::string(reinterpret_cast<char*>(out), size) : std::string();
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

// A small file whose header claims a huge picture: refused from the header when no screen
// needs that many pixels, and within that bound it fails on its missing data without the
// memory for the claimed picture ever being touched.
TEST(JpegDecoding, AClaimedSizeCostsNothingBeyondWhatIsDecoded) {
  TempFolder dir;
  const std::string small = encodeJpeg(testPicture(16, 16));
  struct Case {
    int width, height;
    bool beyondAnyScreen;
  };
  for (const Case& c : {Case{32512, 15103, true}, Case{32767, 32767, true}, Case{16385, 16384, true},
                        Case{16385, 16, true}, Case{16, 16385, true}, Case{32767, 8192, true},
                        Case{16384, 16384, false}, Case{16384, 16, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string path = dir / "5.jpg";
    writeFile(path, withClaimedSize(small, c.width, c.height));
    peakMegabytesSinceLastCall();
    try {
      x11::loadJpegFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const platform::ProgramError& e) {
      const std::string error = e.what();
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_EQ(error.find("at most 16384 x 16384") != std::string::npos, c.beyondAnyScreen) << error;
    }
    const long peak = peakMegabytesSinceLastCall();
    EXPECT_LT(peak, 200) << "MB held, against " << 4LL * c.width * c.height / 1000000 << " MB claimed";
  }
  // A whole picture one pixel wider than the limit is refused as well, and one at it loads.
  writeFile(dir / "wide.jpg", flatJpeg(16385, 16));
  try {
    x11::loadJpegFile(dir / "wide.jpg");
    ADD_FAILURE() << "a picture 16385 pixels wide was loaded";
  } catch (const platform::ProgramError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot load picture " + dir / "wide.jpg" +
                                         ": picture size 16385 x 16 is larger than any screen needs (at most 16384 x 16384)");
  }
  writeFile(dir / "widest.jpg", flatJpeg(16384, 16));
  EXPECT_EQ(x11::loadJpegFile(dir / "widest.jpg").width, 16384);
}

// The names drawn at an earlier start come from the cache only while its folder is the
// user's own: entries that another user could rewrite are not used, and the card's text
// is drawn afresh. The entries are rewritten here as solid bars, which a start that
// trusts them shows.
TEST(Surface, TextIsDrawnFromTheCacheOnlyWhenItsFolderIsTheUsersOwn) {
  TempFolder cache;
  const char* old = std::getenv("XDG_CACHE_HOME");
  const std::string kept = old != nullptr ? old : "";
  ::setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  const std::string folder = cache / "calendar-tevorin/text";
  const platform::TextBox box{10, 20, 120, 30};
  const platform::TextLook look{"DejaVu Sans", 700, 0x000000, platform::TextAlign::Left};
  const auto drawn = [&] {
    x11::X11Surface pic;
    pic.printText("Oktober", box, look);
    return pic.image().pixels;
  };
  const x11::Pixels right = drawn();
  ASSERT_NE(right, x11::X11Surface().image().pixels) << "no text was drawn";
  ASSERT_NE(listFolder(folder), "") << "nothing was kept in the cache";
  const auto barsInTheCache = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::string content = readFile(entry.path());
      const std::size_t pixels = static_cast<std::size_t>(box.width) * box.height;
      if (content.size() > pixels) content.replace(content.size() - pixels, pixels, pixels, '\xff');
      writeFile(entry.path(), content);
    }
  };
  barsInTheCache();
  ASSERT_NE(drawn(), right) << "the rewritten entries are not what the cache shows";

  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;  // another user's only where the test may give the folder away
    const char* said;
  } cases[] = {{"open to all", 0777, ::geteuid(), "mode 0777"},
               {"another user's", 0700, ::geteuid() == 0 ? 65534u : ::geteuid(), "owned by uid 65534"}};
  for (const Case& c : cases) {
    if (c.owner == ::geteuid() && c.mode == 0700) continue;  // not root: no folder of another user's
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    barsInTheCache();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(drawn(), right);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the folder " + folder + " is not the user's own: " + c.said), std::string::npos) << said;
    ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
  }
  if (old != nullptr) {
    ::setenv("XDG_CACHE_HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("XDG_CACHE_HOME");
  }
}

// After its save the surface holds only what the window can show of the picture (the
// form's client area, less pic01's place in it); drawn on again before the next load, it
// is whole again, read back from its file, and a file changed meanwhile is an error.
TEST(Surface, ASavedPictureKeepsOnlyItsShownPartUntilItIsDrawnOnAgain) {
  TempFolder dir;
  writeFile(dir / "big.jpg", encodeJpeg(Image(3000, 2000, kGrey)));
  x11::X11Surface pic;
  pic.loadPicture(dir / "big.jpg");
  pic.setPenColor(255);
  pic.drawBox(2900, 1900, 2950, 1950);  // beyond what the window shows
  pic.drawBox(2, 2, 20, 20);
  pic.savePicture(dir / "saved.bmp");
  const int shownWidth = kMainForm.clientWidth - kMainForm.pic01.x, shownHeight = kMainForm.clientHeight - kMainForm.pic01.y;
  EXPECT_EQ(pic.image().width, shownWidth);
  EXPECT_EQ(pic.image().height, shownHeight);
  EXPECT_EQ(pic.image().at(2, 2), kRed);
  Image saved;
  ASSERT_TRUE(x11::loadBmpFile(dir / "saved.bmp", saved).ok());
  EXPECT_EQ(saved.width, 3000);
  EXPECT_EQ(saved.at(2900, 1900), kRed);

  pic.drawLine(0, 1990, 2999, 1990);
  EXPECT_EQ(pic.image().width, 3000);
  EXPECT_EQ(pic.image().at(2900, 1900), kRed) << "the part given back did not come back";
  EXPECT_EQ(pic.image().at(100, 1990), kRed);
  pic.savePicture(dir / "again.bmp");

  saved.at(5, 5) = 0x00FF00u;  // the file rewritten by someone else
  x11::saveBmpFile(saved, dir / "again.bmp");
  try {
    pic.drawBox(40, 40, 60, 60);
    ADD_FAILURE() << "drawn on a picture whose file changed";
  } catch (const platform::ProgramError& e) {
    EXPECT_NE(std::string(e.what()).find(dir / "again.bmp"), std::string::npos) << e.what();
  }
  pic.loadPicture(dir / "big.jpg");  // a load starts afresh, whatever became of the file
  EXPECT_EQ(pic.image().width, 3000);
}

TEST(Surface, AFailedLoadKeepsThePreviousContent) {
  TempFolder dir;
  writeFile(dir / "good.jpg", encodeJpeg(testPicture(64, 48)));
  writeFile(dir / "bad.jpg", "not a picture");
  x11::X11Surface pic;
  EXPECT_EQ(pic.image().width, 249);
  EXPECT_EQ(pic.image().height, 161);
  pic.loadPicture(dir / "good.jpg");
  pic.setPenColor(255);  // red in the platform's blue-green-red layout
  pic.drawBox(2, 2, 20, 20);
  const x11::Pixels before = pic.image().pixels;
  EXPECT_EQ(pic.image().at(2, 2), kRed);
  EXPECT_THROW(pic.loadPicture(dir / "bad.jpg"), platform::ProgramError);
  EXPECT_THROW(pic.loadPicture(dir / "none.jpg"), platform::ProgramError);
  EXPECT_EQ(pic.image().width, 64);
  EXPECT_EQ(pic.image().pixels, before);
}

TEST(Surface, PaintPictureCopiesRectanglesClippedAndAFailureChangesNothing) {
  TempFolder dir;
  writeFile(dir / "sheet.jpg", encodeJpeg(testPicture(64, 48)));  // red | blue over green | blue
  writeFile(dir / "good.jpg", encodeJpeg(Image(40, 30, 0x808080u)));
  x11::X11Surface pic;
  pic.loadPicture(dir / "good.jpg");
  const platform::PictureCopy copies[] = {
      {0, 0, 4, 4, 1, 1},       // red, whole
      {40, 30, 8, 8, 36, 26},   // blue, cut at the image's corner
      {-2, 40, 4, 20, 10, -3},  // green, cut at the sheet's left and bottom and the image's top
  };
  pic.paintPicture(dir / "sheet.jpg", copies);
  const auto at = [&](int x, int y) { return pic.image().at(x, y); };
  EXPECT_TRUE(near(at(1, 1), 0xC02020u) && near(at(4, 4), 0xC02020u));
  EXPECT_TRUE(near(at(5, 5), 0x808080u) && near(at(0, 0), 0x808080u));
  EXPECT_TRUE(near(at(36, 26), 0x2020C0u) && near(at(39, 29), 0x2020C0u));
  // The green copy: source columns 0..1 go to 12..13, source rows 43..47 to rows 0..4.
  EXPECT_TRUE(near(at(12, 0), 0x20C020u) && near(at(13, 4), 0x20C020u));
  EXPECT_TRUE(near(at(11, 0), 0x808080u) && near(at(12, 5), 0x808080u));

  const x11::Pixels before = pic.image().pixels;
  try {
    pic.paintPicture(dir / "none.jpg", copies);
    ADD_FAILURE() << "a missing picture was painted";
  } catch (const platform::ProgramError& e) {
    EXPECT_NE(std::string(e.what()).find(dir / "none.jpg"), std::string::npos) << e.what();
  }
  EXPECT_EQ(pic.image().pixels, before);
}

// Runs a command and returns its standard output.
std::string output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

TEST(Bitmap, ImageMagickReadsTheSavedFilePixelForPixel) {
  TempFolder dir;
  // An odd width, so that every row needs padding to four bytes.
  Image image(5, 3, 0x000000);
  image.at(0, 0) = 0xFF0000;
  image.at(4, 0) = 0x00FF00;
  image.at(0, 2) = 0x0000FF;
  image.at(4, 2) = 0x123456;
  const std::string path = dir / "currwall.bmp";
  x11::saveBmpFile(image, path);
  EXPECT_EQ(readFile(path).size(), 54u + 3 * 16);
  EXPECT_EQ(output("identify -format '%m %w %h %[bit-depth] %[compression]' " + path), "BMP3 5 3 8 None");
  EXPECT_EQ(output("convert " + path + " -format '%[hex:p{0,0}] %[hex:p{4,0}] %[hex:p{0,2}] %[hex:p{4,2}] %[hex:p{2,1}]' info:"),
            "FF0000 00FF00 0000FF 123456 000000");
  EXPECT_EQ(x11test::listFolder(dir.path()), "currwall.bmp ");

  Image back;
  ASSERT_EQ(x11::loadBmpFile(path, back).error(), "");
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST(Bitmap, RowsOfEveryWidthAndManyPiecesComeBackAsTheyWere) {
  TempFolder dir;
  // Widths around the four, eight and sixteen pixels packed at a time, and one wide
  // picture whose rows are written and read in several pieces.
  const std::vector<std::pair<int, int>> sizes = {{1, 3}, {2, 2}, {3, 2}, {4, 2}, {6, 3}, {7, 2},
                                                  {8, 1}, {9, 4}, {21, 2}, {22, 3}, {23, 2},
                                                  {38, 2}, {3001, 70}};
  for (const auto& [width, height] : sizes) {
    Image image(width, height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      image.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    const std::string path = dir / "p.bmp";
    x11::saveBmpFile(image, path);
    EXPECT_EQ(readFile(path), x11::encodeBmp(image)) << width;
    // The padding bytes, as the JPEG decoder leaves them, change nothing in the file.
    Image padded = image;
    for (std::uint32_t& p : padded.pixels) p |= 0xFF000000u;
    x11::saveBmpFile(padded, dir / "padded.bmp");
    EXPECT_EQ(readFile(dir / "padded.bmp"), readFile(path)) << width;
    Image back;
    ASSERT_EQ(x11::loadBmpFile(path, back).error(), "") << width;
    EXPECT_EQ(back.width, width);
    EXPECT_EQ(back.pixels, image.pixels) << width;
    if (width == 3001) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "%06X %06X", image.at(1, 0), image.at(3000, 69));
      EXPECT_EQ(output("convert " + path + " -format '%[hex:p{1,0}] %[hex:p{3000,69}]' info:"), expected);
    }
  }
}

TEST(Bitmap, SavingReplacesTheOldFileAndNamesAFolderThatCannotBeWritten) {
  TempFolder dir;
  writeFile(dir / "grid1440.bmp", "old");
  x11::saveBmpFile(Image(2, 2, kRed), dir / "grid1440.bmp");
  EXPECT_EQ(readFile(dir / "grid1440.bmp").substr(0, 2), "BM");
  const std::string missing = dir / "no/such/folder/currwall.bmp";
  try {
    x11::saveBmpFile(Image(2, 2, kRed), missing);
    ADD_FAILURE() << "saved";
  } catch (const platform::ProgramError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
}

// A 32-bit bitmap stored top row first, as some other programs write them.
std::string topDown32(const Image& image) {
  std::string out = "BM";
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  };
  const auto pixelBytes = static_cast<std::uint32_t>(image.pixels.size() * 4);
  put(54 + pixelBytes, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(image.width), 4);
  put(static_cast<std::uint32_t>(-image.height), 4);
  put(1, 2);
  put(32, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (std::uint32_t p : image.pixels) put(p | 0xFF000000u, 4);
  return out;
}

TEST(Bitmap, ReadsTopDownAndThirtyTwoBitFilesAndRefusesOthers) {
  TempFolder dir;
  Image image(3, 2, 0x000000);
  image.at(0, 0) = 0xFF0000;
  image.at(2, 1) = 0x0000FF;
  writeFile(dir / "b.bmp", topDown32(image));
  ASSERT_EQ(output("convert " + dir / "b.bmp" + " -alpha off -format '%[hex:p{0,0}] %[hex:p{2,1}]' info:"), "FF0000 0000FF")
      << "the hand-made file is what ImageMagick sees too";
  Image back;
  ASSERT_EQ(x11::loadBmpFile(dir / "b.bmp", back).error(), "");
  EXPECT_EQ(back.pixels, image.pixels);

  x11::saveBmpFile(image, dir / "a.bmp");
  std::string truncated = readFile(dir / "a.bmp");
  truncated.resize(truncated.size() - 1);
  writeFile(dir / "c.bmp", truncated);
  writeFile(dir / "d.bmp", "BM not really");
  ASSERT_EQ(std::system(("convert " + dir / "a.bmp" + " -type palette BMP3:" + dir / "e.bmp").c_str()), 0);
  Image untouched(1, 1, kGrey);
  const std::pair<const char*, const char*> refused[] = {
      {"c.bmp", "shorter than its headers say"},
      {"d.bmp", "not a Windows bitmap file"},
      {"e.bmp", "not an uncompressed 24- or 32-bit bitmap"},
      {"none.bmp", "No such file or directory"},
  };
  for (const auto& [name, why] : refused) {
    EXPECT_EQ(x11::loadBmpFile(dir / name, untouched).error(), "cannot read the bitmap " + dir / name + ": " + why);
  }
  EXPECT_EQ(untouched.at(0, 0), kGrey);
}

}  // namespace
