// The registry on X11: a settings store in Windows .reg text format, kept in one file
// (by default $XDG_CONFIG_HOME/calendar-tevorin/user.reg). Keys open by handle, string
// values are written in memory and reach the file whole when the key is flushed, or,
// once flushes are gathered, all together at the next writePending(). A value set to
// what the store already holds changes nothing and writes nothing. The key
// HKEY_CURRENT_USER\Control Panel\Desktop always exists, as on Windows. A store that
// cannot be parsed is moved aside to user.reg.corrupt-<date>, with a line on standard
// error, and a new store takes its place; one that cannot be read (not a regular file,
// too large, no permission) gives error codes, a line on standard error, and is left alone.
// The store never grows past the size it reads: a value that would take the file past it
// is refused, with a line on standard error, and the file stays as it was. Other programs'
// strings are written back in the form they were read, so a store read whole has room for
// every value that fits in the rest of it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/x11/store/x11_registry_text.h"

namespace x11 {

// Registry status codes, as the Windows registry gives them.
inline constexpr platform::LONG kErrorFileNotFound = 2;        // no such key
inline constexpr platform::LONG kErrorAccessDenied = 5;        // no permission, or read-only
inline constexpr platform::LONG kErrorInvalidHandle = 6;
inline constexpr platform::LONG kErrorInvalidParameter = 87;
inline constexpr platform::LONG kErrorBadPathname = 161;
inline constexpr platform::LONG kErrorRegistryCorrupt = 1015;  // the store cannot be parsed
inline constexpr platform::LONG kErrorRegistryIoFailed = 1016; // the store cannot be written
inline constexpr platform::LONG kErrorNotEnoughQuota = 1816;   // the store would outgrow its limit

inline constexpr const char* kDesktopKeyPath = "HKEY_CURRENT_USER\\Control Panel\\Desktop";

class RegistryStore {
 public:
  explicit RegistryStore(std::string filePath);
  // Writes what is pending.
  ~RegistryStore();
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;
  // $XDG_CONFIG_HOME/calendar-tevorin/user.reg, with ~/.config when XDG_CONFIG_HOME is
  // not set.
  static std::string defaultPath();

  platform::LONG openKey(platform::HKEY key, const char* subKey, platform::HKEY* result);
  platform::LONG setValue(platform::HKEY key, const char* valueName, platform::DWORD type,
                          const std::uint8_t* data, platform::DWORD size);
  platform::LONG flush(platform::HKEY key);
  platform::LONG close(platform::HKEY key);

  // A string value under a full key path ("HKEY_CURRENT_USER\..."), read from the store.
  std::optional<std::string> readString(const std::string& keyPath, const std::string& name);
  // Writes one string value under an existing key and flushes it.
  platform::LONG writeString(const std::string& keyPath, const std::string& name,
                             const std::string& value);

  const std::string& path() const { return path_; }

  // From now on flushing or closing a key with changed values leaves them pending, and
  // writePending() writes all of them with one replacement of the file: the program's
  // host calls it before SystemParametersInfoA returns and before it next waits for
  // anything, so the values of one refresh reach the file together, or none of them: a
  // value refused meanwhile (kErrorNotEnoughQuota) drops the others with it.
  void gatherFlushes() { gather_ = true; }
  // Writes the pending values, if a flush or close gathered any, whole and durably; after
  // a refused value, writes nothing, forgets them and returns the refusal's code.
  platform::LONG writePending();
  // Forgets the values not yet written: the store reads the file again when next used.
  void dropPending();

 private:
  platform::LONG load();
  platform::LONG startFresh();
  platform::LONG writeFile();
  // One line on standard error for each new trouble with the store.
  void report(const std::string& text);
  RegistryKey* findKey(const std::string& path);
  bool keyExists(const std::string& path) const;
  const std::string* handlePath(platform::HKEY key) const;

  std::string path_;
  RegistryKeys keys_;
  std::string text_;  // the file's text for keys_ as the last change left them, while dirty_
  std::string lastReport_;
  bool loaded_ = false;
  bool dirty_ = false;  // the store in memory holds values that the file does not
  bool gather_ = false;
  bool flushed_ = false;  // a flush or close was gathered since the last writePending()
  bool refused_ = false;  // a value was refused since the last writePending()
  std::map<platform::HKEY, std::string> handles_;
  platform::HKEY nextHandle_ = 0x1000;
};

}  // namespace x11
