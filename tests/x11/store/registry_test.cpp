// The .reg settings store: what reaches the file, what is read back, what becomes of a
// store it cannot understand, and that what it accepts it writes back unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/store/x11_registry.h"
#include "platform/x11/files/x11_utf8.h"
#include "tests/x11/temp_folder.h"

namespace {

using platform::HKEY;
using platform::HKEY_CURRENT_USER;
using x11::RegistryStore;
using x11test::readFile;
using x11test::TempFolder;
using x11test::writeFile;

platform::LONG setString(RegistryStore& store, HKEY key, const char* name, const std::string& value) {
  return store.setValue(key, name, platform::REG_SZ,
                        reinterpret_cast<const std::uint8_t*>(value.c_str()),
                        static_cast<platform::DWORD>(value.size() + 1));
}

// A first start: the store, and its folders, come with the first value written.
TEST(RegistryStore, AFirstStoreIsWrittenWithItsFirstValue) {
  TempFolder dir;
  const std::string path = dir / "config/calendar-tevorin/user.reg";
  RegistryStore store(path);
  HKEY key = 0;
  ASSERT_EQ(store.openKey(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), 0);
  EXPECT_FALSE(std::filesystem::exists(path)) << "an empty store is not written";
  ASSERT_EQ(setString(store, key, "WallpaperStyle", "2"), 0);
  ASSERT_EQ(store.flush(key), 0);
  EXPECT_EQ(readFile(path),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"WallpaperStyle\"=\"2\"\r\n");
  EXPECT_EQ(store.close(key), 0);
}

// The program's store gathers SetWallpaper's flushes: the file keeps its old values,
// all of them, until writePending() writes the new ones together; a value set to what
// the file holds writes nothing at all.
TEST(RegistryStore, GatheredFlushesReachTheFileTogetherInOneWrite) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  const std::string before =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
      "\"TileWallpaper\"=\"1\"\r\n\"WallpaperStyle\"=\"0\"\r\n\"Wallpaper\"=\"/old.bmp\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\r\n@=\"kept\"\r\n";
  writeFile(path, before);
  auto inode = [&] {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto firstInode = inode();
  RegistryStore store(path);
  store.gatherFlushes();
  auto saveRegString = [&](const char* name, const std::string& value) {
    HKEY key = 0;
    EXPECT_EQ(store.openKey(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), 0);
    EXPECT_EQ(setString(store, key, name, value), 0);
    EXPECT_EQ(store.flush(key), 0);
    EXPECT_EQ(store.close(key), 0);
  };
  saveRegString("TileWallpaper", "0");
  EXPECT_EQ(readFile(path), before) << "written at the first flush";
  saveRegString("WallpaperStyle", "2");
  EXPECT_EQ(store.writeString(x11::kDesktopKeyPath, "Wallpaper", "/home/ann/currwall.bmp"), 0);
  EXPECT_EQ(readFile(path), before) << "written before writePending";
  EXPECT_EQ(inode(), firstInode);
  // Read back while pending: the values as set, not as the file has them.
  EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "TileWallpaper"), "0");

  ASSERT_EQ(store.writePending(), 0);
  const std::string after =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
      "\"TileWallpaper\"=\"0\"\r\n\"WallpaperStyle\"=\"2\"\r\n"
      "\"Wallpaper\"=\"/home/ann/currwall.bmp\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\r\n@=\"kept\"\r\n";
  EXPECT_EQ(readFile(path), after);
  EXPECT_EQ(x11test::listFolder(dir.path()), "user.reg ") << "no temporary file is left";

  // The next refresh sets the same values: the file is not replaced.
  const auto writtenInode = inode();
  EXPECT_NE(writtenInode, firstInode);
  saveRegString("TileWallpaper", "0");
  saveRegString("WallpaperStyle", "2");
  EXPECT_EQ(store.writeString(x11::kDesktopKeyPath, "Wallpaper", "/home/ann/currwall.bmp"), 0);
  ASSERT_EQ(store.writePending(), 0);
  EXPECT_EQ(inode(), writtenInode);
  EXPECT_EQ(readFile(path), after);
}

// A program that ends with values pending still writes them.
TEST(RegistryStore, PendingValuesAreWrittenWhenTheStoreGoes) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  {
    RegistryStore store(path);
    store.gatherFlushes();
    ASSERT_EQ(store.writeString(x11::kDesktopKeyPath, "TileWallpaper", "1"), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_EQ(RegistryStore(path).readString(x11::kDesktopKeyPath, "TileWallpaper"), "1");
}

TEST(RegistryStore, FlushWritesTheFileWholeAndAFreshStoreReadsItBack) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  writeFile(path,
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"
            "\"TileWallpaper\"=\"1\"\n"
            "\"Dots\"=dword:0000001f\n"
            "\"Blob\"=hex:01,02,\\\n  03\n\n"
            "[HKEY_CURRENT_USER\\Software\\Other]\n"
            "@=\"kept\"\n");
  RegistryStore store(path);
  HKEY key = 0;
  ASSERT_EQ(store.openKey(HKEY_CURRENT_USER, "control panel\\desktop", &key), 0);  // any case
  EXPECT_EQ(setString(store, key, "tilewallpaper", "0"), 0);
  EXPECT_EQ(setString(store, key, "Wallpaper", "C:\\Users\\\"ann\"\\currwall.bmp"), 0);
  EXPECT_EQ(readFile(path).find("\"Wallpaper\""), std::string::npos) << "written before the flush";
  ASSERT_EQ(store.flush(key), 0);
  ASSERT_EQ(store.close(key), 0);

  EXPECT_EQ(readFile(path),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
            "\"TileWallpaper\"=\"0\"\r\n"
            "\"Dots\"=dword:0000001f\r\n"
            "\"Blob\"=hex:01,02,\\\r\n  03\r\n"
            "\"Wallpaper\"=\"C:\\\\Users\\\\\\\"ann\\\"\\\\currwall.bmp\"\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
            "@=\"kept\"\r\n");
  EXPECT_EQ(x11test::listFolder(dir.path()), "user.reg ") << "no temporary file is left";

  RegistryStore again(path);
  EXPECT_EQ(again.readString(x11::kDesktopKeyPath, "Wallpaper"), "C:\\Users\\\"ann\"\\currwall.bmp");
  EXPECT_EQ(again.readString(x11::kDesktopKeyPath, "TileWallpaper"), "0");
  EXPECT_EQ(again.readString("HKEY_CURRENT_USER\\Software\\Other", ""), "kept");
}

TEST(RegistryStore, OpeningAMissingKeyFailsAndCreatesNothing) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  const std::string content =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n";
  writeFile(path, content);
  RegistryStore store(path);
  HKEY key = 12345;
  EXPECT_EQ(store.openKey(HKEY_CURRENT_USER, "Software\\Missing", &key), x11::kErrorFileNotFound);
  EXPECT_EQ(key, 12345) << "the result is left alone";
  // What SaveRegString then does with the unopened handle: every call fails harmlessly.
  HKEY none = 0;
  EXPECT_EQ(setString(store, none, "TileWallpaper", "0"), x11::kErrorInvalidHandle);
  EXPECT_EQ(store.flush(none), x11::kErrorInvalidHandle);
  EXPECT_EQ(store.close(none), x11::kErrorInvalidHandle);
  EXPECT_EQ(store.writeString("HKEY_CURRENT_USER\\Software\\Missing", "Wallpaper", "x"),
            x11::kErrorFileNotFound);
  EXPECT_EQ(readFile(path), content);
}

// As on Windows, the desktop settings key is there even when the file does not name it.
TEST(RegistryStore, TheDesktopKeyAlwaysExists) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  writeFile(path, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n@=\"kept\"\n");
  RegistryStore store(path);
  HKEY key = 0;
  ASSERT_EQ(store.openKey(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), 0);
  ASSERT_EQ(setString(store, key, "WallpaperStyle", "2"), 0);
  ASSERT_EQ(store.flush(key), 0);
  ASSERT_EQ(store.close(key), 0);
  EXPECT_EQ(readFile(path),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software]\r\n@=\"kept\"\r\n\r\n"
            "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"WallpaperStyle\"=\"2\"\r\n");
}

TEST(RegistryStore, RejectsWhatTheFormatCannotHold) {
  TempFolder dir;
  RegistryStore store(dir / "user.reg");
  HKEY key = 0;
  ASSERT_EQ(store.openKey(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), 0);
  const std::uint8_t one[] = {1, 0, 0, 0};
  EXPECT_EQ(store.setValue(key, "Number", 4 /* REG_DWORD */, one, 4), x11::kErrorInvalidParameter);
  EXPECT_EQ(store.openKey(HKEY_CURRENT_USER, "\\Control Panel", &key), x11::kErrorBadPathname);
}

// Strings that a quoted .reg string cannot hold are kept as the registry editor writes
// them, hex(1): with their UTF-16LE code units, and read back as they were written; the
// file stays UTF-8 text, and a plain string stays quoted beside them.
TEST(RegistryStore, StoresAnyStringAndReadsItBackEqual) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  const std::pair<const char*, std::string> values[] = {
      {"Wallpaper", "/home/two\nlines/Documents/currwall.bmp"},
      {"Return", "ends\r"},
      {"Bytes", "/home/H\xff\xfe/currwall.bmp"},                     // not UTF-8
      {"Mixed", "\xc3\xa9\xc3\n\xf0\x9f\x93\x85 \xed\xa0\x80"},  // é, half of one, a newline, an emoji, a surrogate's bytes
      {"Plain", "C:\\Users\\Zo\xc3\xab\\currwall.bmp"},
  };
  {
    RegistryStore store(path);
    for (const auto& [name, value] : values) {
      EXPECT_EQ(store.writeString(x11::kDesktopKeyPath, name, value), 0) << name;
    }
  }
  const std::string file = readFile(path);
  EXPECT_TRUE(x11::isUtf8(file)) << file;
  EXPECT_NE(file.find("\"Wallpaper\"=hex(1):2f,00,68,00,"), std::string::npos) << file;
  EXPECT_NE(file.find("\"Bytes\"=hex(1):"), std::string::npos) << file;
  EXPECT_NE(file.find("48,00,ff,dc,fe,dc,2f,00"), std::string::npos) << "the bytes as lone low surrogates: " << file;
  EXPECT_NE(file.find("\"Plain\"=\"C:\\\\Users"), std::string::npos) << file;
  RegistryStore again(path);
  for (const auto& [name, value] : values) EXPECT_EQ(again.readString(x11::kDesktopKeyPath, name), value) << name;
}

// Stores that cannot be parsed: each is moved aside whole, with a line on standard error,
// and a new store takes its place, so that the style is recorded again.
TEST(RegistryStore, ACorruptStoreIsMovedAsideAndANewOneTakesItsPlace) {
  const std::string desktop = "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n";
  const std::string header = "Windows Registry Editor Version 5.00\n";
  const std::vector<std::string> corrupt = {
      "",                                                       // empty
      "REGEDIT9\n" + desktop,                                   // wrong header
      header + "\"TileWallpaper\"=\"0\"\n",                      // value outside any key
      header + desktop + "\"TileWallpaper\"=\"0\n",              // unterminated string
      header + desktop + "\"Wallpaper\"=\"C:\\temp\"\n",         // unknown escape
      header + desktop + "\"TileWallpaper\"=dword:12\n",         // short dword
      header + desktop + "TileWallpaper=0\n",                     // unquoted name
      header + "[HKEY_CURRENT_USER\\Control Panel\\Desktop\n",   // open bracket
      header + "[HKEY_LOCAL_MACHINE\\Software]\n",                // another root
      std::string("\xFF\xFE" "W\0i\0", 6) + std::string("\0\xD8", 2),  // UTF-16, cut in a pair
      std::string("\x89PNG\r\n\x1a\n\0\0", 10),                  // not text at all
  };
  for (const std::string& content : corrupt) {
    SCOPED_TRACE(content);
    TempFolder dir;
    const std::string path = dir / "user.reg";
    writeFile(path, content);
    RegistryStore store(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.writeString(x11::kDesktopKeyPath, "WallpaperStyle", "2"), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "WallpaperStyle"), "2");

    std::string aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().filename().string().rfind("user.reg.corrupt-", 0) == 0) aside = entry.path().string();
    }
    ASSERT_FALSE(aside.empty()) << x11test::listFolder(dir.path());
    EXPECT_EQ(readFile(aside), content) << "moved aside whole";
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find(aside), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(readFile(path),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"WallpaperStyle\"=\"2\"\r\n");
  }
}

TEST(RegistryStore, AStoreMovedAsideTwiceInOneSecondKeepsBoth) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  for (const char* content : {"first", "second"}) {
    writeFile(path, content);
    RegistryStore store(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "TileWallpaper"), std::nullopt);
    testing::internal::GetCapturedStderr();
  }
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string() != "user.reg") kept.push_back(readFile(entry.path().string()));
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST(RegistryStore, AnUnreadableStoreGivesErrorCodes) {
  TempFolder dir;
  // A folder where the file should be cannot be read as a store, even by the superuser.
  const std::string path = dir / "user.reg";
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  RegistryStore store(path);
  HKEY key = 0;
  EXPECT_EQ(store.openKey(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), x11::kErrorRegistryIoFailed);
  EXPECT_EQ(store.writeString(x11::kDesktopKeyPath, "Wallpaper", "x"), x11::kErrorRegistryIoFailed);
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(RegistryStore, AStoreThatCannotBeWrittenReportsTheFlush) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  writeFile(path, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n");
  RegistryStore store(path);
  HKEY key = 0;
  ASSERT_EQ(store.openKey(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), 0);
  ASSERT_EQ(setString(store, key, "TileWallpaper", "0"), 0);
  std::filesystem::remove(path);
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);  // rename cannot replace a folder
  EXPECT_EQ(store.flush(key), x11::kErrorRegistryIoFailed);
  EXPECT_EQ(x11test::listFolder(dir.path()), "user.reg ");
}

}  // namespace

namespace {

// The UTF-16LE bytes, with the byte order mark, of ASCII or two-byte UTF-8 text.
std::string utf16(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    unsigned code = static_cast<unsigned char>(utf8[i]);
    if (code >= 0xC0) code = (code & 0x1F) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
    out += static_cast<char>(code & 0xFF);
    out += static_cast<char>(code >> 8);
  }
  return out;
}

TEST(RegistryText, WhatItAcceptsItWritesBackToTheSameKeys) {
  const std::string header = "Windows Registry Editor Version 5.00\r\n";
  const std::string desktop = "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n";
  const std::vector<std::string> stores = {
      header,                                                          // no key at all
      header + desktop + "\"Blob\"=hex:01,02,\\",                       // continued at the very end
      header + desktop + "\"Blob\"=hex:01,02,\\\r\n",                   // the same with a line end
      header + desktop + "\"Blob\"=hex:01,\\\n\n\"Next\"=\"x\"\n",        // continued onto an empty line
      header + desktop + "\"Blob\"=hex(2):41,\\\r\n  00,\\\r\n  00\r\n", // continued twice
      header + desktop + "@=\"\"\r\n\"\"=\"default again\"\r\n; a comment\r\n",
      "\xEF\xBB\xBF" + header + desktop + "\"Wallpaper\"=\"/home/ann/Bücher/currwall.bmp\"",
      utf16(header + desktop + "\"Wallpaper\"=\"C:\\\\Users\\\\Zoë\\\\currwall.bmp\"\r\n"),
      header + desktop + desktop + "\"Dots\"=dword:0000001F\r\n",       // a key twice
      // hex(1) data: a string with a line break over two lines, and data that stays raw.
      header + desktop + "\"S\"=hex(1):61,00,0a,00,\\\r\n  62,00,00,00\r\n\"T\"=hex(1):00,d8,00,00\r\n",
  };
  for (const std::string& text : stores) {
    SCOPED_TRACE(text);
    const auto keys = x11::parseRegistryText(text);
    ASSERT_TRUE(keys.has_value());
    const std::string written = x11::serializeRegistryText(*keys);
    const auto again = x11::parseRegistryText(written);
    ASSERT_TRUE(again.has_value()) << written;
    EXPECT_EQ(*again, *keys) << written;
    EXPECT_EQ(x11::serializeRegistryText(*again), written);
  }
}

TEST(RegistryText, Hex1DataIsReadAsAStringOnlyWhenItIsOneThatWritesBackTheSame) {
  struct Case {
    const char* data;
    std::optional<std::string> string;  // nothing: kept as raw data
  } cases[] = {
      {"hex(1):61,00,0a,00,\\\n  62,00,00,00", "a\nb"},
      {"hex(1):41,00,3d,d8,05,dc,00,00", "A\xf0\x9f\x90\x85"},  // a surrogate pair
      {"hex(1):ff,dc,00,00", "\xff"},                            // an escaped byte
      {"hex(1):00,00", ""},
      {"hex(1):61,00", std::nullopt},             // no terminating zero
      {"hex(1):61,00,00", std::nullopt},          // odd length
      {"hex(1):00,d8,00,00", std::nullopt},       // a high surrogate alone
      {"hex(1):41,dc,00,00", std::nullopt},       // a low one that escapes no byte
      {"hex(1):c3,dc,a9,dc,00,00", std::nullopt}, // escaped bytes that are UTF-8 text
      {"hex(1):6,00,00,00", std::nullopt},        // not two digits
      {"hex(2):61,00,00,00", std::nullopt},       // another type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    const auto keys = x11::parseRegistryText(std::string("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"V\"=") +
                                             c.data + "\n");
    ASSERT_TRUE(keys.has_value());
    const x11::RegistryValue& value = keys->at(0).values.at(0);
    EXPECT_EQ(value.isString, c.string.has_value());
    EXPECT_EQ(value.text, c.string.value_or(c.data));
  }
}

// What the registry editor takes besides what it writes: types in any case, comment and
// blank lines among continuation lines, text after a line's data (left out, its line
// named). A line that starts a value or a key ends continued data.
TEST(RegistryText, ReadsTheFormsTheRegistryEditorTakesAndWritesThemBackPlain) {
  struct Case {
    std::string lines;  // after the header and the key
    std::vector<x11::RegistryValue> values;
    std::vector<std::size_t> ignored;  // line numbers, the header being line 1
  } cases[] = {
      {"\"D\"=DWORD:0000001f\n", {{"D", false, "dword:0000001f", ""}}, {}},
      {"\"B\"=HEX:01,FF\n", {{"B", false, "hex:01,FF", ""}}, {}},
      {"\"E\"=Hex(2):41,00,00,00\n", {{"E", false, "hex(2):41,00,00,00", ""}}, {}},
      {"\"S\"=HEX(1):61,00,00,00\n", {{"S", true, "a", "hex(1):61,00,00,00"}}, {}},
      {"\"B\"=hex:01,\\\n; a comment\n\n  \t\n  02\n", {{"B", false, "hex:01,\\\n  02", ""}}, {}},
      {"\"S\"=hex(1):61,00,\\\n  ; within a string\n  62,00,00,00\n", {{"S", true, "ab", "hex(1):61,00,\\\n  62,00,00,00"}}, {}},
      {"\"B\"=hex:01,\\\n\n\"N\"=\"x\"\n", {{"B", false, "hex:01,\\", ""}, {"N", true, "x", ""}}, {}},
      {"\"B\"=hex:01,\\\n[HKEY_CURRENT_USER\\Other]\n", {{"B", false, "hex:01,\\", ""}}, {}},
      {"\"W\"=\"/a.bmp\" ; the picture\n", {{"W", true, "/a.bmp", ""}}, {3}},
      {"\"D\"=dword:00000001 one\n\"E\"=dword:00000002\t\n", {{"D", false, "dword:00000001", ""}, {"E", false, "dword:00000002", ""}}, {3}},
      {"\"B\"=hex:01,02 ; two bytes\n", {{"B", false, "hex:01,02 ", ""}}, {3}},
      {"\"B\"=hex:01,\\ more\n  02 ; two\n", {{"B", false, "hex:01,\\\n  02 ", ""}}, {3, 4}},
      {"\"B\"=hex:01,\\\n )\n\"N\"=\"x\"\n", {{"B", false, "hex:01,\\", ""}, {"N", true, "x", ""}}, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::vector<std::size_t> ignored;
    const auto keys = x11::parseRegistryText("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n" + c.lines, &ignored);
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(keys->at(0).values, c.values);
    EXPECT_EQ(ignored, c.ignored);
    const auto again = x11::parseRegistryText(x11::serializeRegistryText(*keys), &ignored);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *keys);
    EXPECT_EQ(ignored, std::vector<std::size_t>{}) << "the text written back has nothing more to leave out";
  }
  // What stays not a registry file.
  for (const char* line : {"\"V\"=text\n", "\"V\"=dword:1\n", "\"V\"=hexa:01\n", "\"V\"=hex(x):01\n", "\"V\"\n",
                           "\"V\"=\"open\n", "V=\"x\"\n"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(x11::parseRegistryText(std::string("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n") + line));
  }
}

// A store with text it leaves out is read, not moved aside: one line on stderr names the
// lines, and the next write leaves the text out of the file.
TEST(RegistryStore, TextAfterTheDataIsLeftOutWithOneLine) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  writeFile(path,
            "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"
            "\"WallpaperStyle\"=\"2\" two\n\"TileWallpaper\"=\"0\"\n\"X\"=dword:00000000;\n");
  RegistryStore store(path);
  testing::internal::CaptureStderr();
  EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "WallpaperStyle"), "2");
  EXPECT_EQ(store.writeString(x11::kDesktopKeyPath, "Wallpaper", "/w.bmp"), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Calendar Tevorin: The settings store " + path + ": text after the data of lines 3 and 5 is ignored\n");
  EXPECT_EQ(x11test::listFolder(dir.path()), "user.reg ");
  EXPECT_EQ(readFile(path),
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
            "\"WallpaperStyle\"=\"2\"\r\n\"TileWallpaper\"=\"0\"\r\n\"X\"=dword:00000000\r\n\"Wallpaper\"=\"/w.bmp\"\r\n");
}

// The largest store that is read: a value that brings the file to the limit exactly is
// written and read back; one byte more is refused, stderr names the value's size, and
// the file stays as it was.
TEST(RegistryStore, NeverGrowsPastWhatItReadsBack) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  const std::string empty =
      x11::serializeRegistryText({{x11::kDesktopKeyPath, {{"Big", true, "", ""}}}});
  // Line breaks make the longest run of continuation lines the writer can give.
  std::string big(x11::kStoreFileLimit - empty.size(), '\n');
  big.resize(big.size() / 7);  // a line break takes 6.4 bytes as hex(1) data
  const std::string asHex = x11::serializeRegistryText({{x11::kDesktopKeyPath, {{"Big", true, big, ""}}}});
  ASSERT_LT(asHex.size(), x11::kStoreFileLimit);
  const std::string fill(x11::kStoreFileLimit - asHex.size() - std::strlen("\"Fill\"=\"\"\r\n"), 'f');
  {
    RegistryStore store(path);
    ASSERT_EQ(store.writeString(x11::kDesktopKeyPath, "Big", big), 0);
    ASSERT_EQ(store.writeString(x11::kDesktopKeyPath, "Fill", fill), 0);
  }
  const std::string full = readFile(path);
  ASSERT_EQ(full.size(), x11::kStoreFileLimit);
  RegistryStore store(path);
  EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "Big"), big);
  EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "Fill"), fill);

  testing::internal::CaptureStderr();
  EXPECT_EQ(store.writeString(x11::kDesktopKeyPath, "Fill", fill + "f"), x11::kErrorNotEnoughQuota);
  EXPECT_EQ(store.writeString(x11::kDesktopKeyPath, "Wallpaper", "/w.bmp"), x11::kErrorNotEnoughQuota);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("\"Fill\" of " + std::to_string(fill.size() + 1) + " bytes"), std::string::npos) << said;
  EXPECT_NE(said.find("\"Wallpaper\" of 6 bytes"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_EQ(readFile(path), full);
  EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "Fill"), fill) << "the refused value is not kept either";
  EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "Wallpaper"), std::nullopt);
}

// A refresh as the program's host makes it: SetWallpaper's two style values, each opened,
// set, flushed and closed, then the wallpaper's path, then the one write of them all.
platform::LONG refresh(RegistryStore& store, const std::string& wallpaper) {
  for (const auto& [name, value] : {std::pair{"TileWallpaper", "0"}, std::pair{"WallpaperStyle", "2"}}) {
    HKEY key = 0;
    EXPECT_EQ(store.openKey(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), 0);
    (void)setString(store, key, name, value);  // a refused value shows in writePending()
    EXPECT_EQ(store.flush(key), 0);
    EXPECT_EQ(store.close(key), 0);
  }
  (void)store.writeString(x11::kDesktopKeyPath, "Wallpaper", wallpaper);
  return store.writePending();
}

const std::string kOurValues =
    "\"TileWallpaper\"=\"0\"\r\n\"WallpaperStyle\"=\"2\"\r\n\"Wallpaper\"=\"/home/ann/Documents/currwall.bmp\"\r\n";

// Other programs' strings go back in the form they came in: 700 kB of quoted bytes that
// are not UTF-8 (which as hex(1) data would take 4.5 MB) and a hex(1) string on one long
// line leave room for the refresh, and come back byte for byte.
TEST(RegistryStore, OtherProgramsStringsAreWrittenBackAsTheyCame) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  std::string before = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n";
  before += "\"Hex\"=hex(1):41,00,42,00,43,00,44,00,45,00,46,00,47,00,48,00,49,00,4A,00,4B,00,4C,00,4D,00,4E,00,00,00\r\n";
  const auto bytes = [](int n) {  // 200 bytes from 0x80 up, none of them part of UTF-8 text
    std::string out;
    for (int i = 0; i < 200; ++i) out += static_cast<char>(0x80 + (n * 7 + i * 13) % 0x40);
    return out;
  };
  int values = 0;
  for (; before.size() < 700'000; ++values) {
    before += "\"V" + std::to_string(values) + "\"=\"\\\"" + bytes(values) + "\"\r\n";  // an escaped quote, then the bytes
  }
  before += "\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n";
  writeFile(path, before);

  RegistryStore store(path);
  store.gatherFlushes();
  ASSERT_EQ(refresh(store, "/home/ann/Documents/currwall.bmp"), 0);
  EXPECT_TRUE(readFile(path) == before + kOurValues) << "the other values did not come back as they were";
  RegistryStore again(path);
  EXPECT_EQ(again.readString("HKEY_CURRENT_USER\\Software\\Other", "V" + std::to_string(values - 1)),
            "\"" + bytes(values - 1));
  EXPECT_EQ(again.readString("HKEY_CURRENT_USER\\Software\\Other", "Hex"), "ABCDEFGHIJKLMN");
}

// A store near its limit records the style and the path together or neither: with room
// for all of them, or for the style alone (the store of 4,194,244 bytes), or for nothing.
// A refused refresh leaves the file byte for byte as it was, and the store in memory too.
TEST(RegistryStore, TheStyleAndThePathAreRecordedTogetherOrNeither) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Fill\"=\"";
  const std::string tail = "\"\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n";
  const std::size_t allFit = x11::kStoreFileLimit - kOurValues.size();
  for (const std::size_t size : {allFit, allFit + 1, std::size_t{4'194'244}, x11::kStoreFileLimit - 10}) {
    SCOPED_TRACE(size);
    const std::string before = head + std::string(size - head.size() - tail.size(), '\xe9') + tail;
    writeFile(path, before);
    RegistryStore store(path);
    store.gatherFlushes();
    testing::internal::CaptureStderr();
    const platform::LONG status = refresh(store, "/home/ann/Documents/currwall.bmp");
    const std::string said = testing::internal::GetCapturedStderr();
    if (size == allFit) {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(readFile(path) == before + kOurValues);
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_EQ(status, x11::kErrorNotEnoughQuota);
    EXPECT_TRUE(readFile(path) == before) << "the file changed";
    EXPECT_NE(said.find("past its limit"), std::string::npos) << said;
    EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "TileWallpaper"), std::nullopt);
    EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "WallpaperStyle"), std::nullopt);
  }
}

TEST(RegistryStore, AStoreInUtf16IsReadAsTheRegistryEditorExportsIt) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  writeFile(path, utf16("Windows Registry Editor Version 5.00\r\n\r\n"
                        "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
                        "\"Wallpaper\"=\"C:\\\\Users\\\\Zoë\\\\currwall.bmp\"\r\n\"WallpaperStyle\"=\"2\"\r\n"));
  RegistryStore store(path);
  EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "WallpaperStyle"), "2");
  EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "Wallpaper"), "C:\\Users\\Zoë\\currwall.bmp");
  EXPECT_EQ(store.writeString(x11::kDesktopKeyPath, "TileWallpaper", "0"), 0);
  RegistryStore again(path);
  EXPECT_EQ(again.readString(x11::kDesktopKeyPath, "Wallpaper"), "C:\\Users\\Zoë\\currwall.bmp");
  EXPECT_EQ(again.readString(x11::kDesktopKeyPath, "TileWallpaper"), "0");
}

TEST(RegistryStore, AReadOnlyStoreIsReadButItsWriteIsDenied) {
  TempFolder dir;
  const std::string path = dir / "user.reg";
  const std::string content =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
      "\"WallpaperStyle\"=\"0\"\r\n";
  writeFile(path, content);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  RegistryStore store(path);
  EXPECT_EQ(store.readString(x11::kDesktopKeyPath, "WallpaperStyle"), "0");
  HKEY key = 0;
  ASSERT_EQ(store.openKey(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), 0);
  ASSERT_EQ(setString(store, key, "WallpaperStyle", "2"), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(store.flush(key), x11::kErrorAccessDenied);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(path), std::string::npos) << said;
  store.close(key);
  EXPECT_EQ(readFile(path), content);
}

}  // namespace
