// The settings store's text: Windows .reg format, parsed from and written to memory. What
// the parser accepts, the writer writes back so that it parses to the same keys, and a
// string it read in the form it came in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace x11 {

inline constexpr const char* kRegFileHeader = "Windows Registry Editor Version 5.00";
inline constexpr const char* kRegRootName = "HKEY_CURRENT_USER";

struct RegistryValue {
  std::string name;  // "" for the key's default value
  bool isString = true;
  std::string text;  // the string (any bytes), or the raw .reg text of any other kind of value
  // A string's right side as the file held it, where the writer's own form could differ
  // (hex(1): data, or quoted bytes that are not UTF-8 text): it gives it back as it is, so
  // that a string read is never written larger than it came. Empty for any other string
  // and for one set since, which the writer writes in the form it chooses.
  std::string asRead;
  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

struct RegistryKey {
  std::string path;  // "HKEY_CURRENT_USER\..."
  std::vector<RegistryValue> values;
  friend bool operator==(const RegistryKey&, const RegistryKey&) = default;
};

using RegistryKeys = std::vector<RegistryKey>;

// Parses a whole store, in UTF-8 (with or without a byte order mark) or in UTF-16LE with
// its byte order mark, as the registry editor exports it. The file is read line by line
// in one pass. As leniently as the registry editor reads it: value types in any case,
// comment and blank lines among the continuation lines of binary data, and text after
// the data of a line, which is left out; the numbers (from 1) of such lines go to
// `ignoredLines` when one is given. Returns nothing when the text is not a store.
std::optional<RegistryKeys> parseRegistryText(std::string_view text,
                                              std::vector<std::size_t>* ignoredLines = nullptr);

// The store's text in UTF-8 with Windows line ends, in time linear in its size.
std::string serializeRegistryText(const RegistryKeys& keys);

// Key and value names compare without regard to ASCII case, as in the Windows registry.
bool sameRegistryName(std::string_view a, std::string_view b);
// True for HKEY_CURRENT_USER and the paths under it.
bool isRootOrUnder(std::string_view path);

}  // namespace x11
