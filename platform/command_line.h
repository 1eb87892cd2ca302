// The program's command line, read the same way by every backend: the options it
// understands, the help and version texts, and what a command line that opens no window
// prints and returns.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  bool minimized = false;
  bool help = false;
  bool version = false;
  std::string unknown;  // the first argument not understood
};

// `arguments` come without the program's name. With `windowsStyle`, `/minimized` is
// understood as well, in any letter case, as Windows programs do.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, bool windowsStyle = false);

std::string usageText(bool windowsStyle = false);
std::string versionText();

// For a command line that asks for no window: prints the help, the version or the error
// with the usage, and gives the exit status (0, or 2 for an argument not understood).
// Without a value the program starts.
std::optional<int> answerCommandLine(const CommandLine& commandLine, std::ostream& out,
                                     std::ostream& err, bool windowsStyle = false);
