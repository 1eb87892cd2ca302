// sway's IPC: commands sent over the socket that $SWAYSOCK names. A message is the magic
// "i3-ipc", the payload's length and the message type (both 32-bit, in the machine's own
// byte order), then the payload; sway answers each command list with a JSON array that
// holds one result per command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/x11/files/x11_files.h"

namespace x11 {

// True when the session runs under sway: its socket's variable is set, or
// XDG_CURRENT_DESKTOP names it.
bool underSway();

// The message of `type` that carries `payload`.
std::string swayMessage(std::uint32_t type, const std::string& payload);
// Reads a message's header: done with the payload's length and the type, else the
// failure says what is wrong with it. `header` is the first 14 bytes.
Result readSwayHeader(const std::string& header, std::uint32_t& length, std::uint32_t& type);

// The types of sway's events: the workspace event also tells of a reload of sway's
// configuration (its change is "reload").
inline constexpr std::uint32_t kSwayWorkspaceEvent = 0x80000000;
inline constexpr std::uint32_t kSwayOutputEvent = 0x80000001;

struct SwayEvent {
  std::uint32_t type;
  std::string payload;
};

// The complete messages at the start of `bytes`, taken off it; what is left is the start
// of a message still to come. A failure when the bytes are not sway's messages.
Result takeSwayMessages(std::string& bytes, std::vector<SwayEvent>& messages);

// The "change" of an event's payload ("reload", "focus", ...): the top-level key's, not
// one of the objects inside it. "" when it has none.
std::string swayEventChange(const std::string& payload);

// The path as one argument of sway's `output ... bg` command. sway splits its commands
// at ";" and "," and its arguments at spaces outside quotes, and then expands the path
// as a shell word (variables, globs, command substitution); the path is the user's
// (their data folder), so nothing in it may reach either step: it is written in double
// quotes, with each ASCII character but letters, digits and "/._-" escaped by a
// backslash for the expansion, and a backslash itself in single quotes, so that no
// backslash stands before the closing quote. "" for a path with a control character,
// which no quoting carries through.
std::string swayQuotedPath(const std::string& path);

// The answer to a command list: done when every command succeeded, else the first error
// sway names (or what is wrong with the answer).
Result swayCommandFailure(const std::string& reply);

// sway's socket: $SWAYSOCK, else $I3SOCK, else the one socket in $XDG_RUNTIME_DIR that a
// running sway of this user made (sway-ipc.UID.PID.sock), for programs started without
// sway's variables. "" when none is found.
std::string swaySocketPath();

// Runs a command list through sway's socket: done when sway ran every command, else the
// failure names the socket or gives sway's own error; `answered` tells the one from the
// other.
Result runSwayCommand(const std::string& command, bool* answered = nullptr);

// One of sway's outputs as get_outputs reports it: its name and its rectangle in the
// layout, which Xwayland's monitors share (at scale 1).
struct SwayOutput {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const SwayOutput&, const SwayOutput&) = default;
};

// The active outputs in an answer to get_outputs; a failure when it is not a JSON array
// of objects.
Result parseSwayOutputs(const std::string& reply, std::vector<SwayOutput>& outputs);

// sway's active outputs, asked through its socket.
Result swayOutputs(std::vector<SwayOutput>& outputs);

// A connection of its own to sway's socket, subscribed to some of its events. Its
// descriptor is waited on by the host's event loop beside the X connection, and read
// when it is readable: nothing here waits.
class SwayEvents {
 public:
  // Connects and subscribes to the events `names` lists (a JSON array, such as
  // ["workspace"]): done with the connection in `events`, else the failure names the
  // socket or gives sway's answer.
  static Result subscribe(const std::string& names, std::unique_ptr<SwayEvents>& events);

  int fd() const { return fd_.get(); }
  // Reads what has come, and appends the events it completes. A failure once sway has
  // closed the connection (it ends) or sent what is not a message.
  Result read(std::vector<SwayEvent>& events);

 private:
  explicit SwayEvents(FileDescriptor fd) : fd_(std::move(fd)) {}
  FileDescriptor fd_;
  std::string pending_;
};

}  // namespace x11
