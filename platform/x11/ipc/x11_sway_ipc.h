// sway's IPC: commands sent over the socket that $SWAYSOCK names. A message is the magic
// "i3-ipc", the payload's length and the message type (both 32-bit, in the machine's own
// byte order), then the payload; sway answers each command list with a JSON array that
// holds one result per command.
#pragma once

#include <cstdint>
#include <string>

#include "platform/result.h"

namespace x11 {

// True when the session runs under sway: its socket's variable is set, or
// XDG_CURRENT_DESKTOP names it.
bool underSway();

// The message of `type` that carries `payload`.
std::string swayMessage(std::uint32_t type, const std::string& payload);
// Reads a message's header: done with the payload's length and the type, else the
// failure says what is wrong with it. `header` is the first 14 bytes.
Result readSwayHeader(const std::string& header, std::uint32_t& length, std::uint32_t& type);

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

}  // namespace x11
