/*
 * Runs tables of argument lists through parseCommandLine and compares the resulting fields row by
 * row. The second test passes that result on to answerCommandLine, with two string streams taking
 * the output and the errors, and checks the returned status along with both texts. The last test
 * only searches usageText for option names. The tests share no state, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "platform/command_line.h"

namespace {

// The fields after windowsStyle are the expected results. An empty unknown means that nothing was
// rejected, which the tables expect for an empty argument as well.
struct ParseCase {
  std::vector<std::string> arguments;
  bool windowsStyle;
  bool minimized, help, version;
  std::string unknown;
};

TEST(CommandLine, ParsesTheOptionsItUnderstandsAndNamesTheFirstItDoesNot) {
  // Parsing must go on past an argument it rejects and keep the first one: "--frob", "--help",
  // "--bar" gives help set and unknown "--frob". Slash spellings count only in Windows style,
  // where their case is ignored, while "--Minimized" stays unknown even there.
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
    // The brackets keep an empty argument visible in a failure: it is labelled "[]", while an
    // empty list adds nothing.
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
  // No value means the command line asks for no answer; a number is the status to end with.
  std::optional<int> status;
  std::string out, err;  // regular expressions the whole stream must match
};

TEST(CommandLine, AnswersHelpVersionAndUnknownOptionsWithoutStarting) {
  // The usage text serves as a pattern below, so the listed special characters get a backslash
  // first: "[" becomes "\[" and matches only itself.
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
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    std::ostringstream out, err;
    EXPECT_EQ(answerCommandLine(parseCommandLine(c.arguments), out, err), c.status);
    // The match covers the whole stream, so an empty pattern passes only when nothing was written
    // there.
    EXPECT_TRUE(std::regex_match(out.str(), std::regex(c.out))) << out.str();
    EXPECT_TRUE(std::regex_match(err.str(), std::regex(c.err))) << err.str();
  }
}

TEST(CommandLine, UsageNamesEveryOptionThePlatformUnderstands) {
  for (const char* option : {"--minimized", "--help", "--version"}) {
    EXPECT_NE(usageText().find(option), std::string::npos) << option;
  }
  // The slash spelling may appear only when usageText is called with true.
  EXPECT_EQ(usageText().find("/minimized"), std::string::npos);
  EXPECT_NE(usageText(true).find("/minimized"), std::string::npos);
}

}  // namespace
