/*
 * Turns the program's arguments into a set of flags, then into either a text with an exit status
 * or nothing, in which case no text ends the run. Parsing reports no error itself: it keeps the
 * first argument it does not know, and answerText later decides what that outweighs. Both steps
 * take windowsStyle and need the same value, or the usage would list other options than the parser
 * accepts.
 */
#include "platform/command_line.h"

#include <algorithm>
#include <cctype>

#include "calendar/calendar_year.h"
#include "platform/printable.h"

#ifndef TEVORIN_VERSION
#error "TEVORIN_VERSION must be defined by the build"
#endif

namespace {

// The command as it is typed, in the usage and version texts.
constexpr const char* kCommandName = "calendar-tevorin";

std::string lowerCase(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold for non-ASCII bytes.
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
    // Only the slash form ignores case: "/MINIMIZED" is accepted in Windows style, while
    // "--Minimized" counts as unknown.
    if (argument == "--minimized" || (windowsStyle && lowerCase(argument) == "/minimized")) {
      result.minimized = true;
    } else if (argument == "--help") {
      result.help = true;
    } else if (argument == "--version") {
      result.version = true;
    } else if (result.unknown.empty()) {
      // Scanning goes on after this, so "--foo --bar --help" gives unknown "--foo" and help set.
      // Since empty arguments are skipped, an empty unknown means that every argument was
      // understood.
      result.unknown = argument;
    }
  }
  return result;
}

std::string usageText(bool windowsStyle) {
  std::string text = std::string("Usage: ") + kCommandName + " [--minimized]\n" +
                     "       " + kCommandName + " --help | --version\n" +
                     "Keeps a calendar picture of the day on the desktop.\n"
                     "\n"
                     "  --minimized  start with the window minimized\n";
  if (windowsStyle) text += "  /minimized   the same\n";
  text += "  --help       show this help and exit\n"
          "  --version    show the version and exit\n";
  if constexpr (mdlMain::kPerpetualCalendar) {
    text += windowsStyle
                ? "\nThe card's language and first weekday follow the Region settings.\n"
                : "\nThe card's language and first weekday follow the time locale (LC_ALL, LC_TIME,\n"
                  "LANG), for example: LC_TIME=de_DE.UTF-8 calendar-tevorin\n";
  }
  return text;
}

std::string versionText() { return std::string(kCommandName) + " " + TEVORIN_VERSION + "\n"; }

// The order of the tests is the precedence: "--version --help" prints the help, and any unknown
// argument beats both with status 2. "--minimized" alone yields no value.
std::optional<CommandLineAnswer> answerText(const CommandLine& commandLine, bool windowsStyle) {
  if (!commandLine.unknown.empty()) {
    return CommandLineAnswer{2, "",
                             std::string(kCommandName) + ": unknown option '" +
                                 platform::printableArgument(commandLine.unknown) + "'\n" +
                                 usageText(windowsStyle)};
  }
  if (commandLine.help) return CommandLineAnswer{0, usageText(windowsStyle), ""};
  if (commandLine.version) return CommandLineAnswer{0, versionText(), ""};
  return std::nullopt;
}
