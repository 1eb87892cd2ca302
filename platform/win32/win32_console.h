// The program's command line on Windows: its arguments, and the answer to a command line
// that asks for no window (help, version, an option not understood).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/result.h"

namespace win32 {

// The arguments after the program's name, split as Windows programs split them, in UTF-8,
// into `arguments`.
Result commandArguments(std::vector<std::string>& arguments);

// Prints the help, the version or the error with the usage, where the user who started the
// program sees it, and gives the exit status; without a value the program starts.
std::optional<int> answerOnConsole(const CommandLine& commandLine);

}  // namespace win32
