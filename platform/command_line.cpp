#include "platform/command_line.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#ifndef TEVORIN_VERSION
#error "TEVORIN_VERSION must be defined by the build"
#endif

namespace {

constexpr const char* kProgramName = "calendar-tevorin";

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments, bool windowsStyle) {
  CommandLine result;
  for (const std::string& argument : arguments) {
    // An empty argument is what a shortcut or a launcher leaves from an empty field.
    if (argument.empty()) continue;
    if (argument == "--minimized" || (windowsStyle && lowerCase(argument) == "/minimized")) {
      result.minimized = true;
    } else if (argument == "--help") {
      result.help = true;
    } else if (argument == "--version") {
      result.version = true;
    } else if (result.unknown.empty()) {
      result.unknown = argument;
    }
  }
  return result;
}

std::string usageText(bool windowsStyle) {
  std::string text = std::string("Usage: ") + kProgramName + " [--minimized]\n" +
                     "       " + kProgramName + " --help | --version\n" +
                     "Keeps a calendar picture of the day on the desktop.\n"
                     "\n"
                     "  --minimized  start with the window minimized\n";
  if (windowsStyle) text += "  /minimized   the same\n";
  text += "  --help       show this help and exit\n"
          "  --version    show the version and exit\n";
  return text;
}

std::string versionText() { return std::string(kProgramName) + " " + TEVORIN_VERSION + "\n"; }

std::optional<int> answerCommandLine(const CommandLine& commandLine, std::ostream& out,
                                     std::ostream& err, bool windowsStyle) {
  if (!commandLine.unknown.empty()) {
    err << kProgramName << ": unknown option '" << commandLine.unknown << "'\n"
        << usageText(windowsStyle);
    err.flush();
    return 2;
  }
  if (commandLine.help) {
    out << usageText(windowsStyle);
    out.flush();
    return 0;
  }
  if (commandLine.version) {
    out << versionText();
    out.flush();
    return 0;
  }
  return std::nullopt;
}
