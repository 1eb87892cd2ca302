/*
 * Checks how a command line is read, answered and echoed, and how text from outside is made
 * printable. Each row of arguments goes through parseCommandLine, and its result is either
 * compared field by field or passed on to answerCommandLine. The answer goes to two string streams
 * and a status, so the tests see the output text without starting the program. Echoed arguments
 * tie the two halves together: the error line shows an unknown option in the escaped form that
 * platform::printable gives.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "platform/command_line.h"
#include "platform/printable.h"

namespace {

struct ParseCase {
  std::vector<std::string> arguments;
  // Windows style adds "/minimized", in lower or upper case. It changes nothing for the dashed
  // options: "--Minimized" stays unknown there, and so does "/help".
  bool windowsStyle;
  bool minimized, help, version;
  // The first argument not understood, exactly as typed, or empty if there is none. Parsing goes
  // on after it: "--frob --help --bar" still sets help, and "--bar" does not replace "--frob". An
  // empty argument counts as nothing, not as unknown.
  std::string unknown;
};

TEST(CommandLine, ParsesTheOptionsItUnderstandsAndNamesTheFirstItDoesNot) {
  const ParseCase cases[] = {
      // arguments                              windows  min    help   version unknown
      {{},                                        false, false, false, false, ""},
      {{"--minimized"},                           false, true,  false, false, ""},
      {{"--help"},                                false, false, true,  false, ""},
      {{"--version"},                             false, false, false, true,  ""},
      {{"--minimized", "--version"},              false, true,  false, true,  ""},
      {{""},                                      false, false, false, false, ""},
      {{"/minimized"},                            false, false, false, false, "/minimized"},
      {{"/minimized"},                            true,  true,  false, false, ""},
      {{"/MINIMIZED"},                            true,  true,  false, false, ""},
      {{"--minimized"},                           true,  true,  false, false, ""},
      {{"--Minimized"},                           true,  false, false, false, "--Minimized"},
      {{"-minimized"},                            false, false, false, false, "-minimized"},
      {{"--minimised"},                           false, false, false, false, "--minimised"},
      {{"--minimized=yes"},                       false, false, false, false, "--minimized=yes"},
      {{"--frob", "--help", "--bar"},             false, false, true,  false, "--frob"},
      {{"picture.jpg"},                           false, false, false, false, "picture.jpg"},
      {{"/help"},                                 true,  false, false, false, "/help"},
  };
  for (const ParseCase& c : cases) {
    std::string label;
    // The brackets tell an empty argument, "[]", from no arguments at all.
    for (const std::string& a : c.arguments) label += "[" + a + "]";
    SCOPED_TRACE(label + (c.windowsStyle ? " windows" : ""));
    const CommandLine parsed = parseCommandLine(c.arguments, c.windowsStyle);
    EXPECT_EQ(parsed.minimized, c.minimized);
    EXPECT_EQ(parsed.help, c.help);
    EXPECT_EQ(parsed.version, c.version);
    EXPECT_EQ(parsed.unknown, c.unknown);
  }
}

struct AnswerCase {
  std::vector<std::string> arguments;
  // No value means the program goes on to start. 0 means the request was answered on out, 2 that
  // an error was written to err.
  std::optional<int> status;
  std::string out, err;  // regular expressions the whole stream must match
};

TEST(CommandLine, AnswersHelpVersionAndUnknownOptionsWithoutStarting) {
  // The usage text becomes part of a pattern, so its special characters need a backslash: "[x]"
  // turns into "\[x\]". In the replacement, "$&" stands for the matched character.
  const std::string usage = std::regex_replace(usageText(), std::regex(R"([|\[\]().+*?])"), R"(\$&)");
  const AnswerCase cases[] = {
      {{},                           std::nullopt, "", ""},
      {{"--minimized"},              std::nullopt, "", ""},
      {{"--help"},                   0, usage, ""},
      {{"--version"},                0, R"(calendar-tevorin [0-9]+\.[0-9]+\.[0-9]+\n)", ""},
      // An error wins over the help: a mistyped command line is never taken for a request.
      {{"--help", "--frob"},         2, "", "calendar-tevorin: unknown option '--frob'\n" + usage},
      {{"--minimized", "extra"},     2, "", "calendar-tevorin: unknown option 'extra'\n" + usage},
  };
  for (const AnswerCase& c : cases) {
    // front() on an empty vector is undefined, so the row without arguments gets its own label.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    std::ostringstream out, err;
    EXPECT_EQ(answerCommandLine(parseCommandLine(c.arguments), out, err), c.status);
    // regex_match must cover the whole stream, so an empty pattern demands that nothing was
    // written.
    EXPECT_TRUE(std::regex_match(out.str(), std::regex(c.out))) << out.str();
    EXPECT_TRUE(std::regex_match(err.str(), std::regex(c.err))) << err.str();
  }
}

// Text from outside, as a message shows it: nothing that a terminal takes for a command,
// letters of any script as they are.
TEST(Printable, EscapesControlCharactersAndWhatIsNotUtf8) {
  // The NUL row passes its length because a plain C string would end at the NUL. The literal after
  // \x9b is split because a hex escape swallows every hex digit that follows, here the 31.
  const struct {
    std::string text, shown;
  } cases[] = {
      {"/home/ann/Bilder/März", "/home/ann/Bilder/März"},
      {"--x\x1b]0;PWNED\x07", "--x\\x1b]0;PWNED\\x07"},  // sets a terminal's title
      {"a\nb\rc\td\x7f", "a\\x0ab\\x0dc\\x09d\\x7f"},
      {"\xc2\x9b" "31m \xc2\xa0", "\\xc2\\x9b" "31m \xc2\xa0"},  // CSI as a C1 control; a no-break space stays
      {"caf\xe9 \xff", "caf\\xe9 \\xff"},                            // Latin-1, not UTF-8
      {std::string("nul\0here", 8), "nul\\x00here"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::printable(c.text), c.shown) << c.shown;
}

TEST(CommandLine, AnEchoedArgumentIsPrintableAndCutShort) {
  std::ostringstream out, err;
  EXPECT_EQ(answerCommandLine(parseCommandLine({"--x\x1b]0;PWNED\x07"}), out, err), 2);
  // Only the first line is compared, since the usage text follows it.
  EXPECT_EQ(err.str().substr(0, err.str().find('\n')), "calendar-tevorin: unknown option '--x\\x1b]0;PWNED\\x07'");

  // 100 kB of one argument: its first 200 characters, whole letters of two bytes each.
  const std::string letters(200, 'x');
  // The limit counts letters, not bytes: with the two-byte unit the echo keeps 400 bytes, where a
  // limit of 200 bytes would leave 100 letters.
  for (const std::string& unit : {std::string("x"), std::string("\xc3\xbc")}) {
    std::string longArgument;
    for (int i = 0; i < 50000; ++i) longArgument += unit;
    std::ostringstream longOut, longErr;
    EXPECT_EQ(answerCommandLine(parseCommandLine({longArgument}), longOut, longErr), 2);
    std::string first200;
    for (int i = 0; i < 200; ++i) first200 += unit;
    EXPECT_EQ(longErr.str().substr(0, longErr.str().find('\n')),
              "calendar-tevorin: unknown option '" + first200 + "...'");
  }
  // Exactly 200 letters is the boundary: the argument is shown whole, without the dots.
  std::ostringstream exactOut, exactErr;
  (void)answerCommandLine(parseCommandLine({letters}), exactOut, exactErr);
  EXPECT_EQ(exactErr.str().substr(0, exactErr.str().find('\n')), "calendar-tevorin: unknown option '" + letters + "'");
}

TEST(CommandLine, UsageNamesEveryOptionThePlatformUnderstands) {
  for (const char* option : {"--minimized", "--help", "--version"}) {
    EXPECT_NE(usageText().find(option), std::string::npos) << option;
  }
  // The slash form is listed only when asked for. "--minimized" cannot satisfy this search, as no
  // slash precedes its name.
  EXPECT_EQ(usageText().find("/minimized"), std::string::npos);
  EXPECT_NE(usageText(true).find("/minimized"), std::string::npos);
}

}  // namespace
