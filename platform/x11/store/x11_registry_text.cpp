#include "platform/x11/store/x11_registry_text.h"

#include <cstdint>

#include "platform/x11/files/x11_utf8.h"

namespace x11 {
namespace {

constexpr const char* kEol = "\r\n";  // .reg files end their lines as Windows does

std::string quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

// Reads a quoted string with \\ and \" escapes starting at line[i] == '"'; moves i past it.
bool unquote(std::string_view line, std::size_t& i, std::string& out) {
  if (i >= line.size() || line[i] != '"') return false;
  out.clear();
  for (++i; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c == '\\') {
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
bool validOtherValue(std::string_view text) {
  if (text.starts_with("dword:")) {
    const std::string_view digits = text.substr(6);
    if (digits.size() != 8) return false;
    for (char c : digits) {
      if (!isHex(c)) return false;
    }
    return true;
  }
  if (!text.starts_with("hex")) return false;
  std::size_t i = 3;
  if (i < text.size() && text[i] == '(') {
    const std::size_t close = text.find(')', i);
    if (close == std::string_view::npos || close == i + 1) return false;
    for (std::size_t j = i + 1; j < close; ++j) {
      if (!isHex(text[j])) return false;
    }
    i = close + 1;
  }
  if (i >= text.size() || text[i] != ':') return false;
  for (++i; i < text.size(); ++i) {
    const char c = text[i];
    if (!isHex(c) && c != ',' && c != ' ' && c != '\\' && c != '\n' && c != '\t') return false;
  }
  return true;
}

void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-16LE text (after its byte order mark) as UTF-8; nothing when it is not valid.
std::optional<std::string> utf16ToUtf8(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() / 2);
  auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint32_t code = unit(i);
    if (code >= 0xDC00 && code < 0xE000) return std::nullopt;  // a low half alone
    if (code >= 0xD800 && code < 0xDC00) {
      if (i + 2 >= bytes.size()) return std::nullopt;
      const std::uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low >= 0xE000) return std::nullopt;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    appendUtf8(out, code);
  }
  return out;
}

// A string that a quoted string holds as it is: UTF-8 text on one line, without a zero.
bool quotable(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos && isUtf8(text);
}

// Any other string is kept as the registry editor writes such a REG_SZ: hex(1): with its
// UTF-16LE code units and the terminating zero. A byte that is not part of UTF-8 text
// becomes a lone low surrogate, U+DC80 to U+DCFF, which no text holds, so it reads back
// as the same byte.
constexpr std::string_view kStringAsHex = "hex(1):";
constexpr std::size_t kHexBytesPerLine = 24;

// The string's UTF-16LE code units, with the terminating zero.
std::string utf16Units(std::string_view text) {
  std::string units;
  const auto addUnit = [&](std::uint32_t unit) {
    units += static_cast<char>(unit & 0xFF);
    units += static_cast<char>(unit >> 8);
  };
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])); };
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8SequenceLength(text, at);
    if (length == 0) {
      addUnit(0xDC00 + byte(at));
      ++at;
      continue;
    }
    std::uint32_t code = length == 1 ? byte(at) : byte(at) & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) code = code << 6 | (byte(at + i) & 0x3F);
    if (code >= 0x10000) {
      addUnit(0xD800 + ((code - 0x10000) >> 10));
      addUnit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      addUnit(code);
    }
    at += length;
  }
  addUnit(0);
  return units;
}

std::string stringAsHex(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const std::string units = utf16Units(text);
  std::string out(kStringAsHex);
  out.reserve(out.size() + units.size() * 3 + units.size() / kHexBytesPerLine * 5);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (i > 0) out += i % kHexBytesPerLine == 0 ? ",\\\n  " : ",";
    out += kDigits[static_cast<unsigned char>(units[i]) >> 4];
    out += kDigits[static_cast<unsigned char>(units[i]) & 0xF];
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The string that hex(1): data holds, when it is one stringAsHex writes back to the same
// code units; nothing for any other data, which then stays as it was written.
std::optional<std::string> stringFromHex(std::string_view text) {
  if (!text.starts_with(kStringAsHex)) return std::nullopt;
  std::string units;
  std::size_t at = kStringAsHex.size();
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\\' || c == '\n'; };
  while (at < text.size()) {
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at + 1 >= text.size() || hexDigit(text[at]) < 0 || hexDigit(text[at + 1]) < 0) return std::nullopt;
    units += static_cast<char>(hexDigit(text[at]) << 4 | hexDigit(text[at + 1]));
    at += 2;
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at < text.size() && text[at++] != ',') return std::nullopt;
  }
  if (units.size() < 2 || units.size() % 2 != 0 || units[units.size() - 1] != 0 || units[units.size() - 2] != 0) {
    return std::nullopt;
  }
  const auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(units[i]) |
                                      static_cast<unsigned char>(units[i + 1]) << 8);
  };
  std::string out;
  for (std::size_t i = 0; i + 2 < units.size(); i += 2) {
    std::uint32_t code = unit(i);
    if (code >= 0xD800 && code < 0xDC00 && i + 4 < units.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (code >= 0xDC80 && code < 0xDD00) {
      out += static_cast<char>(code - 0xDC00);  // a byte that was not part of UTF-8 text
      continue;
    } else if (code >= 0xD800 && code < 0xE000) {
      return std::nullopt;  // a surrogate half that stands for nothing here
    }
    appendUtf8(out, code);
  }
  // Escaped bytes that together make UTF-8 text would be written back as that text's
  // code units: such data is not taken for a string.
  if (utf16Units(out) != units) return std::nullopt;
  return out;
}

// Hands out the lines of a text one at a time, without their line ends. A line end at the
// very end of the text ends the last line; it does not start an empty one.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool next(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    ++number_;
    return true;
  }
  // Hands the last line out again at the next call.
  void giveBack(std::string_view line) {
    at_ = static_cast<std::size_t>(line.data() - text_.data());
    --number_;
  }
  // The number of the last line handed out, from 1.
  std::size_t number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t number_ = 0;
};

bool blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The length of the data at the start of `text`: hex digits, commas and blanks.
std::size_t hexDataLength(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (isHex(text[i]) || text[i] == ',' || text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

// The right side of a value line that is not a string, with the lines that continue it,
// in the form the writer gives it: the type in lower case ("DWORD:" and "HEX(1):" as the
// registry editor takes them too), a continuation line's data after its line break.
// Comment and blank lines between continuation lines are skipped, and a line that starts a
// value or a key ends the data, whatever the line before it promised. Text after the data
// of a line is left out, and the line's number goes to `ignored`. Nothing when the type is
// not one of a registry file.
std::optional<std::string> otherValue(std::string_view first, Lines& lines, std::vector<std::size_t>& ignored) {
  const std::size_t colon = first.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string out;
  for (char c : first.substr(0, colon + 1)) out += lowerAscii(c);
  std::string_view rest = first.substr(colon + 1);
  if (out == "dword:") {
    std::size_t digits = 0;
    while (digits < rest.size() && isHex(rest[digits])) ++digits;
    if (digits != 8) return std::nullopt;
    out += rest.substr(0, 8);
    if (!blank(rest.substr(8))) ignored.push_back(lines.number());
    return out;
  }
  if (!out.starts_with("hex")) return std::nullopt;
  // The data of one line, after `before`; true when the line ends in a backslash that
  // continues it. A continuation line with nothing of the data on it adds nothing, as it
  // would be skipped as a blank line when the store is read again.
  const auto take = [&](std::string_view before, std::string_view line) {
    const std::size_t length = hexDataLength(line);
    const std::string_view data = line.substr(0, length);
    line.remove_prefix(length);
    const bool continued = !line.empty() && line[0] == '\\';
    if (continued) line.remove_prefix(1);
    if (!blank(line)) ignored.push_back(lines.number());
    if (continued || !blank(data) || before.empty()) {
      out += before;
      out += data;
      if (continued) out += '\\';
    }
    return continued;
  };
  bool continued = take("", rest);
  std::string_view line;
  while (continued && lines.next(line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == ';') continue;
    if (line[start] == '"' || line[start] == '@' || line[start] == '[') {
      lines.giveBack(line);
      break;
    }
    continued = take("\n", line);
  }
  return out;
}

std::optional<RegistryKeys> parseUtf8(std::string_view text, std::vector<std::size_t>& ignored) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Lines lines(text);
  RegistryKeys keys;
  bool header = false;
  std::string_view line;
  while (lines.next(line)) {
    if (blank(line)) continue;
    if (!header) {
      if (line != kRegFileHeader) return std::nullopt;
      header = true;
      continue;
    }
    if (line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3 || line[1] == '-') return std::nullopt;
      const std::string_view path = line.substr(1, line.size() - 2);
      if (!isRootOrUnder(path) || path.back() == '\\' || path.find("\\\\") != std::string_view::npos) {
        return std::nullopt;
      }
      keys.push_back(RegistryKey{std::string(path), {}});
      continue;
    }
    if (keys.empty()) return std::nullopt;  // a value before any key

    RegistryValue value;
    std::size_t i = 0;
    if (line[0] == '@') {
      i = 1;
    } else if (!unquote(line, i, value.name)) {
      return std::nullopt;
    }
    if (i >= line.size() || line[i] != '=') return std::nullopt;
    ++i;
    if (i < line.size() && line[i] == '"') {
      const std::size_t start = i;
      if (!unquote(line, i, value.text)) return std::nullopt;
      // A quoted string reads back from quote() as it came; only one that the writer would
      // put as hex(1): data needs its form kept.
      if (!quotable(value.text)) value.asRead = line.substr(start, i - start);
      if (!blank(line.substr(i))) ignored.push_back(lines.number());
    } else {
      value.isString = false;
      std::optional<std::string> data = otherValue(line.substr(i), lines, ignored);
      if (!data || !validOtherValue(*data)) return std::nullopt;
      value.text = std::move(*data);
      if (std::optional<std::string> string = stringFromHex(value.text)) {
        value.isString = true;
        value.asRead = std::move(value.text);
        value.text = std::move(*string);
      }
    }
    keys.back().values.push_back(std::move(value));
  }
  if (!header) return std::nullopt;
  return keys;
}

// Appends the text with each line end as the file has them.
void appendWithLineEnds(std::string& out, std::string_view text) {
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\n', at);
    out.append(text.substr(at, end - at));
    if (end == std::string_view::npos) return;
    out += kEol;
    at = end + 1;
  }
}

void appendValue(std::string& out, const RegistryValue& v) {
  out += v.name.empty() ? "@" : quote(v.name);
  out += "=";
  if (!v.isString) {
    appendWithLineEnds(out, v.text);
  } else if (!v.asRead.empty()) {
    appendWithLineEnds(out, v.asRead);
  } else if (quotable(v.text)) {
    out += quote(v.text);
  } else {
    appendWithLineEnds(out, stringAsHex(v.text));
  }
  out += kEol;
}

}  // namespace

bool sameRegistryName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool isRootOrUnder(std::string_view path) {
  const std::string_view root = kRegRootName;
  return sameRegistryName(path.substr(0, root.size()), root) &&
         (path.size() == root.size() || path[root.size()] == '\\');
}

std::optional<RegistryKeys> parseRegistryText(std::string_view text, std::vector<std::size_t>* ignoredLines) {
  std::vector<std::size_t> ignored;
  std::optional<RegistryKeys> keys;
  if (text.starts_with("\xFF\xFE")) {
    const std::optional<std::string> utf8 = utf16ToUtf8(text.substr(2));
    if (!utf8) return std::nullopt;
    keys = parseUtf8(*utf8, ignored);
  } else {
    keys = parseUtf8(text, ignored);
  }
  if (keys && ignoredLines != nullptr) *ignoredLines = std::move(ignored);
  return keys;
}

std::string serializeRegistryText(const RegistryKeys& keys) {
  std::string out = std::string(kRegFileHeader) + kEol;
  for (const RegistryKey& key : keys) {
    out += kEol;
    out += "[" + key.path + "]" + kEol;
    for (const RegistryValue& v : key.values) appendValue(out, v);
  }
  return out;
}

}  // namespace x11
