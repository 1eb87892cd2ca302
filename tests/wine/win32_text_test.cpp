// The Windows layer's text conversion, in a program that carries the program's manifest
// and so runs with UTF-8 as its ANSI code page.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win32.h"

namespace {

TEST(Win32Text, TheManifestMakesUtf8TheAnsiCodePage) { EXPECT_EQ(GetACP(), 65001u); }

TEST(Win32Text, AnyFolderNameBecomesUtf8) {
  struct Case {
    const wchar_t* wide;
    const char* utf8;
  };
  const Case cases[] = {
      {L"C:\\users\\anna\\Documents", "C:\\users\\anna\\Documents"},
      {L"C:\\users\\anna\\\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b",
       "C:\\users\\anna\\\xd0\x94\xd0\xbe\xd0\xba\xd1\x83\xd0\xbc\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b"},
      {L"C:\\Program Files\\Kalendarz \u017c\u00f3\u0142ty", "C:\\Program Files\\Kalendarz "
                                                            "\xc5\xbc\xc3\xb3\xc5\x82ty"},
      {L"D:\\\U0001F4C5", "D:\\\xf0\x9f\x93\x85"},  // beyond the 16-bit range: a pair
      {L"", ""},
  };
  for (const Case& c : cases) {
    std::string ansi = "left over";
    const platform::Result converted = win32::ansiFromWide(c.wide, "The path", ansi);
    EXPECT_TRUE(converted) << converted.error();
    EXPECT_EQ(ansi, c.utf8);
  }
}

TEST(Win32Text, TextThatIsNoTextNamesWhatCouldNotBeWritten) {
  const wchar_t unpaired[] = {L'C', L':', L'\\', 0xD800, L'x', 0};
  std::string ansi = "untouched";
  const platform::Result converted =
      win32::ansiFromWide(unpaired, "The documents folder's path", ansi);
  EXPECT_FALSE(converted);
  EXPECT_EQ(converted.error(),
            "The documents folder's path cannot be written in the ANSI code page");
  EXPECT_EQ(ansi, "untouched");
}

}  // namespace
