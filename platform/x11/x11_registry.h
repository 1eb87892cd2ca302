// The registry on X11: a settings store in Windows .reg text format, kept in one file
// (by default $XDG_CONFIG_HOME/calendar-tevorin/user.reg). Keys open by handle, string
// values are written in memory and reach the file whole when the key is flushed. A store
// that cannot be read or parsed gives error codes and is never overwritten.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace x11 {

// Registry status codes, as the Windows registry gives them.
inline constexpr platform::LONG kErrorFileNotFound = 2;        // no such key
inline constexpr platform::LONG kErrorAccessDenied = 5;        // the store cannot be read
inline constexpr platform::LONG kErrorInvalidHandle = 6;
inline constexpr platform::LONG kErrorInvalidParameter = 87;
inline constexpr platform::LONG kErrorBadPathname = 161;
inline constexpr platform::LONG kErrorRegistryCorrupt = 1015;  // the store cannot be parsed
inline constexpr platform::LONG kErrorRegistryIoFailed = 1016; // the store cannot be written

inline constexpr const char* kRegFileHeader = "Windows Registry Editor Version 5.00";
inline constexpr const char* kDesktopKeyPath = "HKEY_CURRENT_USER\\Control Panel\\Desktop";

class RegistryStore {
 public:
  explicit RegistryStore(std::string filePath);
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

  // The store's text: reading it in (false, the store unchanged, when it is not a store)
  // and the text that a flush writes.
  bool parse(const std::string& content);
  std::string serialize() const;

 private:
  struct Value {
    std::string name;  // "" for the key's default value
    bool isString = true;
    std::string text;  // the string, or the raw .reg text of any other kind of value
  };
  struct Key {
    std::string path;
    std::vector<Value> values;
  };

  platform::LONG load();
  platform::LONG writeFile();
  Key* findKey(const std::string& path);
  bool keyExists(const std::string& path) const;
  const std::string* handlePath(platform::HKEY key) const;

  std::string path_;
  std::vector<Key> keys_;
  bool loaded_ = false;
  bool dirty_ = false;
  std::map<platform::HKEY, std::string> handles_;
  platform::HKEY nextHandle_ = 0x1000;
};

}  // namespace x11
