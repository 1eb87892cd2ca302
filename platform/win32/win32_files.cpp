#include "platform/win32/win32_files.h"

#include <cstdio>

#include "platform/win32/win32.h"

namespace win32 {
namespace {

// Temporary files are named "NAME.XXXXXXXX.tmp" beside the file, with eight hex digits.
constexpr std::size_t kDigits = 8;

bool isTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string prefix = name + ".";
  if (entry.size() != prefix.size() + kDigits + 4 || entry.compare(0, prefix.size(), prefix) != 0 ||
      entry.compare(entry.size() - 4, 4, ".tmp") != 0) {
    return false;
  }
  for (std::size_t i = prefix.size(); i < prefix.size() + kDigits; ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A writer keeps its temporary file open without sharing it for deletion until it has
// written it whole, so deleting fails for a file still being written and succeeds for one
// whose writer ended before it could move the file into place.
void removeLeftovers(const std::string& folder, const std::string& name) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + name + ".*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // A file that cannot be deleted is still being written, or is not ours to remove.
    if (isTemporaryOf(found.cFileName, name)) (void)DeleteFileA((folder + found.cFileName).c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

Result readWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& data) {
  const HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return callFailed("CreateFileA", GetLastError());
  const OwnedHandle owner(opened);
  const HANDLE file = owner.get();
  // A pipe or a device has no end to read to; reading one could wait forever.
  if (GetFileType(file) != FILE_TYPE_DISK) return Result::failed("it is not a file on a disk");
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return callFailed("GetFileSizeEx", GetLastError());
  if (static_cast<std::uint64_t>(size.QuadPart) > limit) {
    return Result::failed("it is larger than " + std::to_string(limit >> 20) +
                          " MB, the limit for a file of its kind");
  }
  std::vector<std::uint8_t> read(static_cast<std::size_t>(size.QuadPart));
  DWORD got = 0;
  if (!read.empty()) {
    if (!ReadFile(file, read.data(), static_cast<DWORD>(read.size()), &got, nullptr)) {
      return callFailed("ReadFile", GetLastError());
    }
    if (got != read.size()) return Result::failed("the file changed while it was read");
  }
  data = std::move(read);
  return {};
}

Result replaceFileWhole(const std::string& path, const std::vector<std::uint8_t>& content) {
  const std::size_t cut = path.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  removeLeftovers(folder, name);

  std::string temporary;
  OwnedHandle out;
  DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < 100 && !out; ++attempt) {
    char digits[kDigits + 1];
    std::snprintf(digits, sizeof digits, "%08lx", static_cast<unsigned long>(seed));
    seed = seed * 1664525u + 1013904223u;
    temporary = folder + name + "." + digits + ".tmp";
    // No sharing: no one else may delete it while it is written.
    const HANDLE created = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
      out = OwnedHandle(created);
    } else if (GetLastError() != ERROR_FILE_EXISTS) {
      break;
    }
  }
  if (!out) return callFailed("CreateFileA", GetLastError());
  DWORD written = 0;
  const char* call = nullptr;  // the call that failed
  if (!WriteFile(out.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
      written != content.size()) {
    call = "WriteFile";
  } else if (!FlushFileBuffers(out.get())) {
    call = "FlushFileBuffers";
  }
  DWORD error = GetLastError();
  // Closed here, not by its owner, since a failed close can be a failed write.
  if (!CloseHandle(out.release()) && call == nullptr) {
    call = "CloseHandle";
    error = GetLastError();
  }
  if (call == nullptr && !MoveFileExA(temporary.c_str(), path.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    call = "MoveFileExA";
    error = GetLastError();
  }
  if (call != nullptr) {
    // What failed is the write; a temporary file left behind goes at the next one.
    (void)DeleteFileA(temporary.c_str());
    return callFailed(call, error);
  }
  return {};
}

}  // namespace win32
