// The program's side of the services module: each of the module's functions, called
// through its table. The module's file is opened as the process starts and held, and it is
// loaded from that descriptor the first time one of its functions is needed: an upgrade
// that replaces the file while the program runs leaves the program with the module of its
// own build. The table is checked before anything of it is used.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <type_traits>
#include <utility>

#include "platform/x11/x11_report.h"
#include "platform/x11/x11_services.h"

// A parameter list of types, given its parameters' names p1, p2, … (up to eight), and the
// arguments that pass those parameters on as they came.
#define TEVORIN_COUNT(...) TEVORIN_COUNT_(__VA_ARGS__ __VA_OPT__(, ) 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define TEVORIN_COUNT_(a1, a2, a3, a4, a5, a6, a7, a8, n, ...) n
#define TEVORIN_JOIN(a, b) TEVORIN_JOIN_(a, b)
#define TEVORIN_JOIN_(a, b) a##b
#define TEVORIN_PARAMETERS(...) TEVORIN_JOIN(TEVORIN_PARAMETERS_, TEVORIN_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define TEVORIN_PARAMETERS_0()
#define TEVORIN_PARAMETERS_1(a) a p1
#define TEVORIN_PARAMETERS_2(a, b) TEVORIN_PARAMETERS_1(a), b p2
#define TEVORIN_PARAMETERS_3(a, b, c) TEVORIN_PARAMETERS_2(a, b), c p3
#define TEVORIN_PARAMETERS_4(a, b, c, d) TEVORIN_PARAMETERS_3(a, b, c), d p4
#define TEVORIN_PARAMETERS_5(a, b, c, d, e) TEVORIN_PARAMETERS_4(a, b, c, d), e p5
#define TEVORIN_PARAMETERS_6(a, b, c, d, e, f) TEVORIN_PARAMETERS_5(a, b, c, d, e), f p6
#define TEVORIN_PARAMETERS_7(a, b, c, d, e, f, g) TEVORIN_PARAMETERS_6(a, b, c, d, e, f), g p7
#define TEVORIN_PARAMETERS_8(a, b, c, d, e, f, g, h) TEVORIN_PARAMETERS_7(a, b, c, d, e, f, g), h p8
#define TEVORIN_ARGUMENTS(...) TEVORIN_JOIN(TEVORIN_ARGUMENTS_, TEVORIN_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define TEVORIN_ARGUMENTS_0()
#define TEVORIN_ARGUMENTS_1(a) std::forward<a>(p1)
#define TEVORIN_ARGUMENTS_2(a, b) TEVORIN_ARGUMENTS_1(a), std::forward<b>(p2)
#define TEVORIN_ARGUMENTS_3(a, b, c) TEVORIN_ARGUMENTS_2(a, b), std::forward<c>(p3)
#define TEVORIN_ARGUMENTS_4(a, b, c, d) TEVORIN_ARGUMENTS_3(a, b, c), std::forward<d>(p4)
#define TEVORIN_ARGUMENTS_5(a, b, c, d, e) TEVORIN_ARGUMENTS_4(a, b, c, d), std::forward<e>(p5)
#define TEVORIN_ARGUMENTS_6(a, b, c, d, e, f) TEVORIN_ARGUMENTS_5(a, b, c, d, e), std::forward<f>(p6)
#define TEVORIN_ARGUMENTS_7(a, b, c, d, e, f, g) TEVORIN_ARGUMENTS_6(a, b, c, d, e, f), std::forward<g>(p7)
#define TEVORIN_ARGUMENTS_8(a, b, c, d, e, f, g, h) TEVORIN_ARGUMENTS_7(a, b, c, d, e, f, g), std::forward<h>(p8)

namespace x11 {
namespace {

// The module's file as the process found it when it started: its descriptor, or why it
// cannot be loaded.
struct HeldModule {
  std::string path = kServicesModule;
  int fd = -1;
  std::string error;
};

HeldModule holdModule() {
  HeldModule held;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) {
    held.error = "cannot find the program's folder: " + ec.message();
    return held;
  }
  held.path = (exe.parent_path() / kServicesModule).string();
  // Opened without waiting, so that a FIFO in its place cannot hold the program up; a file
  // that is not a regular one is refused before anything reads it.
  const int fd = open(held.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    held.error = std::strerror(errno);
    return held;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    held.error = std::string("fstat failed: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    held.error = "it is not a regular file";
  } else {
    held.fd = fd;
    return held;
  }
  close(fd);
  return held;
}

// Opened as the program starts, before main: whatever replaces the file later is not
// what the program loads.
HeldModule held = holdModule();
const Services* loaded = nullptr;

// The module is part of the program: without it the program can neither draw nor reach
// the desktop, so a module that cannot be loaded, or one of another build, ends the
// program, saying which file and what is wrong with it.
[[noreturn]] void cannotLoad(const std::string& why) {
  reportError("cannot load the program's module " + held.path + ": " + why);
  std::exit(1);
}

std::string hex(std::uint64_t value) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
  return text;
}

const Services& services() {
  if (loaded != nullptr) return *loaded;
  if (!held.error.empty()) cannotLoad(held.error);
  // Loaded through its descriptor, so that no character of the folder's name (a '$', say)
  // is taken for one of the loader's own path tokens. Its functions are bound as they are
  // first called, as the program's own libraries are.
  const std::string fdPath = "/proc/self/fd/" + std::to_string(held.fd);
  void* module = dlopen(fdPath.c_str(), RTLD_LAZY | RTLD_LOCAL);
  close(std::exchange(held.fd, -1));
  if (module == nullptr) {
    // The loader names the file by the descriptor's path; the line names it already.
    std::string why = dlerror();
    if (why.starts_with(fdPath + ": ")) why.erase(0, fdPath.size() + 2);
    cannotLoad(why);
  }
  using Entry = const Services* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(module, kServicesEntry));
  if (entry == nullptr) cannotLoad(std::string("it has no ") + kServicesEntry);
  const Services* table = entry();
  if (table == nullptr) cannotLoad(std::string(kServicesEntry) + " gave no table");
  // The version and size lead every build's table; nothing after them is read until they
  // are the program's own.
  if (table->version != kServicesVersion) {
    cannotLoad("it is of another build than the program (its table's version is " + hex(table->version) +
               ", the program's " + hex(kServicesVersion) + ")");
  }
  if (table->size != sizeof(Services)) {
    cannotLoad("its table holds " + std::to_string(table->size) + " bytes, the program's " +
               std::to_string(sizeof(Services)));
  }
#define TEVORIN_SERVICE_CHECK(name, R, params, when) \
  if (table->name == nullptr) cannotLoad("its table has no " #name);
  TEVORIN_SERVICES(TEVORIN_SERVICE_CHECK)
#undef TEVORIN_SERVICE_CHECK
  loaded = table;
  return *loaded;
}

// When a function's call goes on to the module (the list's last column).
bool always() { return true; }
bool withBus() { return sessionBusNamed(); }
bool whileLoaded() { return loaded != nullptr; }
// What a call that does not go on to the module answers.
template <typename R>
R notCalled() {
  if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace

#define TEVORIN_FORWARD(name, R, params, when)         \
  R name(TEVORIN_PARAMETERS params) {                  \
    if (!when()) return notCalled<R>();                \
    return services().name(TEVORIN_ARGUMENTS params); \
  }
TEVORIN_SERVICES(TEVORIN_FORWARD)
#undef TEVORIN_FORWARD

}  // namespace x11
