#include "platform/x11/picture/x11_text_cache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/files/x11_xdg_dirs.h"
#include "platform/x11/x11_report.h"

namespace x11 {
namespace {

// The entries' format; a new one leaves the old entries unread.
constexpr const char* kFormat = "tevorin-text-1";
constexpr std::size_t kEntryLimit = std::size_t{1} << 20;

std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (const unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3u;
  }
  return h;
}

// When the folder last changed, or "-" when it is not there.
std::string changedAt(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return "-";
  return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

std::string lookKey(const platform::TextBox& box, const platform::TextLook& look) {
  return std::to_string(box.width) + "x" + std::to_string(box.height) + " " + look.family + " " +
         std::to_string(look.weight) + " " + std::to_string(static_cast<int>(look.align)) + " " +
         std::to_string(look.size) + "/" + std::to_string(look.baseline);
}

std::string rowKey(const std::vector<std::string>& texts,
                   const std::vector<platform::TextBox>& boxes, const platform::TextLook& look) {
  std::string key;
  for (std::size_t i = 0; i < texts.size() && i < boxes.size(); ++i)
    key += lookKey(boxes[i], look) + "\n" + texts[i] + "\n";
  return key;
}

}  // namespace

TextCache::TextCache(std::string folder) : folder_(std::move(folder)) {}

std::string TextCache::defaultFolder() { return cacheHome() + "/" + kProgramFolderName + "/text"; }

// fc-cache rewrites the system's caches when fonts are installed or removed, and the user's
// when the user's fonts change. A configuration of its own (FONTCONFIG_FILE, FONTCONFIG_PATH)
// may name other fonts: its name and time count too, and so do the font folders' own times,
// which change as fonts are added to them before any cache is rewritten.
std::string TextCache::fontsStamp() {
  if (!fontsStamp_) {
    std::string stamp = changedAt("/var/cache/fontconfig") + " " +
                        changedAt(cacheHome() + "/fontconfig") + " " + changedAt("/etc/fonts");
    for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH"}) {
      const char* value = std::getenv(variable);
      stamp += std::string(" ") + variable + "=" + (value ? value : "") + " " +
               (value ? changedAt(value) : "-");
    }
    for (const std::string& fonts :
         {std::string("/usr/share/fonts"), std::string("/usr/local/share/fonts"),
          dataHome() + "/fonts", homeFolder() + "/.fonts"}) {
      stamp += " " + changedAt(fonts);
    }
    fontsStamp_ = stamp;
  }
  return *fontsStamp_;
}

std::string TextCache::fileOf(const std::string& key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(fnv1a(key)));
  return name;
}

// The folder, made if need be, opened once as one of the user's own: the entries are
// pictures of text that the card shows as they are, so one that another user could
// write is not used, and standard error names it. -1 when there is none to use.
int TextCache::folder() {
  if (!opened_) {
    opened_ = true;
    if (Result own = openOwnFolderAt(folder_, false, true, folderFd_); !own) {
      const int why = own.errorNumber();
      if (why == EPERM || why == ELOOP || why == ENOTDIR) {
        reportError(own.error() + "; the card's names are drawn without its cache");
      }
    }
  }
  return folderFd_.get();
}

// Each entry starts with its whole key, so that a file whose name another key shares is
// never taken for this one. The cache only saves time: an entry that cannot be read or
// written is drawn afresh, and says nothing.
std::optional<bool> TextCache::shown(const std::string& text) {
  const std::string head = std::string(kFormat) + "\nshown " + fontsStamp() + "\n" + text + "\n";
  std::string content;
  if (folder() < 0 || !readWholeFileIn(folder(), fileOf(head), kEntryLimit, content).ok()) return std::nullopt;
  if (content.size() != head.size() + 1 || content.compare(0, head.size(), head) != 0) return std::nullopt;
  return content.back() == '1';
}

void TextCache::keepShown(const std::string& text, bool shown) {
  const std::string head = std::string(kFormat) + "\nshown " + fontsStamp() + "\n" + text + "\n";
  if (folder() < 0) return;
  const std::string name = fileOf(head);
  (void)replaceFileIn(folder(), name, folder_ + "/" + name, head + (shown ? '1' : '0')).ok();
}

std::optional<platform::TextRowFit> TextCache::row(const std::vector<std::string>& texts,
                                                   const std::vector<platform::TextBox>& boxes,
                                                   const platform::TextLook& look) {
  const std::string head =
      std::string(kFormat) + "\nrow " + fontsStamp() + "\n" + rowKey(texts, boxes, look);
  std::string content;
  if (folder() < 0 || !readWholeFileIn(folder(), fileOf(head), kEntryLimit, content).ok()) return std::nullopt;
  if (content.size() <= head.size() || content.compare(0, head.size(), head) != 0)
    return std::nullopt;
  platform::TextRowFit fit;
  if (std::sscanf(content.c_str() + head.size(), "%lf %d", &fit.size, &fit.baseline) != 2)
    return std::nullopt;
  return fit;
}

void TextCache::keepRow(const std::vector<std::string>& texts,
                        const std::vector<platform::TextBox>& boxes, const platform::TextLook& look,
                        const platform::TextRowFit& fit) {
  const std::string head =
      std::string(kFormat) + "\nrow " + fontsStamp() + "\n" + rowKey(texts, boxes, look);
  if (folder() < 0) return;
  char value[64];
  std::snprintf(value, sizeof value, "%.17g %d", fit.size, fit.baseline);
  const std::string name = fileOf(head);
  (void)replaceFileIn(folder(), name, folder_ + "/" + name, head + value).ok();
}

std::optional<TextMask> TextCache::mask(const std::string& text, const platform::TextBox& box,
                                        const platform::TextLook& look) {
  const std::string head = std::string(kFormat) + "\nmask " + fontsStamp() + " " + lookKey(box, look) + "\n" + text + "\n";
  std::string content;
  if (folder() < 0 || !readWholeFileIn(folder(), fileOf(head), kEntryLimit, content).ok()) return std::nullopt;
  const std::size_t pixels = static_cast<std::size_t>(box.width) * box.height;
  if (content.size() != head.size() + pixels || content.compare(0, head.size(), head) != 0) return std::nullopt;
  TextMask mask;
  mask.width = box.width;
  mask.height = box.height;
  mask.coverage.assign(content.begin() + static_cast<std::ptrdiff_t>(head.size()), content.end());
  return mask;
}

void TextCache::keepMask(const std::string& text, const platform::TextBox& box,
                         const platform::TextLook& look, const TextMask& mask) {
  const std::string head = std::string(kFormat) + "\nmask " + fontsStamp() + " " + lookKey(box, look) + "\n" + text + "\n";
  if (folder() < 0) return;
  std::string content = head;
  content.append(mask.coverage.begin(), mask.coverage.end());
  const std::string name = fileOf(head);
  (void)replaceFileIn(folder(), name, folder_ + "/" + name, content).ok();
}

}  // namespace x11
