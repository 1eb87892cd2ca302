/*
 * Stands in for the real platform so that tests can run a form without screen, disk or registry.
 * Form code calls the host, or the surface, shell and folder objects it hands out, and these write
 * a line of text with the current tick into one shared call log through record. Results come from
 * fields a test sets beforehand, while files, registry and the message fields hold what the form
 * left behind. Time is simulated: tick moves only when a save, an event wait or a clock reading
 * advances it, so timings are repeatable.
 */
#include "tests/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "calendar/english_names.h"

namespace testhost {
namespace {

// These carry the same numbers as the Win32 error codes, so code that compares or reports the
// status sees familiar values.
constexpr platform::LONG kFileNotFound = 2;
constexpr platform::LONG kInvalidHandle = 6;

// Stream output drops trailing zeros, so 12.0f is logged as "12" and 0.5f as "0.5", where
// std::to_string would give "12.000000". Expected strings in tests depend on this form.
std::string number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Counts itself in and out of liveFolderSets, which lets a test see whether the caller released
// the object. It holds only a reference, so the host must outlive it.
class FolderSetFake : public platform::SpecialFolders {
 public:
  explicit FolderSetFake(TestHost& host) : host_(host) { ++host_.liveFolderSets; }
  ~FolderSetFake() override { --host_.liveFolderSets; }
  std::string item(const std::string& name) override {
    host_.record("SpecialFolders " + name);
    // Any name other than MyDocuments yields an empty string, not an error.
    return name == "MyDocuments" ? host_.documents : "";
  }

 private:
  TestHost& host_;
};

class ShellFake : public platform::Shell {
 public:
  explicit ShellFake(TestHost& host) : host_(host) { ++host_.liveShells; }
  ~ShellFake() override { --host_.liveShells; }
  std::unique_ptr<platform::SpecialFolders> specialFolders() override {
    return std::make_unique<FolderSetFake>(host_);
  }

 private:
  TestHost& host_;
};

}  // namespace

class TestHost::Surface : public platform::Surface {
 public:
  explicit Surface(TestHost& host) : host_(host) {}
  void setPenColor(platform::Color color) override { host_.record("pen " + std::to_string(color)); }
  void loadPicture(const std::string& path) override {
    host_.record("load " + path);
    const auto file = host_.files.find(path);
    // Thrown after the attempt is logged but before content_ changes, so a failed load leaves the
    // earlier picture in place.
    if (file == host_.files.end()) throw platform::ProgramError("cannot read picture " + path);
    content_ = file->second;
  }
  void paintPicture(const std::string& path,
                    std::span<const platform::PictureCopy> copies) override {
    const std::string text = "paint " + path + " " + std::to_string(copies.size()) + " copies";
    host_.record(text);
    if (!host_.files.contains(path)) throw platform::ProgramError("cannot read picture " + path);
    // The span does not own its elements, so they are copied for tests to inspect after the
    // caller's array has gone.
    host_.paints.push_back({path, {copies.begin(), copies.end()}});
    content_ += "\n" + text;
  }
  void printText(const std::string& text, const platform::TextBox& box,
                 const platform::TextLook& look) override {
    const std::string line = "text " + text + " " + std::to_string(box.x) + " " +
                             std::to_string(box.y) + " " + std::to_string(box.width) + " " +
                             std::to_string(box.height);
    host_.record(line);
    host_.prints.push_back({text, box, look});
    content_ += "\n" + line;
  }
  // The whole row shares one size, the smallest that textSize gives for a text in its box: sizes
  // 12, 9 and 10 give 9. No texts give 0, and the shorter of the two lists ends the loop.
  platform::TextRowFit fitTextRow(std::span<const std::string> texts, std::span<const platform::TextBox> boxes,
                                  const platform::TextLook&) override {
    std::string line = "fitTextRow";
    double size = texts.empty() ? 0 : 1e9;
    for (std::size_t i = 0; i < texts.size() && i < boxes.size(); ++i) {
      line += " " + texts[i];
      size = std::min(size, host_.textSize(texts[i], boxes[i]));
    }
    host_.record(line);
    return {size, 1};
  }
  bool canShowText(const std::string& text) override {
    host_.record("canShowText " + text);
    return host_.fontsShow(text);
  }
  void drawBox(float x1, float y1, float x2, float y2) override { draw("box", x1, y1, x2, y2); }
  void drawLine(float x1, float y1, float x2, float y2) override { draw("line", x1, y1, x2, y2); }
  void savePicture(const std::string& path) override {
    host_.record("save " + path);
    // Time passes after the call is logged and before the folder check, so the log shows when the
    // save began and a refused save costs as much as a good one.
    host_.tick += host_.saveTakes;
    const std::string folder = path.substr(0, path.find_last_of(host_.separator));
    if (host_.readOnlyFolders.count(folder)) throw platform::ProgramError("cannot save picture " + path);
    host_.files[path] = content_;
  }

 private:
  void draw(const std::string& shape, float x1, float y1, float x2, float y2) {
    const std::string text =
        shape + " " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2);
    host_.record(text);
    content_ += "\n" + text;
  }
  TestHost& host_;
  std::string content_;
};

// Surface's constructor only stores the reference. It must not record anything, since the host is
// still being built at that point.
TestHost::TestHost() : names(mdlMain::kEnglishNames), surface_(std::make_unique<Surface>(*this)) {}
TestHost::~TestHost() = default;

// Each file's content is its own path, so a saved picture's first line tells which one was loaded.
// Paths are built from programFolder and separator as they stand now, so set those first.
void TestHost::addAllPictures() {
  for (const char* layout : {"2", "4", "5"}) {
    for (int month = 1; month <= 12; ++month) {
      const std::string p = path({layout, std::to_string(month) + ".jpg"});
      files[p] = p;
    }
    const std::string sheet = path({layout, "sheet.jpg"});
    files[sheet] = sheet;
  }
  files[path({"grid1440.jpg"})] = path({"grid1440.jpg"});
}

std::vector<std::string> TestHost::callsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const Call& c : calls) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; an empty prefix matches each call.
    if (c.text.rfind(prefix, 0) == 0) out.push_back(c.text);
  }
  return out;
}

const Call& TestHost::firstCall(const std::string& prefix) const {
  for (const Call& c : calls) {
    if (c.text.rfind(prefix, 0) == 0) return c;
  }
  ADD_FAILURE() << "no call starting with " << prefix;
  // ADD_FAILURE marks the test failed but lets it go on, so a reference must still be returned;
  // being static, this one outlives the function.
  static const Call none{"", 0};
  return none;
}

std::string TestHost::path(const std::vector<std::string>& parts) const {
  std::string out = programFolder;
  for (const std::string& p : parts) out += separator + p;
  return out;
}

void TestHost::record(std::string text) { calls.push_back({std::move(text), tick}); }

// The load, as a real host runs it: an error is reported and the window is still shown.
int TestHost::run(platform::FormEvents& form) {
  try {
    form.Form_Load();
  } catch (const std::exception& e) {
    record(std::string("unhandled error: ") + e.what());
  }
  record("window shown");
  return 0;
}

platform::Surface& TestHost::pic01() { return *surface_; }

platform::Date TestHost::today() { return date; }

const platform::CalendarNames& TestHost::calendarNames() { return names; }

void TestHost::doEvents(platform::DWORD waitMs) {
  // Raised before the callback runs, so onDoEvents receives 1 on the first wait.
  ++doEventsCount;
  doEventsWaits.push_back(waitMs);
  // With waitMs 1000 and eventEvery 50 the clock moves 50; with waitMs 20 it moves 20.
  tick += std::min(waitMs, eventEvery);  // blocked until something came
  // The depth goes up before the callback, so a handler that waits again inside it is seen as
  // depth 2, and the maximum keeps that after both return.
  maxDoEventsDepth = std::max(maxDoEventsDepth, ++doEventsDepth);
  if (onDoEvents) onDoEvents(doEventsCount);
  --doEventsDepth;
}

std::string TestHost::appPath() { return programFolder; }

char TestHost::pathSeparator() const { return separator; }

std::unique_ptr<platform::Shell> TestHost::createShellObject() {
  record("CreateObject Wscript.Shell");
  return std::make_unique<ShellFake>(*this);
}

bool TestHost::isInstalledFolder(const std::string& folder) {
  record("isInstalledFolder " + folder);
  return installedFolders.count(folder) != 0;
}

bool TestHost::canWriteFolder(const std::string& folder) {
  record("canWriteFolder " + folder);
  return readOnlyFolders.count(folder) == 0;
}

void TestHost::showMessage(const std::string& text) {
  record("message " + text);
  openMessage = text;
}

void TestHost::refreshRecovered() {
  record("refreshRecovered");
  messages_.refreshRecovered();
  openMessage.clear();  // its error has gone
}

void TestHost::deliver(platform::FormEvents& form, void (platform::FormEvents::*handler)(),
                       platform::ErrorMessages::Source source) {
  try {
    (form.*handler)();
  } catch (const platform::ProgramError& e) {
    if (messages_.show(source, e.what())) showMessage(e.what());
  }
}

platform::HDC TestHost::GetDC(platform::HWND hwnd) {
  record(hwnd == nullptr ? "GetDC screen" : "GetDC window");
  // Only the address matters, as a handle that is not null; GetDeviceCaps and ReleaseDC ignore it.
  static int screen;
  return reinterpret_cast<platform::HDC>(&screen);
}

int TestHost::GetDeviceCaps(platform::HDC, int index) {
  if (index == platform::HORZRES) return screenWidth;
  if (index == platform::VERTRES) return screenHeight;
  return 0;
}

int TestHost::ReleaseDC(platform::HWND, platform::HDC) {
  record("ReleaseDC");
  return 1;
}

std::string TestHost::cardFolder() {
  record("cardFolder");
  return dataFolder;
}

void TestHost::setMonitorCards(std::vector<platform::MonitorCard> cards) {
  // The text is put together before cards is moved into the history, because the paths could not
  // be relied on afterwards.
  std::string text = "setMonitorCards";
  for (const platform::MonitorCard& c : cards) text += " " + c.path;
  record(text);
  monitorCards.push_back(std::move(cards));
}

platform::DWORD TestHost::GetTickCount() {
  const platform::DWORD now = tick;
  // The step comes after the reading is taken: with tick 100 and tickStep 10, two calls return 100
  // and 110. A loop that polls the clock therefore makes progress whenever tickStep is not zero.
  tick += tickStep;
  return now;
}

platform::LONG TestHost::RegOpenKeyA(platform::HKEY key, const char* subKey,
                                     platform::HKEY* result) {
  record(std::string("RegOpenKeyA ") + std::to_string(key) + " " + subKey);
  const std::string name = std::string("HKEY_CURRENT_USER\\") + subKey;
  // On failure result is left untouched, so callers must look at the status before using the
  // handle.
  if (key != platform::HKEY_CURRENT_USER || !desktopKeyExists) return kFileNotFound;
  // Each successful open gets a new number, even for the same key, so one handle can be closed
  // while another stays valid.
  const platform::HKEY handle = nextKey_++;
  openKeys_[handle] = name;
  registry[name];  // the key exists: make it visible even before a value is written
  *result = handle;
  return platform::ERROR_SUCCESS;
}

platform::LONG TestHost::RegSetValueExA(platform::HKEY key, const char* valueName,
                                        platform::DWORD reserved, platform::DWORD type,
                                        const std::uint8_t* data, platform::DWORD size) {
  // Exactly size bytes are kept, so a terminating null that the caller counts becomes part of the
  // stored value: "2" with size 2 is stored as two characters.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ostringstream text;
  text << "RegSetValueExA " << key << " " << valueName << " reserved=" << reserved
       << " type=" << type << " size=" << size;
  record(text.str());
  const auto open = openKeys_.find(key);
  if (open == openKeys_.end()) return kInvalidHandle;
  registry[open->second][valueName] = bytes;
  return platform::ERROR_SUCCESS;
}

platform::LONG TestHost::RegFlushKey(platform::HKEY key) {
  record("RegFlushKey " + std::to_string(key));
  return openKeys_.count(key) ? platform::ERROR_SUCCESS : kInvalidHandle;
}

platform::LONG TestHost::RegCloseKey(platform::HKEY key) {
  record("RegCloseKey " + std::to_string(key));
  // erase returns how many entries it removed, so closing a handle twice gives kInvalidHandle the
  // second time. Values already written stay in registry.
  return openKeys_.erase(key) ? platform::ERROR_SUCCESS : kInvalidHandle;
}

platform::BOOL TestHost::SystemParametersInfoA(platform::UINT action, platform::UINT param,
                                               void* pvParam, platform::UINT winIni) {
  // pvParam is read as a C string whatever the action, so it must point to null-terminated text.
  record("SystemParametersInfoA " + std::to_string(action) + " " + std::to_string(param) + " " +
         static_cast<const char*>(pvParam) + " " + std::to_string(winIni));
  return installResult;
}

std::string TestHost::installationError() {
  record("installationError");
  return installError;
}

}  // namespace testhost
