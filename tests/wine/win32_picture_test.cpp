// The Windows drawing surface and shell object, run under Wine: the seam's pixel rules, the
// bitmap files it writes, what a failed load or save leaves behind, and its text.
#include "platform/win32/win32_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/win32_files.h"
#include "platform/win32/win32_shell.h"
#include "tests/jpeg_kinds/jpeg_kinds.h"
#include "tests/pen_rules/pen_rules.h"

namespace {

// A colour whose three bytes differ, so that a swap of red and blue shows.
constexpr platform::Color kPen = 0x00336699;  // red 0x99, green 0x66, blue 0x33

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
constexpr Rgb kPenRgb{0x99, 0x66, 0x33};

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

template <class T>
T field(const std::vector<std::uint8_t>& data, std::size_t offset) {
  T value;
  std::memcpy(&value, data.data() + offset, sizeof value);
  return value;
}

// A bitmap file as written by the surface, read without the system's help.
struct Bitmap {
  explicit Bitmap(const std::string& path) : data(readFile(path)) {
    EXPECT_GE(data.size(), 54u) << path;
    if (data.size() < 54) return;
    width = field<std::int32_t>(data, 18);
    height = field<std::int32_t>(data, 22);
    offset = field<std::uint32_t>(data, 10);
    stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  }
  Rgb at(int x, int y) const {  // rows are stored bottom-up
    const std::size_t p = offset + static_cast<std::size_t>(height - 1 - y) * stride + 3u * x;
    return {data[p + 2], data[p + 1], data[p]};
  }
  std::vector<std::uint8_t> data;
  int width = 0, height = 0;
  std::uint32_t offset = 0;
  std::size_t stride = 0;
};

class Win32Picture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    folder = std::string(temp) + "tevorin-picture-test-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
  }
  void TearDown() override {
    for (const std::string& name : filesInFolder()) DeleteFileA((folder + "\\" + name).c_str());
    RemoveDirectoryA(folder.c_str());
    CoUninitialize();
  }
  std::vector<std::string> filesInFolder() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
  }
  Bitmap saved(win32::Win32Surface& picture) {
    const std::string path = file("saved.bmp");
    picture.savePicture(path);
    return Bitmap(path);
  }
  std::string file(const std::string& name) const { return folder + "\\" + name; }

  std::string folder;
};

TEST_F(Win32Picture, BlankSurfaceSavesAsUncompressed24BitBitmap) {
  win32::Win32Surface picture;
  const Bitmap bmp = saved(picture);
  ASSERT_EQ(bmp.width, 249);
  ASSERT_EQ(bmp.height, 161);  // positive: bottom-up rows
  EXPECT_EQ(bmp.data[0], 'B');
  EXPECT_EQ(bmp.data[1], 'M');
  EXPECT_EQ(field<std::uint16_t>(bmp.data, 28), 24);  // bits per pixel
  EXPECT_EQ(field<std::uint32_t>(bmp.data, 30), 0u);  // BI_RGB
  EXPECT_EQ(bmp.offset, 54u);
  // 249 pixels of 3 bytes make 747 bytes, padded to 748 per row.
  EXPECT_EQ(bmp.data.size(), 54u + 748u * 161u);
  EXPECT_EQ(field<std::uint32_t>(bmp.data, 2), bmp.data.size());
}

// Every pixel of the image is the pen's colour exactly where the rules put the box or
// line, and is left as it was everywhere else.
class Win32PictureShapes : public Win32Picture,
                           public ::testing::WithParamInterface<penrules::Shape> {};

TEST_P(Win32PictureShapes, PaintExactlyThePixelsOfTheRules) {
  const penrules::Shape& s = GetParam();
  win32::Win32Surface picture;
  const Bitmap before = saved(picture);
  ASSERT_EQ(before.width, penrules::kWidth);
  ASSERT_EQ(before.height, penrules::kHeight);
  picture.setPenColor(kPen);
  if (s.box) {
    picture.drawBox(s.x1, s.y1, s.x2, s.y2);
  } else {
    picture.drawLine(s.x1, s.y1, s.x2, s.y2);
  }
  const Bitmap after = saved(picture);
  ASSERT_EQ(after.width, penrules::kWidth);
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      if (penrules::paints(s, x, y, platform::kPenWidth)) {
        ASSERT_EQ(after.at(x, y), kPenRgb) << s.name << " at " << x << ", " << y;
      } else {
        ASSERT_EQ(after.at(x, y), before.at(x, y)) << s.name << " at " << x << ", " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Win32PictureShapes, ::testing::ValuesIn(penrules::kShapes),
                         [](const ::testing::TestParamInfo<penrules::Shape>& info) {
                           return "case" + std::to_string(info.index);
                         });

TEST_F(Win32Picture, LoadedPictureReplacesTheWholeContent) {
  win32::Win32Surface picture;
  picture.setPenColor(kPen);
  picture.drawBox(0, 0, 248, 160);
  picture.loadPicture(TEVORIN_TEST_GUIDE_PICTURE);
  const Bitmap bmp = saved(picture);
  ASSERT_EQ(bmp.width, 1440);
  ASSERT_EQ(bmp.height, 900);
  EXPECT_NE(bmp.at(0, 0), kPenRgb);
  EXPECT_NE(bmp.at(248, 160), kPenRgb);
}

TEST_F(Win32Picture, PaintPictureCopiesRectanglesClippedAndAFailureChangesNothing) {
  win32::Win32Surface whole;
  whole.loadPicture(TEVORIN_TEST_GUIDE_PICTURE);
  const Bitmap source = saved(whole);
  win32::Win32Surface picture;  // 249 x 161 before any load
  picture.setPenColor(kPen);
  picture.drawBox(0, 0, 248, 160);
  const Bitmap before = saved(picture);
  const platform::PictureCopy copies[] = {
      {1000, 60, 50, 40, 10, 10},     // whole
      {1400, 880, 100, 100, 230, 150},  // cut at the picture's and the image's corners
      {-5, 0, 10, 10, -3, 100},       // cut at the picture's and the image's left
  };
  picture.paintPicture(TEVORIN_TEST_GUIDE_PICTURE, copies);
  const Bitmap bmp = saved(picture);
  const auto copied = [&](int dx, int dy, int sx, int sy, int w, int h) {
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) wrong += !(bmp.at(dx + x, dy + y) == source.at(sx + x, sy + y));
    }
    return wrong;
  };
  EXPECT_EQ(copied(10, 10, 1000, 60, 50, 40), 0);
  EXPECT_EQ(copied(230, 150, 1400, 880, 19, 11), 0);
  EXPECT_EQ(copied(2, 100, 0, 0, 5, 10), 0);
  for (const auto& [x, y] : {std::pair{0, 0}, {9, 9}, {60, 10}, {7, 100}, {1, 100}, {229, 149}}) {
    EXPECT_EQ(bmp.at(x, y), before.at(x, y)) << "(" << x << ", " << y << ") was not to be painted";
  }

  const std::string missing = file("none.jpg");
  try {
    picture.paintPicture(missing, copies);
    ADD_FAILURE() << "a missing picture was painted";
  } catch (const platform::ProgramError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_EQ(saved(picture).data, bmp.data);
}

// The JPEG kinds photo editors save (grey, progressive, CMYK with and without the Adobe
// mark, YCCK), decoded to the colours they show.
class Win32PictureKinds : public Win32Picture,
                          public ::testing::WithParamInterface<jpegkinds::Kind> {};

TEST_P(Win32PictureKinds, DecodeToTheColoursTheyShow) {
  const jpegkinds::Kind& kind = GetParam();
  win32::Win32Surface picture;
  picture.loadPicture(std::string(TEVORIN_TEST_JPEG_KINDS) + "\\" + kind.file);
  const Bitmap bmp = saved(picture);
  ASSERT_EQ(bmp.width, 16);
  ASSERT_EQ(bmp.height, 16);
  for (const auto& spot : jpegkinds::kSpots) {
    const Rgb got = bmp.at(spot.x, spot.y);
    const auto rgb = static_cast<std::uint32_t>(got.r << 16 | got.g << 8 | got.b);
    EXPECT_LE(jpegkinds::farthest(rgb, kind.*spot.colour), 4)
        << spot.x << "," << spot.y << ": " << std::hex << rgb;
  }
}

INSTANTIATE_TEST_SUITE_P(PhotoEditorFiles, Win32PictureKinds,
                         ::testing::ValuesIn(jpegkinds::kKinds),
                         [](const auto& info) { return jpegkinds::testName(info.param); });

TEST_F(Win32Picture, FailedLoadNamesTheFileAndKeepsTheContent) {
  const std::vector<std::uint8_t> good = readFile(TEVORIN_TEST_GUIDE_PICTURE);
  ASSERT_GT(good.size(), 1000u);
  std::vector<std::uint8_t> garbage = {0xFF, 0xD8};
  for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 7919 % 251));
  garbage.insert(garbage.end(), {0xFF, 0xD9});
  // The user's words after the file's name; a failed call follows on a second line.
  const struct {
    const char* name;
    std::vector<std::uint8_t> content;
    bool exists;
    const char* says;
  } cases[] = {
      {"missing.jpg", {}, false, " cannot be found.\nCreateFileA failed: "},
      {"empty.jpg", {}, true, " cannot be read: the file is not a complete JPEG picture"},
      {"cut-off.jpg", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2), true,
       " cannot be read: "},
      {"not-a-picture.jpg", garbage, true, " cannot be read"},
      {"png-inside.jpg", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, true, " cannot be read: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file(c.name);
    if (c.exists) writeFile(path, c.content);
    win32::Win32Surface picture;
    picture.setPenColor(kPen);
    picture.drawBox(10, 10, 40, 40);
    try {
      picture.loadPicture(path);
      ADD_FAILURE() << "loaded";
    } catch (const platform::ProgramError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("The picture " + path + c.says, 0), 0u) << error.what();
    }
    const Bitmap bmp = saved(picture);
    EXPECT_EQ(bmp.width, 249);
    EXPECT_EQ(bmp.at(10, 10), kPenRgb);
    EXPECT_EQ(bmp.at(40, 40), kPenRgb);
  }
}

TEST_F(Win32Picture, SaveReplacesTheFileWholeAndLeavesNothingElse) {
  const std::string path = file("currwall.bmp");
  writeFile(path, std::vector<std::uint8_t>(100000, 0xAB));
  win32::Win32Surface picture;
  picture.savePicture(path);
  EXPECT_EQ(Bitmap(path).data.size(), 54u + 748u * 161u);
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"currwall.bmp"});
}

TEST_F(Win32Picture, SaveIntoAMissingFolderNamesTheFile) {
  const std::string path = file("no such folder") + "\\currwall.bmp";
  win32::Win32Surface picture;
  try {
    picture.savePicture(path);
    ADD_FAILURE() << "saved";
  } catch (const platform::ProgramError& error) {
    EXPECT_EQ(std::string(error.what())
                  .rfind("The picture " + path + " cannot be saved: its folder cannot be found.\nCreateFileA failed: ", 0),
              0u)
        << error.what();
  }
}

// A read that fails leaves the caller's buffer as it was; a replace that fails leaves what
// was at the path and no temporary file beside it.
TEST_F(Win32Picture, FailedFileCallsLeaveWhatWasThere) {
  std::vector<std::uint8_t> data = {1, 2, 3};
  const platform::Result read =
      win32::readWholeFile(file("missing.jpg"), win32::kPictureFileLimit, data);
  EXPECT_FALSE(read);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{1, 2, 3}));

  // A folder in the way of the file: the move over it fails after the temporary file is
  // written.
  const std::string blocked = file("currwall.bmp");
  ASSERT_TRUE(CreateDirectoryA(blocked.c_str(), nullptr));
  const platform::Result written = win32::replaceFileWhole(blocked, {4, 5, 6});
  EXPECT_FALSE(written);
  EXPECT_TRUE(GetFileAttributesA(blocked.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"currwall.bmp"});
  RemoveDirectoryA(blocked.c_str());
}

// The JPEG data with the size in its frame header replaced.
std::vector<std::uint8_t> withClaimedSize(std::vector<std::uint8_t> jpeg, int width, int height) {
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {  // SOFn: FF Cn, length, precision, height, width
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height & 0xFF);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
      break;
    }
  }
  return jpeg;
}

// Files that cannot be month pictures: each is refused at once, before the decoder takes
// memory for it, with an error that names it, and the surface keeps its content.
TEST_F(Win32Picture, PipesDevicesHugeFilesAndHugeClaimsAreRefusedNamingTheFile) {
  const std::string special = TEVORIN_TEST_SPECIAL_FILES;
  const std::string huge = file("huge.jpg");
  const HANDLE h = CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(win32::kPictureFileLimit) + 1;
  ASSERT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h));
  CloseHandle(h);
  const std::vector<std::uint8_t> good = readFile(TEVORIN_TEST_GUIDE_PICTURE);
  writeFile(file("wide.jpg"), withClaimedSize(good, 32512, 15103));
  writeFile(file("square.jpg"), withClaimedSize(good, 32767, 32767));
  writeFile(file("long.jpg"), withClaimedSize(good, 16385, 16));  // few pixels, one side too long
  writeFile(file("claims.jpg"), withClaimedSize(good, 16384, 16384));  // within the bound
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {special + "\\fifo.jpg", "not a file on a disk"},
      {special + "\\zero.jpg", "not a file on a disk"},
      {huge, "larger than 64 MB"},
      {file("wide.jpg"), "at most 16384 x 16384"},
      {file("square.jpg"), "at most 16384 x 16384"},
      {file("long.jpg"), "picture size 16385 x 16 is larger than any screen needs (at most 16384 x 16384)"},
      {file("claims.jpg"), "too small for a picture of 16384 x 16384"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    win32::Win32Surface picture;
    picture.setPenColor(kPen);
    picture.drawBox(10, 10, 40, 40);
    try {
      picture.loadPicture(c.path);
      ADD_FAILURE() << "loaded";
    } catch (const platform::ProgramError& error) {
      EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
    const Bitmap bmp = saved(picture);
    EXPECT_EQ(bmp.width, 249);
    EXPECT_EQ(bmp.at(10, 10), kPenRgb);
  }
}

TEST_F(Win32Picture, TheNextSaveRemovesWhatAnEndedWriterLeft) {
  const std::vector<std::string> stale = {"currwall.bmp.0000abcd.tmp", "currwall.bmp.12345678.tmp"};
  // Not ours to remove: another file's temporary file and names that only look alike.
  const std::vector<std::string> kept = {"grid1440.bmp.0000abcd.tmp", "currwall.bmp.0000abcg.tmp",
                                         "currwall.bmp.000abcd.tmp", "ctv1A2B.tmp"};
  for (const auto& name : stale) writeFile(file(name), {1, 2, 3});
  for (const auto& name : kept) writeFile(file(name), {4, 5, 6});
  // A temporary file whose writer is still at work: it keeps the file open.
  writeFile(file("currwall.bmp.00000001.tmp"), {7});
  const HANDLE busy = CreateFileA(file("currwall.bmp.00000001.tmp").c_str(), GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);

  win32::Win32Surface picture;
  picture.savePicture(file("currwall.bmp"));
  CloseHandle(busy);
  std::vector<std::string> expected = kept;
  expected.push_back("currwall.bmp");
  expected.push_back("currwall.bmp.00000001.tmp");
  std::vector<std::string> names = filesInFolder();
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST(Win32Shell, MyDocumentsIsAnExistingFolderWithoutTrailingSeparator) {
  win32::Win32Shell shell;
  const auto folders = shell.specialFolders();
  const std::string documents = folders->item("MyDocuments");
  ASSERT_FALSE(documents.empty());
  EXPECT_NE(documents.back(), '\\');
  const DWORD attributes = GetFileAttributesA(documents.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << documents;
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY) << documents;
  EXPECT_EQ(folders->item("NoSuchFolder"), "");
}

// A Documents folder that the user's settings name but that is gone: the message names it
// in the user's words, with the call and its code on the second line.
TEST(Win32Shell, AMissingDocumentsFolderIsNamedInTheUsersWords) {
  const wchar_t* folders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, folders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key), ERROR_SUCCESS);
  wchar_t before[MAX_PATH] = {};
  DWORD type = 0, size = sizeof before;
  const bool had = RegQueryValueExW(key, L"Personal", nullptr, &type, reinterpret_cast<BYTE*>(before), &size) == ERROR_SUCCESS;
  const wchar_t gone[] = L"C:\\Gone\\Documents";
  ASSERT_EQ(RegSetValueExW(key, L"Personal", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(gone), sizeof gone),
            ERROR_SUCCESS);
  std::string said;
  try {
    (void)win32::Win32Shell().specialFolders()->item("MyDocuments");
  } catch (const platform::ProgramError& error) {
    said = error.what();
  }
  if (had) {
    RegSetValueExW(key, L"Personal", 0, type, reinterpret_cast<const BYTE*>(before), size);
  } else {
    RegDeleteValueW(key, L"Personal");
  }
  RegCloseKey(key);
  EXPECT_EQ(said.rfind("Your Documents folder C:\\Gone\\Documents cannot be found.\n"
                       "SHGetKnownFolderPath(FOLDERID_Documents) failed: ",
                       0),
            0u)
      << said;
}

// Text written on a blank surface, and the rectangle its ink covers.
struct Ink {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int pixels = 0;
  bool exactColour = false;  // some pixel is the look's colour itself, not a blend
};

class Win32PictureText : public Win32Picture {
 protected:
  Ink printed(const std::string& text, const platform::TextBox& box, platform::TextLook look) {
    win32::Win32Surface picture;
    const Bitmap before = saved(picture);
    picture.printText(text, box, look);
    const Bitmap after = saved(picture);
    Ink ink;
    for (int y = 0; y < after.height; ++y) {
      for (int x = 0; x < after.width; ++x) {
        if (after.at(x, y) == before.at(x, y)) continue;
        ++ink.pixels;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ink.exactColour = ink.exactColour || after.at(x, y) == kPenRgb;
      }
    }
    return ink;
  }
};

constexpr platform::TextLook kLook{"DejaVu Sans", 400, kPen, platform::TextAlign::Left};

// The text's ink stays inside its box, at the largest size that fits: as high as the box
// allows where the box is wide, as wide as the box where it is narrow; centred or at the
// left as the look says.
TEST_F(Win32PictureText, TextFillsItsBoxAtTheLargestSizeThatFitsAndStaysInside) {
  struct Case {
    const char* name;
    const char* text;
    platform::TextBox box;
    platform::TextAlign align;
    bool widthBound;  // the box's width, not its height, sets the size
  };
  const Case cases[] = {
      {"wide box, left", "Dezember", {10, 20, 230, 40}, platform::TextAlign::Left, false},
      {"wide box, centred", "Mo", {40, 30, 160, 30}, platform::TextAlign::Center, false},
      {"narrow box, centred", "Dezember", {20, 40, 90, 60}, platform::TextAlign::Center, true},
      {"narrow box, left", "Wednesday", {5, 100, 120, 50}, platform::TextAlign::Left, true},
      {"Cyrillic", "Декабрь", {20, 40, 90, 60}, platform::TextAlign::Center, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TextLook look = kLook;
    look.align = c.align;
    const Ink ink = printed(c.text, c.box, look);
    ASSERT_GT(ink.pixels, 0);
    EXPECT_TRUE(ink.exactColour);
    EXPECT_GE(ink.left, c.box.x);
    EXPECT_GE(ink.top, c.box.y);
    EXPECT_LT(ink.right, c.box.x + c.box.width);
    EXPECT_LT(ink.bottom, c.box.y + c.box.height);
    const int width = ink.right - ink.left + 1;
    const int height = ink.bottom - ink.top + 1;
    if (c.widthBound) {
      EXPECT_GE(width, c.box.width * 85 / 100) << "ink " << width << " wide";
      EXPECT_LT(height, c.box.height * 3 / 4);
    } else {
      // Capitals take about seven tenths of a line of DejaVu Sans.
      EXPECT_GE(height, c.box.height * 6 / 10) << "ink " << height << " high";
    }
    const int leftMargin = ink.left - c.box.x;
    const int rightMargin = c.box.x + c.box.width - 1 - ink.right;
    if (c.align == platform::TextAlign::Center) {
      EXPECT_LE(std::abs(leftMargin - rightMargin), 4) << leftMargin << " | " << rightMargin;
    } else {
      EXPECT_LE(leftMargin, c.box.height / 8);
    }
    // Vertically centred: the ink's middle near the box's.
    const int middle = (ink.top + ink.bottom) / 2 - (c.box.y + c.box.height / 2);
    EXPECT_LE(std::abs(middle), c.box.height / 6) << "ink's middle " << middle << " off";
  }
}

TEST_F(Win32PictureText, BoldWritesMoreInkThanRegular) {
  platform::TextLook bold = kLook;
  bold.weight = 700;
  const platform::TextBox box{10, 40, 200, 40};
  const int regular = printed("Dezember", box, kLook).pixels;
  EXPECT_GT(printed("Dezember", box, bold).pixels, regular * 6 / 5);
}

// A character the card's font lacks is written with an installed font that has it, and
// one that no font has is reported.
TEST_F(Win32PictureText, CharactersTheCardFontLacksComeFromAnotherInstalledFont) {
  win32::SystemFonts fonts;
  const std::vector<win32::FontRun> runs = fonts.runs(L"12\u6708", L"DejaVu Sans");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].face, L"DejaVu Sans");
  EXPECT_EQ(runs[0].text, L"12");
  EXPECT_NE(runs[1].face, L"DejaVu Sans");
  EXPECT_EQ(runs[1].text, L"\u6708");
  // Spaces stay in the run of the script they stand in.
  EXPECT_EQ(fonts.runs(L"\u5341 \u6708", L"DejaVu Sans").size(), 1u);

  win32::Win32Surface picture;
  EXPECT_TRUE(picture.canShowText("Dezember Декабрь Δεκέμβριος 十二月"));
  EXPECT_FALSE(picture.canShowText("Dezember \xcd\xb8"));  // U+0378, no character at all
  EXPECT_FALSE(picture.canShowText("\xf0\x9f\x93\x85"));  // beyond what GDI tells of fonts
}

}  // namespace
