#include "platform/x11/store/x11_registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/files/x11_xdg_dirs.h"
#include "platform/x11/x11_report.h"
#include "platform/platform.h"

namespace x11 {
namespace {

using platform::HKEY;
using platform::LONG;

std::string localTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  tzset();  // the zone as the system has it now, which localtime_r alone does not reload
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the file to the first free name of `base`, `base`-2, `base`-3...; the name of
// the file it became, or "" when it could not be moved.
std::string renameToFreeName(const std::string& from, const std::string& base) {
  for (int n = 1; n < 100; ++n) {
    const std::string to = n == 1 ? base : base + "-" + std::to_string(n);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
    if (errno == EEXIST) continue;
    if (errno != EINVAL) return "";
    // A file system without RENAME_NOREPLACE.
    if (::access(to.c_str(), F_OK) == 0) continue;
    return ::rename(from.c_str(), to.c_str()) == 0 ? to : "";
  }
  return "";
}

// "text after the data of line 7 is ignored", of lines 7, 9 and 12, of lines 7, 9, 12 and 5 more.
std::string ignoredText(const std::vector<std::size_t>& lines) {
  std::string text = "text after the data of line";
  if (lines.size() > 1) text += 's';
  const std::size_t named = std::min<std::size_t>(lines.size(), 3);
  for (std::size_t i = 0; i < named; ++i) {
    text += i == 0 ? " " : (i + 1 == named && lines.size() <= 3) ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  if (lines.size() > named) text += " and " + std::to_string(lines.size() - named) + " more";
  return text + " is ignored";
}

}  // namespace

RegistryStore::RegistryStore(std::string filePath) : path_(std::move(filePath)) {}

RegistryStore::~RegistryStore() { (void)writePending(); }

std::string RegistryStore::defaultPath() { return configHome() + "/" + kProgramFolderName + "/user.reg"; }

LONG RegistryStore::load() {
  // While keys are open, or a change waits for its flush, the store in memory is current.
  if (loaded_ && (!handles_.empty() || dirty_)) return platform::ERROR_SUCCESS;

  loaded_ = false;
  std::string content;
  if (const Result read = readWholeFile(path_, kStoreFileLimit, content); !read) {
    if (read.errorNumber() == ENOENT) return startFresh();  // a first start
    report("Cannot read the settings store " + path_ + ": " + read.error());
    return read.errorNumber() == EACCES ? kErrorAccessDenied : kErrorRegistryIoFailed;
  }
  std::vector<std::size_t> ignored;
  std::optional<RegistryKeys> keys = parseRegistryText(content, &ignored);
  if (!keys) {
    // Moved aside, not overwritten: nothing in it is lost, and the settings work again.
    const std::string file = followLinks(path_);
    const std::string aside = renameToFreeName(file, file + ".corrupt-" + localTimeText());
    if (aside.empty()) {
      report("Cannot read the settings store " + path_ + ": it is not a registry file, and it cannot be moved aside: " +
             std::strerror(errno));
      return kErrorRegistryCorrupt;
    }
    report("The settings store " + path_ + " is not a registry file; it was moved to " + aside +
           " and a new store takes its place");
    return startFresh();
  }
  if (!ignored.empty()) report("The settings store " + path_ + ": " + ignoredText(ignored));
  keys_ = std::move(*keys);
  // The desktop settings key always exists, as on Windows; a store without it gets it,
  // and the file has it from its next write.
  if (!keyExists(kDesktopKeyPath)) keys_.push_back(RegistryKey{kDesktopKeyPath, {}});
  loaded_ = true;
  return platform::ERROR_SUCCESS;
}

LONG RegistryStore::startFresh() {
  // The store begins with the desktop settings key, as on Windows. The file follows with
  // the first value written: until then no file reads the same as one with only this key.
  keys_ = {RegistryKey{kDesktopKeyPath, {}}};
  loaded_ = true;
  return platform::ERROR_SUCCESS;
}

LONG RegistryStore::writeFile() {
  // A store that is a link (as dotfile managers make them) stays one: the file it names
  // is written.
  const std::string file = followLinks(path_);
  const auto slash = file.find_last_of('/');
  // A folder that cannot be made fails the write, whose message names the file.
  if (slash != std::string::npos && slash > 0) static_cast<void>(makeFolders(file.substr(0, slash)));
  const Result written = replaceFileWhole(file, text_);
  if (!written) {
    report(written.error());
    const int err = written.errorNumber();
    return err == EACCES || err == EPERM || err == EROFS ? kErrorAccessDenied : kErrorRegistryIoFailed;
  }
  dirty_ = false;
  text_.clear();
  return platform::ERROR_SUCCESS;
}

void RegistryStore::report(const std::string& text) {
  if (text == lastReport_) return;
  lastReport_ = text;
  reportError(text);
}

RegistryKey* RegistryStore::findKey(const std::string& path) {
  for (RegistryKey& key : keys_) {
    if (sameRegistryName(key.path, path)) return &key;
  }
  return nullptr;
}

bool RegistryStore::keyExists(const std::string& path) const {
  if (sameRegistryName(path, kRegRootName)) return true;
  // A key named in the file brings its parents with it.
  for (const RegistryKey& key : keys_) {
    if (key.path.size() >= path.size() && sameRegistryName(key.path.substr(0, path.size()), path) &&
        (key.path.size() == path.size() || key.path[path.size()] == '\\')) {
      return true;
    }
  }
  return false;
}

const std::string* RegistryStore::handlePath(HKEY key) const {
  if (key == platform::HKEY_CURRENT_USER) {
    static const std::string root = kRegRootName;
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
  if (const LONG status = load(); status != platform::ERROR_SUCCESS) return status;
  if (!keyExists(path)) return kErrorFileNotFound;
  if (const RegistryKey* found = findKey(path)) path = found->path;  // the stored spelling
  *result = nextHandle_++;
  handles_[*result] = path;
  return platform::ERROR_SUCCESS;
}

LONG RegistryStore::setValue(HKEY key, const char* valueName, platform::DWORD type,
                             const std::uint8_t* data, platform::DWORD size) {
  const std::string* path = handlePath(key);
  if (path == nullptr || key == platform::HKEY_CURRENT_USER) return kErrorInvalidHandle;
  if (type != platform::REG_SZ || (data == nullptr && size != 0)) return kErrorInvalidParameter;
  // The data is the text with its terminating zero; anything after the first zero is not.
  std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  const std::string name = valueName ? valueName : "";

  RegistryKey* stored = findKey(*path);
  const bool newKey = stored == nullptr;
  if (newKey) {
    keys_.push_back(RegistryKey{*path, {}});  // a parent key known only through its children
    stored = &keys_.back();
  }
  std::optional<RegistryValue> before;
  auto at = std::find_if(stored->values.begin(), stored->values.end(),
                         [&](const RegistryValue& v) { return sameRegistryName(v.name, name); });
  if (at != stored->values.end()) {
    if (at->isString && at->text == text) return platform::ERROR_SUCCESS;  // nothing changes
    before = std::move(*at);
    *at = RegistryValue{before->name, true, text, {}};
  } else {
    stored->values.push_back(RegistryValue{name, true, text, {}});
    at = stored->values.end() - 1;
  }
  // The store never grows past what it reads back: a value that would take its file past
  // the limit is not taken, and the file stays as it was.
  std::string written = serializeRegistryText(keys_);
  if (const std::size_t size = written.size(); size > kStoreFileLimit) {
    if (before) {
      *at = std::move(*before);
    } else {
      stored->values.erase(at);
    }
    if (newKey) keys_.pop_back();
    report("Cannot store the value \"" + name + "\" of " + std::to_string(text.size()) + " bytes in " + path_ +
           ": the store would take " + std::to_string(size) + " bytes, past its limit of " +
           std::to_string(kStoreFileLimit));
    if (gather_) refused_ = true;
    return kErrorNotEnoughQuota;
  }
  text_ = std::move(written);  // what the next write puts in the file, unless the store changes first
  dirty_ = true;
  return platform::ERROR_SUCCESS;
}

LONG RegistryStore::flush(HKEY key) {
  if (handlePath(key) == nullptr) return kErrorInvalidHandle;
  if (!loaded_) return kErrorRegistryIoFailed;
  if (!dirty_) return platform::ERROR_SUCCESS;
  if (!gather_) return writeFile();
  flushed_ = true;
  return platform::ERROR_SUCCESS;
}

LONG RegistryStore::close(HKEY key) {
  if (key == platform::HKEY_CURRENT_USER) return platform::ERROR_SUCCESS;
  if (handles_.erase(key) == 0) return kErrorInvalidHandle;
  // A change that was never flushed still reaches the file.
  if (handles_.empty() && dirty_) {
    if (!gather_) return writeFile();
    flushed_ = true;
  }
  return platform::ERROR_SUCCESS;
}

TEVORIN_EVERY_TICK LONG RegistryStore::writePending() {
  // Tried once for each gathering: a store that cannot be written is tried again at the
  // next flush, not at every wait.
  if (refused_) {
    dropPending();
    return kErrorNotEnoughQuota;
  }
  if (!flushed_) return platform::ERROR_SUCCESS;
  flushed_ = false;
  return dirty_ ? writeFile() : platform::ERROR_SUCCESS;
}

void RegistryStore::dropPending() {
  dirty_ = false;
  flushed_ = false;
  refused_ = false;
  loaded_ = false;
  text_.clear();
}

std::optional<std::string> RegistryStore::readString(const std::string& keyPath,
                                                     const std::string& name) {
  if (load() != platform::ERROR_SUCCESS) return std::nullopt;
  const RegistryKey* key = findKey(keyPath);
  if (key == nullptr) return std::nullopt;
  for (const RegistryValue& v : key->values) {
    if (v.isString && sameRegistryName(v.name, name)) return v.text;
  }
  return std::nullopt;
}

LONG RegistryStore::writeString(const std::string& keyPath, const std::string& name,
                                const std::string& value) {
  if (!isRootOrUnder(keyPath)) return kErrorFileNotFound;
  const std::string sub = keyPath.size() > std::strlen(kRegRootName)
                              ? keyPath.substr(std::strlen(kRegRootName) + 1)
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
  const LONG closed = close(key);
  return status != platform::ERROR_SUCCESS ? status : closed;
}

}  // namespace x11
