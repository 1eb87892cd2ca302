/*
 * Keeps registry keys and values in memory and mirrors them to one text file. Opening a key loads
 * the file if needed and hands out a number that stands for the key's path; setting a value
 * changes memory and marks it dirty; a flush, or closing the last handle, writes the whole store.
 * While a handle is open or a change is unwritten, memory wins over the file; otherwise the next
 * open or read loads the file again. Parsing is strict, because whatever is accepted is later
 * written back from memory.
 */
#include "platform/x11/x11_registry.h"

#include <cerrno>
#include <cstring>

#include "platform/x11/x11_files.h"
#include "platform/x11/x11_shell.h"

namespace x11 {
namespace {

using platform::HKEY;
using platform::LONG;

constexpr const char* kRootName = "HKEY_CURRENT_USER";
constexpr const char* kEol = "\r\n";  // .reg files end their lines as Windows does

// Key and value names compare without regard to ASCII case, as in the Windows registry.
bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Adding 32 turns an ASCII capital into its small letter; other bytes, UTF-8 ones included,
    // must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool isRootOrUnder(const std::string& path) {
  const std::string root = kRootName;
  // The character after the root must be a backslash, so that HKEY_CURRENT_USERS does not pass as
  // a key under it. substr shortens itself when the path is shorter than the root.
  return sameName(path.substr(0, root.size()), root) &&
         (path.size() == root.size() || path[root.size()] == '\\');
}

std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // The inverse of unquote: C:\a becomes "C:\\a" in the file.
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

// Reads a quoted string with \\ and \" escapes starting at line[i] == '"'; moves i past it.
bool unquote(const std::string& line, std::size_t& i, std::string& out) {
  if (i >= line.size() || line[i] != '"') return false;
  out.clear();
  for (++i; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      // Leaves i just after the closing quote, where the caller looks for the equals sign or the
      // end of the line.
      ++i;
      return true;
    }
    if (c == '\\') {
      // No other escape is accepted, and a backslash at the end of the line fails as well.
      if (i + 1 >= line.size() || (line[i + 1] != '\\' && line[i + 1] != '"')) return false;
      out += line[++i];
    } else {
      out += c;
    }
  }
  return false;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The right side of a value line that is not a string: dword:XXXXXXXX or hex...:bytes.
bool validOtherValue(const std::string& text) {
  if (text.rfind("dword:", 0) == 0) {
    const std::string digits = text.substr(6);
    // Exactly eight digits: dword:0000000a passes, dword:a does not.
    if (digits.size() != 8) return false;
    for (char c : digits) {
      if (!isHex(c)) return false;
    }
    return true;
  }
  if (text.rfind("hex", 0) != 0) return false;
  std::size_t i = 3;
  // An optional type number in brackets, as in hex(2):, must hold at least one hex digit.
  if (i < text.size() && text[i] == '(') {
    const std::size_t close = text.find(')', i);
    if (close == std::string::npos || close == i + 1) return false;
    for (std::size_t j = i + 1; j < close; ++j) {
      if (!isHex(text[j])) return false;
    }
    i = close + 1;
  }
  if (i >= text.size() || text[i] != ':') return false;
  for (++i; i < text.size(); ++i) {
    const char c = text[i];
    // The backslash and line feed are allowed because parse joins continuation lines with them
    // still in the text. Only the characters are checked, not how they are grouped.
    if (!isHex(c) && c != ',' && c != ' ' && c != '\\' && c != '\n' && c != '\t') return false;
  }
  return true;
}

}  // namespace

RegistryStore::RegistryStore(std::string filePath) : path_(std::move(filePath)) {}

std::string RegistryStore::defaultPath() { return configHome() + "/calendar-tevorin/user.reg"; }

LONG RegistryStore::load() {
  // While keys are open, or a change waits for its flush, the store in memory is current.
  if (loaded_ && (!handles_.empty() || dirty_)) return platform::ERROR_SUCCESS;

  std::string content;
  std::string error;
  int err = 0;
  if (readWholeFile(path_, content, error, &err)) {
    loaded_ = parse(content);
    // After a failed parse keys_ keeps its old content, but loaded_ stays false, so flush refuses
    // to write over the file.
    return loaded_ ? platform::ERROR_SUCCESS : kErrorRegistryCorrupt;
  }
  loaded_ = false;
  // Only a file that does not exist leads to a new store; any other read error returns here before
  // anything is written.
  if (err != ENOENT) return err == EACCES ? kErrorAccessDenied : kErrorRegistryIoFailed;

  // A first start: the store begins with the desktop settings key, as on Windows.
  const auto slash = path_.find_last_of('/');
  // The folder part is empty for a bare file name and for a file directly under the root, so
  // neither makes folders. A folder that could not be made shows up as a failed write below.
  if (slash != std::string::npos && slash > 0) makeFolders(path_.substr(0, slash));
  keys_ = {Key{kDesktopKeyPath, {}}};
  if (replaceFileWhole(path_, serialize()) != "") return kErrorRegistryIoFailed;
  loaded_ = true;
  return platform::ERROR_SUCCESS;
}

bool RegistryStore::parse(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A UTF-8 byte order mark may open the file.
  if (content.rfind("\xEF\xBB\xBF", 0) == 0) start = 3;
  // The <= lets a file that ends in a line feed yield one last empty line, which is skipped as
  // blank further down.
  while (start <= content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }

  // Filled apart from keys_ and moved in only at the end, so that a bad line leaves the store as
  // it was.
  std::vector<Key> keys;
  bool header = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (!header) {
      if (line != kRegFileHeader) return false;
      header = true;
      continue;
    }
    // Comment lines are not kept, so a later flush writes the file without them.
    if (line[0] == ';') continue;
    if (line[0] == '[') {
      // A minus after the bracket is the .reg form for deleting a key, which a store cannot hold.
      if (line.back() != ']' || line.size() < 3 || line[1] == '-') return false;
      const std::string path = line.substr(1, line.size() - 2);
      // Empty path parts are refused, as openKey refuses them; such a key could not be reached.
      if (!isRootOrUnder(path) || path.back() == '\\' || path.find("\\\\") != std::string::npos) {
        return false;
      }
      keys.push_back(Key{path, {}});
      continue;
    }
    if (keys.empty()) return false;  // a value before any key

    Value value;
    std::size_t i = 0;
    // The @ sign names the default value, whose name stays empty.
    if (line[0] == '@') {
      i = 1;
    } else if (!unquote(line, i, value.name)) {
      return false;
    }
    if (i >= line.size() || line[i] != '=') return false;
    ++i;
    if (i < line.size() && line[i] == '"') {
      if (!unquote(line, i, value.text) || line.find_first_not_of(" \t", i) != std::string::npos) {
        return false;
      }
    } else {
      value.isString = false;
      value.text = line.substr(i);
      // Binary data continues on the next line after a trailing backslash.
      while (!value.text.empty() && value.text.back() == '\\' && n + 1 < lines.size()) {
        // The backslash and a line feed stay in the text, so that serialize can write the same
        // lines back. Moving n on keeps the outer loop from reading the continuation as a new
        // value.
        value.text += "\n" + lines[++n];
      }
      if (!validOtherValue(value.text)) return false;
    }
    keys.back().values.push_back(std::move(value));
  }
  if (!header) return false;
  keys_ = std::move(keys);
  return true;
}

std::string RegistryStore::serialize() const {
  std::string out = std::string(kRegFileHeader) + kEol;
  for (const Key& key : keys_) {
    out += kEol;
    out += "[" + key.path + "]" + kEol;
    for (const Value& v : key.values) {
      out += v.name.empty() ? "@" : quote(v.name);
      out += "=";
      std::string text = v.isString ? quote(v.text) : v.text;
      // Continuation lines of binary data keep the file's line ends.
      for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) {
        // Moving on by two steps over the new line end; otherwise its own line feed would be found
        // and replaced again without end.
        text.replace(at, 1, kEol);
      }
      out += text + kEol;
    }
  }
  return out;
}

LONG RegistryStore::writeFile() {
  // On failure dirty_ stays set, so the change is kept in memory and a later flush tries again.
  if (replaceFileWhole(path_, serialize()) != "") return kErrorRegistryIoFailed;
  dirty_ = false;
  return platform::ERROR_SUCCESS;
}

RegistryStore::Key* RegistryStore::findKey(const std::string& path) {
  for (Key& key : keys_) {
    // The pointer is good only until keys_ grows or is loaded anew.
    if (sameName(key.path, path)) return &key;
  }
  return nullptr;
}

bool RegistryStore::keyExists(const std::string& path) const {
  if (sameName(path, kRootName)) return true;
  // A key named in the file brings its parents with it.
  for (const Key& key : keys_) {
    // With only Control Panel\Desktop stored, Control Panel exists too, but Control does not,
    // since a space and not a backslash follows it.
    if (key.path.size() >= path.size() && sameName(key.path.substr(0, path.size()), path) &&
        (key.path.size() == path.size() || key.path[path.size()] == '\\')) {
      return true;
    }
  }
  return false;
}

const std::string* RegistryStore::handlePath(HKEY key) const {
  if (key == platform::HKEY_CURRENT_USER) {
    // Static, so that the returned pointer outlives the call. For other keys it points into
    // handles_ and ends with the handle.
    static const std::string root = kRootName;
    return &root;
  }
  const auto it = handles_.find(key);
  return it == handles_.end() ? nullptr : &it->second;
}

LONG RegistryStore::openKey(HKEY key, const char* subKey, HKEY* result) {
  if (result == nullptr) return kErrorInvalidParameter;
  const std::string* base = handlePath(key);
  if (base == nullptr) return kErrorInvalidHandle;
  std::string path = *base;
  if (subKey != nullptr && *subKey != '\0') {
    const std::string sub = subKey;
    if (sub.front() == '\\' || sub.find("\\\\") != std::string::npos) return kErrorBadPathname;
    path += "\\" + (sub.back() == '\\' ? sub.substr(0, sub.size() - 1) : sub);
  }
  // Loading comes before the new handle is recorded, because load keeps the memory as it is while
  // a handle is open.
  if (const LONG status = load(); status != platform::ERROR_SUCCESS) return status;
  if (!keyExists(path)) return kErrorFileNotFound;
  if (const Key* found = findKey(path)) path = found->path;  // the stored spelling
  *result = nextHandle_++;
  // Handle numbers count upward and are not given out again after a close, so an old number is not
  // taken for a newer key.
  handles_[*result] = path;
  return platform::ERROR_SUCCESS;
}

LONG RegistryStore::setValue(HKEY key, const char* valueName, platform::DWORD type,
                             const std::uint8_t* data, platform::DWORD size) {
  const std::string* path = handlePath(key);
  // The predefined root handle takes no values here; they need a handle from openKey.
  if (path == nullptr || key == platform::HKEY_CURRENT_USER) return kErrorInvalidHandle;
  if (type != platform::REG_SZ || (data == nullptr && size != 0)) return kErrorInvalidParameter;
  // The data is the text with its terminating zero; anything after the first zero is not.
  std::string text(reinterpret_cast<const char*>(data), size);
  // The bytes a, b, zero with size 3 store "ab"; data without a zero is kept whole.
  if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  // The file holds a string value on one line, so a line break in the text would make the store
  // unreadable at the next load.
  if (text.find_first_of("\r\n") != std::string::npos) return kErrorInvalidParameter;
  // A null name means the key's default value.
  const std::string name = valueName ? valueName : "";

  Key* stored = findKey(*path);
  if (stored == nullptr) {
    keys_.push_back(Key{*path, {}});  // a parent key known only through its children
    stored = &keys_.back();
  }
  for (Value& v : stored->values) {
    if (sameName(v.name, name)) {
      // Keeps the stored spelling of the name and replaces a value of any other kind with a
      // string.
      v = Value{v.name, true, text};
      dirty_ = true;
      return platform::ERROR_SUCCESS;
    }
  }
  stored->values.push_back(Value{name, true, text});
  dirty_ = true;
  return platform::ERROR_SUCCESS;
}

LONG RegistryStore::flush(HKEY key) {
  if (handlePath(key) == nullptr) return kErrorInvalidHandle;
  if (!loaded_) return kErrorRegistryIoFailed;
  // The handle is only checked: the write covers the whole store, with changes made through other
  // handles too.
  return dirty_ ? writeFile() : platform::ERROR_SUCCESS;
}

LONG RegistryStore::close(HKEY key) {
  if (key == platform::HKEY_CURRENT_USER) return platform::ERROR_SUCCESS;
  // Erased before the test below, so that the last handle to close sees an empty map.
  if (handles_.erase(key) == 0) return kErrorInvalidHandle;
  // A change that was never flushed still reaches the file.
  if (handles_.empty() && dirty_) return writeFile();
  return platform::ERROR_SUCCESS;
}

std::optional<std::string> RegistryStore::readString(const std::string& keyPath,
                                                     const std::string& name) {
  if (load() != platform::ERROR_SUCCESS) return std::nullopt;
  // Looks only for a key stored by name; a parent known through its children has no values to
  // read.
  const Key* key = findKey(keyPath);
  if (key == nullptr) return std::nullopt;
  for (const Value& v : key->values) {
    if (v.isString && sameName(v.name, name)) return v.text;
  }
  return std::nullopt;
}

LONG RegistryStore::writeString(const std::string& keyPath, const std::string& name,
                                const std::string& value) {
  if (!isRootOrUnder(keyPath)) return kErrorFileNotFound;
  const std::string sub = keyPath.size() > std::strlen(kRootName)
                              ? keyPath.substr(std::strlen(kRootName) + 1)
                              : std::string();
  HKEY key = 0;
  if (const LONG status = openKey(platform::HKEY_CURRENT_USER, sub.c_str(), &key);
      status != platform::ERROR_SUCCESS) {
    return status;
  }
  LONG status = setValue(key, name.c_str(), platform::REG_SZ,
                         reinterpret_cast<const std::uint8_t*>(value.c_str()),
                         static_cast<platform::DWORD>(value.size() + 1));
  if (status == platform::ERROR_SUCCESS) status = flush(key);
  // Closed even after an error, so that no handle stays open and holds back later loads. If the
  // flush failed and this is the last handle, close tries the write once more; the first error is
  // still the one returned.
  const LONG closed = close(key);
  return status != platform::ERROR_SUCCESS ? status : closed;
}

}  // namespace x11
