// The picture files (37, and a perpetual build's three stamp sheets): where they are, their sizes and format, and that the generator
// makes the same bytes every time.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "calendar/calendar_year.h"
#include "calendar/stamp_sheet.h"
#include "decoded_picture.h"

namespace picturetest {
namespace {

namespace fs = std::filesystem;

struct PictureFile {
  std::string name;  // relative to the program folder
  int width, height;
};

// Builds the list both tests compare against: grid1440.jpg plus 3 layouts × 12 months gives 37,
// and a perpetual build adds one sheet per layout for 40.
std::vector<PictureFile> allPictureFiles() {
  std::vector<PictureFile> files = {{"grid1440.jpg", 1440, 900}};
  const struct {
    int layout, width, height;
  } screens[] = {{2, 1024, 768}, {4, 1280, 1024}, {5, 1440, 900}};
  for (const auto& s : screens) {
    for (int month = 1; month <= 12; ++month) {
      files.push_back(
          {std::to_string(s.layout) + "/" + std::to_string(month) + ".jpg", s.width, s.height});
    }
    if (mdlMain::kPerpetualCalendar) {
      // The plan is dereferenced unchecked, so sheetPlanOf must know each layout listed in
      // screens.
      const mdlMain::SheetPlan plan = *mdlMain::sheetPlanOf(static_cast<std::int16_t>(s.layout));
      files.push_back({std::to_string(s.layout) + "/" + mdlMain::kSheetFile, plan.width, plan.height});
    }
  }
  return files;
}

// The frame type and component count from the JPEG's start-of-frame segment, walking the
// segments up to the start of the scan.
struct FrameHeader {
  // Both stay 0 when no frame segment is found, which fails the marker and component checks.
  int marker = 0, components = 0;
};
FrameHeader frameHeader(const std::string& jpeg) {
  // Plain char may be signed, in which case 0xFF would read as -1 and never match a marker without
  // this cast.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  // Starts at 2 to skip the start-of-image marker; the i + 9 bound keeps the component count, the
  // furthest byte read, inside the data.
  for (std::size_t i = 2; i + 9 < jpeg.size() && byte(i) == 0xFF;) {
    const int marker = byte(i + 1);
    if (marker == 0xDA) break;
    // C4, C8 and CC lie in the start-of-frame range but are not frame headers.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // The count follows marker (2 bytes), length (2), precision (1), height (2) and width (2),
      // hence offset 9.
      return {marker, byte(i + 9)};
    }
    // The big-endian length counts its own two bytes but not the marker's, so a segment at 2 with
    // length 0x0010 leads to 2 + 2 + 16 = 20.
    i += 2 + (static_cast<std::size_t>(byte(i + 2)) << 8) + byte(i + 3);
  }
  return {};
}

TEST(PictureFiles, EachIsABaselineColourJpegOfItsScreensSize) {
  const std::vector<PictureFile> files = allPictureFiles();
  ASSERT_EQ(files.size(), mdlMain::kPerpetualCalendar ? 40u : 37u);
  for (const PictureFile& f : files) {
    SCOPED_TRACE(f.name);
    const std::string data = readFile(programFolder() / f.name);
    // Must stop the test here: on data shorter than two bytes, size() - 2 below would wrap and
    // substr would throw.
    ASSERT_GT(data.size(), 4u);
    EXPECT_EQ(data.substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(data.substr(data.size() - 2), "\xFF\xD9");
    const FrameHeader frame = frameHeader(data);
    EXPECT_EQ(frame.marker, 0xC0) << "not a baseline JPEG";
    EXPECT_EQ(frame.components, 3);
    const DecodedPicture picture = decodeJpeg(programFolder() / f.name);
    EXPECT_EQ(picture.width, f.width);
    EXPECT_EQ(picture.height, f.height);
  }
}

class GeneratorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the string must be writable and is read back
    // afterwards as the folder's name.
    std::string pattern = (fs::temp_directory_path() / "tevorin-pictures-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }
  // Runs the generator into the folder; returns its exit status, its messages in *errors.
  int run(const fs::path& folder, std::string* errors = nullptr) {
    // Kept beside the output folders, not in them, so the log never shows up in filesBelow.
    const fs::path log = scratch_ / "stderr.txt";
    const std::string command =
        "'" + generator().string() + "' '" + folder.string() + "' 2>'" + log.string() + "'";
    const int status = std::system(command.c_str());
    if (errors) *errors = readFile(log);
    fs::remove(log);
    return status;
  }
  fs::path scratch_;
};

std::set<std::string> filesBelow(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Relative names make the set comparable with PictureFile::name, such as "5/3.jpg".
    if (!entry.is_directory()) names.insert(entry.path().lexically_relative(folder).string());
  }
  return names;
}

TEST_F(GeneratorRun, WritesTheSameBytesEveryTimeAndNothingElse) {
  ASSERT_EQ(run(scratch_ / "first"), 0);
  ASSERT_EQ(run(scratch_ / "second"), 0);
  std::set<std::string> expected;
  for (const PictureFile& f : allPictureFiles()) expected.insert(f.name);
  // Set equality catches both a missing picture and a stray extra file.
  EXPECT_EQ(filesBelow(scratch_ / "first"), expected);
  for (const std::string& name : expected) {
    const std::string first = readFile(scratch_ / "first" / name);
    EXPECT_FALSE(first.empty()) << name;
    // Compared inside EXPECT_TRUE so that a mismatch prints the name, not the binary contents.
    EXPECT_TRUE(first == readFile(scratch_ / "second" / name)) << name << " differs between runs";
    EXPECT_TRUE(first == readFile(programFolder() / name)) << name << " differs from the build's";
  }
}

TEST_F(GeneratorRun, FailsNamingAFolderItCannotWriteTo) {
  // A regular file at this path blocks the folder whatever the user's permissions, so the failure
  // does not depend on who runs the test.
  const fs::path blocked = scratch_ / "blocked";
  { std::ofstream(blocked) << "a file where the folder should be"; }
  std::string errors;
  EXPECT_NE(run(blocked, &errors), 0);
  EXPECT_NE(errors.find(blocked.string()), std::string::npos) << errors;
}

}  // namespace
}  // namespace picturetest
