// The Wayland wire protocol, as little of it as naming the outputs needs: each message is
// its object's id, its size (upper 16 bits) and opcode (lower 16 bits), then its 32-bit
// arguments, strings as their length with the terminating zero, padded to 4 bytes.
#include "platform/x11/ipc/x11_wayland_outputs.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/x11/files/x11_files.h"

namespace x11 {
namespace {

// A compositor answers in milliseconds; one that stays silent this long hangs.
constexpr auto kAnswerTime = std::chrono::seconds(2);
// Object 1 is the display on every Wayland connection. The registry takes 2, the first id a client
// may give out, which is why waylandOutputs counts on from 3.
constexpr std::uint32_t kDisplay = 1, kRegistry = 2;

// The protocol uses the host's byte order, so the value is copied as it lies in memory.
void put32(std::string& bytes, std::uint32_t value) { bytes.append(reinterpret_cast<const char*>(&value), 4); }

void putString(std::string& bytes, const std::string& text) {
  // The length counts the terminating zero but not the padding. "wl_output" is written as 10, then
  // 9 letters and the zero, then 2 more zeros to reach 12 bytes. Padding goes by the size of the
  // whole buffer, so the buffer must hold a multiple of 4 bytes beforehand, as it does after put32
  // and putString.
  put32(bytes, static_cast<std::uint32_t>(text.size() + 1));
  bytes += text;
  bytes.push_back('\0');
  while (bytes.size() % 4 != 0) bytes.push_back('\0');
}

std::string message(std::uint32_t object, std::uint16_t opcode, const std::string& arguments) {
  std::string bytes;
  put32(bytes, object);
  // The size includes the 8 bytes of the header: a sync with its one id has 12 bytes, so this word
  // is 0x000C0000. Only 16 bits are there for it, so the arguments must stay below 64 KiB.
  put32(bytes, static_cast<std::uint32_t>((8 + arguments.size()) << 16) | opcode);
  return bytes + arguments;
}

// The arguments of one event, read in order; a read past their end fails.
class Arguments {
 public:
  // Keeps a reference and no copy, so the event must outlive the reader.
  explicit Arguments(const std::string& bytes) : bytes_(bytes) {}
  bool u32(std::uint32_t& value) {
    if (at_ + 4 > bytes_.size()) return false;
    std::memcpy(&value, bytes_.data() + at_, 4);
    at_ += 4;
    return true;
  }
  bool i32(int& value) {
    std::uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = static_cast<int>(static_cast<std::int32_t>(raw));
    return true;
  }
  bool string(std::string& text) {
    std::uint32_t length = 0;
    // A length of 0 is the protocol's null string and fails here, which also keeps length - 1 from
    // wrapping. The subtraction cannot wrap either, as a successful u32 leaves at_ within the
    // bytes.
    if (!u32(length) || length == 0 || length > bytes_.size() - at_) return false;
    text.assign(bytes_.data() + at_, length - 1);
    // Skips the padding too: a length of 10 moves on by 12. If the padding is missing, at_ ends
    // beyond the bytes and the read fails.
    at_ += (length + 3) / 4 * 4;
    return at_ <= bytes_.size();
  }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

struct Event {
  std::uint32_t object = 0;
  std::uint16_t opcode = 0;
  std::string arguments;
};

// One connection for one exchange: open, then send and until in turn. Bytes that arrive beyond the
// current event wait in pending_ for the next call.
class Connection {
 public:
  Result open(const std::string& path) {
    path_ = path;
    fd_ = FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd_) return failed("socket: " + std::string(std::strerror(errno)));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return failed("the path is too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      return failed("connect: " + std::string(std::strerror(errno)));
    }
    // Set once and never renewed, so all the reading after it shares the same 2 seconds, however
    // many events come.
    deadline_ = std::chrono::steady_clock::now() + kAnswerTime;
    return {};
  }

  Result send(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = ::send(fd_.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return failed("send: " + std::string(std::strerror(errno)));
      sent += static_cast<std::size_t>(n);
    }
    return {};
  }

  // The next event, read as it comes within the time the compositor has to answer.
  Result next(Event& event) {
    for (;;) {
      // A message is taken only when its 8-byte header and then its full size are buffered;
      // otherwise control falls through to the poll below and comes back with more bytes.
      if (pending_.size() >= 8) {
        std::uint32_t word = 0;
        std::memcpy(&event.object, pending_.data(), 4);
        std::memcpy(&word, pending_.data() + 4, 4);
        const std::size_t size = word >> 16;
        // A size below the header's own would make size - 8 wrap around, and a size of 0 would
        // remove nothing from the buffer.
        if (size < 8) return failed("the compositor sent a message of " + std::to_string(size) + " bytes");
        if (pending_.size() >= size) {
          event.opcode = static_cast<std::uint16_t>(word & 0xFFFF);
          event.arguments = pending_.substr(8, size - 8);
          pending_.erase(0, size);
          // Event 0 of the display is the protocol's fatal error, so it ends the exchange
          // whichever caller is reading. Its other event, which tells that an id is free again, is
          // handed on and passed over by the callers.
          if (event.object == kDisplay && event.opcode == 0) return failed("the compositor reported an error");
          return {};
        }
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
      if (left.count() <= 0) return failed("the compositor did not answer within " + std::to_string(kAnswerTime.count()) + " s");
      pollfd one{fd_.get(), POLLIN, 0};
      const int ready = ::poll(&one, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno != EINTR) return failed("poll: " + std::string(std::strerror(errno)));
      // A timeout or a signal leads back to the top, where the deadline decides whether to go on.
      if (ready <= 0) continue;
      char piece[4096];
      const ssize_t n = ::recv(fd_.get(), piece, sizeof piece, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return failed("recv: " + std::string(std::strerror(errno)));
      if (n == 0) return failed("the compositor closed the connection");
      pending_.append(piece, static_cast<std::size_t>(n));
    }
  }

  // Events up to the answer to a sync whose callback is `callback`, each handed to `take`.
  template <typename Take>
  Result until(std::uint32_t callback, Take take) {
    // The compositor handles requests in order, so the callback's event arrives after the events
    // that earlier requests caused at once. This serves as an end mark for a list that has none of
    // its own.
    for (;;) {
      Event event;
      if (Result got = next(event); !got) return got;
      if (event.object == callback) return {};
      if (Result taken = take(event); !taken) return taken;
    }
  }

 private:
  Result failed(const std::string& what) const {
    return Result::failed("cannot ask the Wayland compositor for its outputs (socket " + path_ + "): " + what);
  }

  std::string path_;
  FileDescriptor fd_;
  std::string pending_;
  std::chrono::steady_clock::time_point deadline_;
};

std::string newId(std::uint32_t id) {
  std::string bytes;
  put32(bytes, id);
  return bytes;
}

// The interface and version go before the new id because the registry's bind request can create an
// object of any type, and the compositor needs to be told which.
std::string bind(std::uint32_t name, const std::string& interface, std::uint32_t version, std::uint32_t id) {
  std::string arguments;
  put32(arguments, name);
  putString(arguments, interface);
  put32(arguments, version);
  put32(arguments, id);
  return message(kRegistry, 0, arguments);
}

}  // namespace

std::string waylandSocketPath() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const std::string name = display != nullptr && display[0] != '\0' ? display : "wayland-0";
  // An absolute WAYLAND_DISPLAY is a full path and needs no runtime folder. The name is never
  // empty here, as an empty variable has been replaced by the default.
  if (name[0] == '/') return name;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return "";
  return std::string(runtime) + "/" + name;
}

Result waylandOutputs(const std::string& socketPath, std::vector<WaylandOutput>& outputs) {
  outputs.clear();
  Connection connection;
  if (Result opened = connection.open(socketPath); !opened) return opened;
  // Ids have to be given out without gaps in the order their requests are sent. With two outputs,
  // the first sync is 3, the manager 4, the outputs with their xdg-outputs 5/6 and 7/8, and the
  // second sync 9.
  std::uint32_t nextId = 3;
  const auto sync = [&]() {
    const std::uint32_t callback = nextId++;
    return std::make_pair(message(kDisplay, 0, newId(callback)), callback);
  };

  // The globals: the outputs and the manager of their xdg-output descriptions.
  const auto [firstSync, firstCallback] = sync();
  // The sync is placed after the registry request, so that its answer marks the end of the globals
  // listed.
  if (Result sent = connection.send(message(kDisplay, 1, newId(kRegistry)) + firstSync); !sent) return sent;
  std::vector<std::uint32_t> outputGlobals;
  std::uint32_t manager = 0, managerVersion = 0;
  const Result listed = connection.until(firstCallback, [&](const Event& event) -> Result {
    if (event.object != kRegistry || event.opcode != 0) return {};
    Arguments arguments(event.arguments);
    std::uint32_t name = 0, version = 0;
    std::string interface;
    if (!arguments.u32(name) || !arguments.string(interface) || !arguments.u32(version)) {
      return Result::failed("the compositor sent a global that cannot be read (socket " + socketPath + ")");
    }
    if (interface == "wl_output") outputGlobals.push_back(name);
    if (interface == "zxdg_output_manager_v1") manager = name, managerVersion = version;
    return {};
  });
  if (!listed) return listed;
  // xdg-output names the outputs from its version 2 on.
  if (manager == 0 || managerVersion < 2 || outputGlobals.empty()) return {};

  const std::uint32_t managerId = nextId++;
  // Binds no higher than what the compositor offers, and no higher than 3 even if it offers more.
  std::string requests = bind(manager, "zxdg_output_manager_v1", std::min<std::uint32_t>(managerVersion, 3), managerId);
  std::map<std::uint32_t, WaylandOutput> described;  // by the xdg-output's id
  for (const std::uint32_t global : outputGlobals) {
    const std::uint32_t outputId = nextId++, xdgOutputId = nextId++;
    // Version 1 will do, because the output is bound only to be passed to the manager; its own
    // events match no entry in `described` and are skipped.
    requests += bind(global, "wl_output", 1, outputId);
    std::string arguments = newId(xdgOutputId);
    put32(arguments, outputId);
    requests += message(managerId, 1, arguments);
    // Makes an empty entry now, so that the lookup below recognises this object's events.
    described[xdgOutputId];
  }
  // Taken after the loop, so that its id follows the last output's and its request is sent last.
  const auto [secondSync, secondCallback] = sync();
  if (Result sent = connection.send(requests + secondSync); !sent) return sent;
  const Result read = connection.until(secondCallback, [&](const Event& event) -> Result {
    const auto found = described.find(event.object);
    if (found == described.end()) return {};
    WaylandOutput& output = found->second;
    Arguments arguments(event.arguments);
    bool ok = true;
    // The events arrive separately and each fills its part of the entry: 0 the position, 1 the
    // size, 3 the name. Others leave ok true and are ignored.
    if (event.opcode == 0) ok = arguments.i32(output.x) && arguments.i32(output.y);
    if (event.opcode == 1) ok = arguments.i32(output.width) && arguments.i32(output.height);
    if (event.opcode == 3) ok = arguments.string(output.name);
    if (!ok) return Result::failed("the compositor sent an output that cannot be read (socket " + socketPath + ")");
    return {};
  });
  if (!read) return read;
  // The map is sorted by id, and ids were given out in the order of the globals, so outputs appear
  // as the compositor announced them. One that never got a name is left out.
  for (const auto& [id, output] : described) {
    if (!output.name.empty()) outputs.push_back(output);
  }
  return {};
}

}  // namespace x11
