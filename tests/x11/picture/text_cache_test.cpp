// The cache of the card's drawn names: what each entry is kept under, so that a name is
// never drawn from another name's, box's, look's or fonts' entry.
#include "platform/x11/picture/x11_text_cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/x11/temp_folder.h"

namespace {

using platform::TextAlign;
using platform::TextBox;
using platform::TextLook;
using x11::TextCache;
using x11::TextMask;

const TextBox kBox{100, 40, 6, 3};
const TextLook kLook{"DejaVu Sans", 700, 0x202020, TextAlign::Center};

TextMask maskOf(const TextBox& box, std::uint8_t first) {
  TextMask mask;
  mask.width = box.width;
  mask.height = box.height;
  for (int i = 0; i < box.width * box.height; ++i) {
    mask.coverage.push_back(static_cast<std::uint8_t>(first + i));
  }
  return mask;
}

// The user's cache folder, whose fontconfig caches date the entries, in the test's folder.
class CacheHome {
 public:
  explicit CacheHome(const std::string& path) {
    if (const char* old = std::getenv("XDG_CACHE_HOME")) old_ = old;
    ::setenv("XDG_CACHE_HOME", path.c_str(), 1);
  }
  ~CacheHome() {
    if (old_) {
      ::setenv("XDG_CACHE_HOME", old_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CACHE_HOME");
    }
  }
  CacheHome(const CacheHome&) = delete;
  CacheHome& operator=(const CacheHome&) = delete;

 private:
  std::optional<std::string> old_;
};

TEST(TextCache, AMaskIsKeptForItsTextBoxSizeAndLook) {
  x11test::TempFolder home;
  const CacheHome cacheHome(home.path());
  const std::string folder = home / "text";
  TextCache(folder).keepMask("Mai", kBox, kLook, maskOf(kBox, 7));

  // Another place on the card and another colour draw the same coverage.
  TextBox moved = kBox;
  moved.x = 900;
  moved.y = 5;
  TextLook recoloured = kLook;
  recoloured.color = 0xff0000;
  const std::optional<TextMask> kept = TextCache(folder).mask("Mai", moved, recoloured);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->width, kBox.width);
  EXPECT_EQ(kept->height, kBox.height);
  EXPECT_EQ(kept->coverage, maskOf(kBox, 7).coverage);

  struct Other {
    const char* what;
    std::string text;
    TextBox box;
    TextLook look;
  };
  const Other others[] = {
      {"another text", "Mär", kBox, kLook},
      {"a text it begins", "Ma", kBox, kLook},
      {"a wider box", "Mai", {100, 40, 7, 3}, kLook},
      {"a taller box", "Mai", {100, 40, 6, 4}, kLook},
      {"another family", "Mai", kBox, {"DejaVu Serif", 700, 0x202020, TextAlign::Center}},
      {"another weight", "Mai", kBox, {"DejaVu Sans", 400, 0x202020, TextAlign::Center}},
      {"another alignment", "Mai", kBox, {"DejaVu Sans", 700, 0x202020, TextAlign::Left}},
  };
  TextCache cache(folder);
  for (const Other& other : others) {
    EXPECT_FALSE(cache.mask(other.text, other.box, other.look).has_value()) << other.what;
  }
}

TEST(TextCache, WhatTheFontsShowIsKeptApartFromTheMasks) {
  x11test::TempFolder home;
  const CacheHome cacheHome(home.path());
  const std::string folder = home / "text";
  TextCache cache(folder);
  cache.keepShown("Mai", true);
  cache.keepShown("Μάιος", false);
  EXPECT_EQ(TextCache(folder).shown("Mai"), true);
  EXPECT_EQ(TextCache(folder).shown("Μάιος"), false);
  EXPECT_EQ(TextCache(folder).shown("Juni"), std::nullopt);
  EXPECT_FALSE(TextCache(folder).mask("Mai", kBox, kLook).has_value());
  cache.keepMask("Juni", kBox, kLook, maskOf(kBox, 0));
  EXPECT_EQ(TextCache(folder).shown("Juni"), std::nullopt);
}

// A row's fit is kept in the cache folder, whatever folder the program runs in, and
// answers for its own texts and boxes alone.
TEST(TextCache, ARowsFitIsKeptInTheCacheFolderForItsTextsAndBoxes) {
  x11test::TempFolder home;
  x11test::TempFolder elsewhere;
  const CacheHome cacheHome(home.path());
  const std::string folder = home / "text";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.path());
  const std::vector<std::string> texts{"Mo", "Di"};
  const std::vector<TextBox> boxes{kBox, {100, 40, 110, 3}};
  TextCache(folder).keepRow(texts, boxes, kLook, {17.25, 31});
  const std::optional<platform::TextRowFit> kept = TextCache(folder).row(texts, boxes, kLook);
  const std::optional<platform::TextRowFit> otherTexts =
      TextCache(folder).row({"Mo", "Mi"}, boxes, kLook);
  const std::optional<platform::TextRowFit> otherBoxes =
      TextCache(folder).row(texts, {kBox, {100, 40, 110, 4}}, kLook);
  const std::string left = x11test::listFolder(elsewhere.path());
  std::filesystem::current_path(before);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->size, 17.25);
  EXPECT_EQ(kept->baseline, 31);
  EXPECT_FALSE(otherTexts.has_value());
  EXPECT_FALSE(otherBoxes.has_value());
  EXPECT_EQ(left, "");
  EXPECT_NE(x11test::listFolder(folder), "");
}

// Entries are files named for their key's hash: one that another key's entry of the same
// length took over, as two keys of one hash would, answers for its own key alone.
TEST(TextCache, AnEntryUnderItsNameButOfAnotherKeyIsNotTaken) {
  x11test::TempFolder home;
  const CacheHome cacheHome(home.path());
  const std::string folder = home / "text";
  TextCache cache(folder);
  cache.keepShown("Mai", true);
  std::string maiFile = x11test::listFolder(folder);
  cache.keepShown("Maj", true);
  std::string majFile = x11test::listFolder(folder);
  majFile.erase(majFile.find(maiFile), maiFile.size());
  ASSERT_EQ(maiFile.size(), 17u) << maiFile;  // one name and its space
  ASSERT_EQ(majFile.size(), 17u) << majFile;
  maiFile.pop_back();
  majFile.pop_back();
  std::filesystem::copy_file(folder + "/" + majFile, folder + "/" + maiFile,
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(TextCache(folder).shown("Mai"), std::nullopt);
  EXPECT_EQ(TextCache(folder).shown("Maj"), true);
}

// fc-cache rewrites the user's font caches when the user's fonts change: the entries of
// the earlier fonts are drawn afresh.
TEST(TextCache, EntriesOfEarlierFontsAreNotTaken) {
  x11test::TempFolder home;
  const CacheHome cacheHome(home.path());
  const std::string folder = home / "text";
  const std::string fontCaches = home / "fontconfig";
  TextCache(folder).keepShown("Mai", true);
  TextCache(folder).keepMask("Mai", kBox, kLook, maskOf(kBox, 1));
  ASSERT_EQ(TextCache(folder).shown("Mai"), true);

  ASSERT_EQ(::mkdir(fontCaches.c_str(), 0700), 0);  // the user's first fonts
  EXPECT_EQ(TextCache(folder).shown("Mai"), std::nullopt);
  EXPECT_FALSE(TextCache(folder).mask("Mai", kBox, kLook).has_value());
  TextCache(folder).keepShown("Mai", false);
  ASSERT_EQ(TextCache(folder).shown("Mai"), false);

  const timespec earlier[2] = {{1000000000, 0}, {1000000000, 0}};  // fonts changed again
  ASSERT_EQ(::utimensat(AT_FDCWD, fontCaches.c_str(), earlier, 0), 0);
  EXPECT_EQ(TextCache(folder).shown("Mai"), std::nullopt);
}

}  // namespace
