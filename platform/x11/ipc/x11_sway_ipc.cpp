/*
 * Finds sway's Unix socket, sends requests over it and turns the JSON that comes back into a
 * Result, a list of outputs or a run of events. The one-shot calls and the event subscription
 * share one path: connectToSway opens a connection, askSway writes a message and reads exactly one
 * answer under a single deadline, and a scanner picks the few keys it needs out of the payload.
 * Those scanners keep no tree: they walk the text with a current key and, where nesting matters, a
 * depth, and leave strings to jsonString. After subscribing, the connection becomes non-blocking
 * and SwayEvents::read collects bytes until whole messages can be cut from them.
 */
#include "platform/x11/ipc/x11_sway_ipc.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/x11/files/x11_files.h"

namespace x11 {
namespace {

constexpr char kMagic[] = "i3-ipc";
// The terminating zero is not sent, so this is 6, and the header comes to 6 + 8 = 14 bytes.
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
constexpr std::size_t kHeaderSize = kMagicSize + 8;
// sway repeats the request's type in its answer, which askSway checks before it trusts the
// payload's length.
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kSubscribe = 2;
constexpr std::uint32_t kGetOutputs = 3;
// sway answers a command list in a few milliseconds; a socket that stays silent this long
// belongs to a sway that hangs.
constexpr auto kReplyTime = std::chrono::seconds(5);
// Far more than any answer to a command list.
constexpr std::uint32_t kReplyLimit = 1u << 24;

// Reads errno as it stands at the call, so it belongs right after the system call that failed.
std::string errnoText() { return std::strerror(errno); }

// Waits until the socket is ready for `events`, at most until the deadline.
bool ready(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // The time left is worked out anew on each pass, so signals that interrupt poll cannot stretch
    // the wait beyond the deadline. Less than a millisecond left rounds down to 0 and counts as
    // expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd one{fd, events, 0};
    const int n = ::poll(&one, 1, static_cast<int>(left.count()));
    // A hang-up or an error on the socket also counts as ready; the send or recv that follows then
    // reports what happened.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// Writes all of the bytes, over several sends if the socket takes them in parts. Returns "" when
// done, else the text of the failure; receive below follows the same convention.
std::string sendAll(int fd, const std::string& bytes,
                    std::chrono::steady_clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (!ready(fd, POLLOUT, deadline)) return "sway did not take the command";
    // MSG_NOSIGNAL turns a connection that sway has closed into an EPIPE error; without it SIGPIPE
    // would end the program by default.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return "cannot send the command: " + errnoText();
    sent += static_cast<std::size_t>(n);
  }
  return "";
}

// Reads exactly `size` bytes and never asks the socket for more. What follows them, such as the
// payload after a header or the first event after a subscription's answer, stays in the socket for
// the next reader. A size of 0 succeeds without touching the socket.
std::string receive(int fd, std::size_t size, std::string& bytes,
                    std::chrono::steady_clock::time_point deadline) {
  bytes.assign(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    if (!ready(fd, POLLIN, deadline))
      return "sway did not answer within " + std::to_string(kReplyTime.count()) + " s";
    const ssize_t n = ::recv(fd, bytes.data() + got, size - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return "cannot read sway's answer: " + errnoText();
    if (n == 0) return "sway closed the socket before it answered";
    got += static_cast<std::size_t>(n);
  }
  return "";
}

// A JSON string's text from the quote at `at`; `at` ends after the closing quote.
std::string jsonString(const std::string& json, std::size_t& at) {
  std::string text;
  // Steps over the opening quote, which the caller must have found at `at`. If the text ends
  // before the closing quote, the result is what was there and `at` stops at the end, so callers'
  // loops still finish.
  ++at;
  while (at < json.size() && json[at] != '"') {
    char c = json[at++];
    if (c != '\\' || at >= json.size()) {
      text += c;
      continue;
    }
    c = json[at++];
    switch (c) {
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case 'b':
        text += '\b';
        break;
      case 'f':
        text += '\f';
        break;
      case 'u': {
        // Only a message is made of it: a code point becomes UTF-8, a lone surrogate "?".
        const unsigned long code = std::strtoul(json.substr(at, 4).c_str(), nullptr, 16);
        at = std::min(json.size(), at + 4);
        if (code < 0x80) {
          text += static_cast<char>(code);
        } else if (code < 0x800) {
          text += static_cast<char>(0xC0 | (code >> 6));
          text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code >= 0xD800 && code < 0xE000) {
          text += '?';
        } else {
          text += static_cast<char>(0xE0 | (code >> 12));
          text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          text += static_cast<char>(0x80 | (code & 0x3F));
        }
        break;
      }
      default:
        text += c;  // \" \\ \/
    }
  }
  if (at < json.size()) ++at;
  return text;
}

}  // namespace

bool underSway() {
  const char* socket = std::getenv("SWAYSOCK");
  if (socket != nullptr && socket[0] != '\0') return true;
  const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
  // A colon at both ends makes every entry of the list stand between two colons. "Foo:sway"
  // becomes ":Foo:sway:", and the comparison after the second colon finds "sway:", whatever its
  // case; an entry such as "swayer" does not match, because the colon must follow directly.
  const std::string list = std::string(":") + (desktops != nullptr ? desktops : "") + ":";
  // The last character is a colon, so the search always has one to find and the loop ends there,
  // before find could return npos.
  for (std::size_t at = list.find(':'); at + 1 < list.size(); at = list.find(':', at + 1)) {
    if (::strncasecmp(list.c_str() + at + 1, "sway:", 5) == 0) return true;
  }
  return false;
}

std::string swayMessage(std::uint32_t type, const std::string& payload) {
  const auto length = static_cast<std::uint32_t>(payload.size());
  std::string message(kMagic, kMagicSize);
  // Length and type are copied as they lie in memory, which gives the machine's own byte order. A
  // payload of 4 bytes makes a message of 18.
  message.append(reinterpret_cast<const char*>(&length), sizeof length);
  message.append(reinterpret_cast<const char*>(&type), sizeof type);
  return message + payload;
}

Result readSwayHeader(const std::string& header, std::uint32_t& length, std::uint32_t& type) {
  // The size must match exactly, which also keeps the two copies below inside the string.
  if (header.size() != kHeaderSize || header.compare(0, kMagicSize, kMagic) != 0) {
    return Result::failed("the answer does not start with \"i3-ipc\"");
  }
  // The length starts at byte 6 and the type at byte 10, neither a multiple of 4, so they are
  // copied out rather than read through a pointer.
  std::memcpy(&length, header.data() + kMagicSize, sizeof length);
  std::memcpy(&type, header.data() + kMagicSize + 4, sizeof type);
  return {};
}

std::string swayQuotedPath(const std::string& path) {
  std::string quoted = "\"";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // This test has to come before the strchr below, which would also find a zero byte, as the
    // terminator of its own list.
    if (byte < 0x20 || byte == 0x7F) return "";
    if (byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        (c >= '0' && c <= '9') || std::strchr("/._-", c) != nullptr) {
      quoted += c;  // the bytes of a UTF-8 letter are no syntax for either step
    } else if (c == '\\') {
      quoted += "'\\'";
    } else {
      quoted += '\\';
      quoted += c;
    }
  }
  return quoted + "\"";
}

Result swayCommandFailure(const std::string& reply) {
  // The answer is scanned token by token, strings read whole, so that a path quoted in an
  // error message cannot pass for a key.
  std::string key, lastString, firstError;
  bool sawResult = false, failed = false;
  for (std::size_t at = 0; at < reply.size();) {
    const char c = reply[at];
    if (c == '"') {
      // jsonString moves `at` past the string, so the loop goes on behind it. The string may be a
      // key or a value; only a colon after it, handled below, makes it a key.
      lastString = jsonString(reply, at);
      if (key == "error" && firstError.empty()) firstError = lastString;
      key.clear();
      continue;
    }
    if (c == ':') {
      key = lastString;
      lastString.clear();
      ++at;
      continue;
    }
    // For {"success": false, "error": "x"} the colon sets the key to success, the blank leaves it
    // standing, and the "f" matches here; the key is then cleared, so the rest of the word is
    // skipped. One false among several results is enough to fail the whole list.
    if (key == "success" && reply.compare(at, 4, "true") == 0) sawResult = true;
    if (key == "success" && reply.compare(at, 5, "false") == 0) sawResult = failed = true;
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') key.clear();
    ++at;
  }
  // An empty array, or JSON without a success key, is a failure and not a quiet success. The
  // quoted part is cut to 200 bytes to keep the message short.
  if (!sawResult) return Result::failed("sway's answer holds no result: " + reply.substr(0, 200));
  if (!failed) return {};
  return Result::failed(firstError.empty() ? "sway refused the command" : firstError);
}

std::string swaySocketPath() {
  for (const char* variable : {"SWAYSOCK", "I3SOCK"}) {
    const char* path = std::getenv(variable);
    if (path != nullptr && path[0] != '\0') return path;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return "";
  const std::string prefix = "sway-ipc." + std::to_string(::getuid()) + ".", suffix = ".sock";
  std::string found;
  DIR* folder = ::opendir(runtime);
  if (folder == nullptr) return "";
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    // The name must be longer than prefix and suffix together, so that at least one character is
    // left for the process id and the two cannot overlap.
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    // A sway that crashed leaves its socket behind; only a running one's counts.
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    char* end = nullptr;
    const long pid = std::strtol(digits.c_str(), &end, 10);
    // Signal 0 delivers nothing and only tests whether the process exists and may be signalled.
    // The range is checked first, because kill gives 0 and negative ids another meaning (process
    // groups).
    if (*end != '\0' || pid <= 0 || pid > INT32_MAX || ::kill(static_cast<pid_t>(pid), 0) != 0)
      continue;
    if (!found.empty()) {
      found.clear();  // two of them: which one the session runs is not known
      break;
    }
    found = std::string(runtime) + "/" + name;
  }
  ::closedir(folder);
  return found;
}

namespace {

// Connects to sway's socket: done with the connection in `fd` and the socket's path in
// `path`, else the failure names the socket.
Result connectToSway(FileDescriptor& fd, std::string& path) {
  // The path is filled in before anything can fail, so that callers can name the socket in their
  // own messages.
  path = swaySocketPath();
  if (path.empty()) return Result::failed("sway's socket is not found (SWAYSOCK is not set)");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as the array is refused too, since the terminating zero needs a place; the copy
  // below relies on this.
  if (path.size() >= sizeof address.sun_path) return Result::failed("sway's socket path is too long: " + path);
  std::strcpy(address.sun_path, path.c_str());
  fd = FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return Result::failed("cannot make a socket for sway's IPC: " + errnoText());
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return Result::failed("cannot connect to sway's socket " + path + ": " + errnoText());
  }
  return {};
}

// Sends one message and reads sway's answer to it into `reply`: done when sway answered,
// else the failure says what went wrong (without the socket's path).
Result askSway(int fd, std::uint32_t type, const std::string& payload, std::string& reply) {
  // One deadline covers sending, header and payload together, so the whole exchange takes about 5
  // seconds at most and not 5 for each step.
  const auto deadline = std::chrono::steady_clock::now() + kReplyTime;
  if (std::string error = sendAll(fd, swayMessage(type, payload), deadline); !error.empty()) {
    return Result::failed(error);
  }
  std::string header;
  if (std::string error = receive(fd, kHeaderSize, header, deadline); !error.empty()) return Result::failed(error);
  std::uint32_t length = 0, answerType = 0;
  if (Result read = readSwayHeader(header, length, answerType); !read) return read;
  if (answerType != type) return Result::failed("sway answered with message type " + std::to_string(answerType));
  // Checked before receive, which allocates the full length up front.
  if (length > kReplyLimit) return Result::failed("sway's answer is too long: " + std::to_string(length) + " bytes");
  if (std::string error = receive(fd, length, reply, deadline); !error.empty()) return Result::failed(error);
  return {};
}

}  // namespace

Result runSwayCommand(const std::string& command, bool* answered) {
  if (answered != nullptr) *answered = false;
  FileDescriptor fd;
  std::string path;
  if (Result connected = connectToSway(fd, path); !connected) return connected;
  std::string payload;
  if (Result asked = askSway(fd.get(), kRunCommand, command, payload); !asked) {
    return Result::failed(asked.error() + " (sway's socket " + path + ")");
  }
  // Set once a complete answer has arrived, even if it says that the command failed. False
  // therefore means that the failure lies in reaching sway or in the exchange.
  if (answered != nullptr) *answered = true;
  return swayCommandFailure(payload);
}

Result parseSwayOutputs(const std::string& reply, std::vector<SwayOutput>& outputs) {
  outputs.clear();
  // Only the keys of each output (depth 2) and of its rect (depth 3) are read; strings
  // are read whole, so that a name with a brace or a quote is not taken for syntax.
  int depth = 0;
  bool inRect = false;
  // An output counts as active unless its entry says false, so one without the key is kept.
  bool active = true;
  std::string key, lastString;
  SwayOutput output;
  std::size_t at = 0;
  while (at < reply.size() && (reply[at] == ' ' || reply[at] == '\n')) ++at;
  if (at >= reply.size() || reply[at] != '[') return Result::failed("sway's outputs are not a JSON array");
  for (; at < reply.size();) {
    const char c = reply[at];
    if (c == '"') {
      lastString = jsonString(reply, at);
      if (depth == 2 && key == "name") output.name = lastString;
      key.clear();
      continue;
    }
    if (c == ':') key = lastString;
    if (c == '{' || c == '[') {
      ++depth;
      // The outer array is depth 1 and each output's object depth 2, so a new output starts from
      // empty values here and nothing carries over from the one before.
      if (depth == 2) output = SwayOutput(), active = true;
      if (depth == 3 && key == "rect" && c == '{') inRect = true;
      key.clear();
    } else if (c == '}' || c == ']') {
      if (depth == 3) inRect = false;
      // Runs before the depth goes down, while it is still that of the output being closed.
      // Inactive and nameless outputs are dropped.
      if (depth == 2 && c == '}' && active && !output.name.empty()) outputs.push_back(output);
      --depth;
    } else if ((c == '-' || (c >= '0' && c <= '9')) && !key.empty()) {
      const long value = std::strtol(reply.c_str() + at, nullptr, 10);
      // The depth test keeps out numbers nested inside rect, and inRect those in other objects at
      // the same depth. For "rect":{"x":1920} the key is x at depth 3, and output.x becomes 1920.
      if (inRect && depth == 3) {
        if (key == "x") output.x = static_cast<int>(value);
        if (key == "y") output.y = static_cast<int>(value);
        if (key == "width") output.width = static_cast<int>(value);
        if (key == "height") output.height = static_cast<int>(value);
      }
      while (at + 1 < reply.size() && ((reply[at + 1] >= '0' && reply[at + 1] <= '9') || reply[at + 1] == '.')) ++at;
      key.clear();
    } else if (c == 'f' && depth == 2 && key == "active") {
      active = false;
      key.clear();
    } else if (c == 't' && depth == 2) {
      key.clear();
    }
    ++at;
  }
  // More brackets opened than closed, or the reverse. Outputs completed before the text broke off
  // are still in `outputs`, so it should be used only when the call is done.
  if (depth != 0) return Result::failed("sway's outputs are cut short");
  return {};
}

Result swayOutputs(std::vector<SwayOutput>& outputs) {
  FileDescriptor fd;
  std::string path;
  if (Result connected = connectToSway(fd, path); !connected) return connected;
  std::string payload;
  if (Result asked = askSway(fd.get(), kGetOutputs, "", payload); !asked) {
    return Result::failed(asked.error() + " (sway's socket " + path + ")");
  }
  if (Result parsed = parseSwayOutputs(payload, outputs); !parsed) {
    return Result::failed(parsed.error() + " (sway's socket " + path + ")");
  }
  return {};
}

Result takeSwayMessages(std::string& bytes, std::vector<SwayEvent>& messages) {
  while (bytes.size() >= kHeaderSize) {
    std::uint32_t length = 0, type = 0;
    if (Result read = readSwayHeader(bytes.substr(0, kHeaderSize), length, type); !read) return read;
    // Refused as soon as the header is read; otherwise a wrong length would keep the caller
    // gathering bytes for a message that never completes.
    if (length > kReplyLimit) return Result::failed("sway's message is too long: " + std::to_string(length) + " bytes");
    // With 30 bytes at hand and a length of 20, the message needs 34: nothing is removed, and the
    // next call reads the same header again with more bytes behind it.
    if (bytes.size() < kHeaderSize + length) break;
    messages.push_back({type, bytes.substr(kHeaderSize, length)});
    bytes.erase(0, kHeaderSize + length);
  }
  return {};
}

std::string swayEventChange(const std::string& payload) {
  // As in the answers above, strings are read whole, so that a name that holds a quote or
  // a brace is not taken for the payload's syntax.
  int depth = 0;
  std::string key, lastString;
  for (std::size_t at = 0; at < payload.size();) {
    const char c = payload[at];
    if (c == '"') {
      lastString = jsonString(payload, at);
      // Only depth 1 counts, so in {"change":"focus","current":{"change":"x"}} the result is
      // "focus", in whatever order the two members come.
      if (depth == 1 && key == "change") return lastString;
      key.clear();
      continue;
    }
    if (c == ':') key = lastString;
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    // Ends a key whose value was no string: after "change":null the comma clears it, so that the
    // next string is not taken for its value.
    if (c == ',' || c == '{' || c == '}' || c == '[' || c == ']') key.clear();
    ++at;
  }
  return "";
}

Result SwayEvents::subscribe(const std::string& names, std::unique_ptr<SwayEvents>& events) {
  FileDescriptor fd;
  std::string path;
  if (Result connected = connectToSway(fd, path); !connected) return connected;
  std::string reply;
  Result asked = askSway(fd.get(), kSubscribe, names, reply);
  // The answer to a subscription is one object with a success key instead of an array; the scan
  // looks only for keys, so it serves both.
  if (asked) asked = swayCommandFailure(reply);
  if (!asked) return Result::failed("cannot subscribe to sway's events " + names + ": " + asked.error() + " (sway's socket " + path + ")");
  // From here on it is read only when the event loop finds it readable.
  if (::fcntl(fd.get(), F_SETFL, O_NONBLOCK) != 0) return Result::failed("cannot watch sway's socket " + path + ": " + errnoText());
  events.reset(new SwayEvents(std::move(fd)));
  return {};
}

Result SwayEvents::read(std::vector<SwayEvent>& events) {
  char piece[1 << 14];
  for (;;) {
    const ssize_t n = ::recv(fd_.get(), piece, sizeof piece, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n < 0) return Result::failed("cannot read sway's events: " + errnoText());
    if (n == 0) return Result::failed("sway closed the connection of its events");
    // Bytes are kept across calls, since a read can end in the middle of a message;
    // takeSwayMessages leaves such a beginning in place.
    pending_.append(piece, static_cast<std::size_t>(n));
  }
  if (Result taken = takeSwayMessages(pending_, events); !taken) return Result::failed("sway's events: " + taken.error());
  return {};
}

}  // namespace x11
