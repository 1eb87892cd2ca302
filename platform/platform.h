// The seam between the program and its host: every service the program asks of the
// operating system or the GUI runtime, in one place. The core (app/, calendar/,
// wallpaper/) includes this header and nothing platform-specific; each backend
// (platform/x11, platform/win32, the test host) implements Host.
//
// Windows backends: include this header before <windows.h>; the constants below share
// their names with Win32 macros.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Marks the code that each idle tick runs. GCC keeps such functions together (in
// .text.hot), so that a tick, waking with the caches cold after a long sleep, touches few
// pages of the program.
#if defined(__GNUC__)
#define TEVORIN_EVERY_TICK [[gnu::hot]]
#else
#define TEVORIN_EVERY_TICK
#endif

namespace platform {

// An error that ends a refresh or the guide tool; its text names what failed (the file,
// the call). The host's runtime shows it as the standard message for an unhandled error.
class ProgramError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- Win32-named services --------------------------------------------------------------

struct HDC__;
using HDC = HDC__*;  // a device context
struct HWND__;
using HWND = HWND__*;        // a window; the program only ever passes nullptr (the screen)
using HKEY = std::intptr_t;  // a registry key handle, pointer-sized as on Win64
using LONG = std::int32_t;   // a registry status code; 0 is success
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;

inline constexpr int HORZRES = 8;   // GetDeviceCaps: width of the screen in pixels
inline constexpr int VERTRES = 10;  // GetDeviceCaps: height of the screen in pixels

// Predefined root keys carry 32-bit handle values, sign-extended to pointer size.
inline constexpr HKEY HKEY_CURRENT_USER = static_cast<std::int32_t>(0x80000001u);
inline constexpr DWORD REG_SZ = 1;
inline constexpr LONG ERROR_SUCCESS = 0;

inline constexpr UINT SPI_SETDESKWALLPAPER = 20;
inline constexpr UINT SPIF_UPDATEINIFILE = 0x01;
inline constexpr UINT SPIF_SENDWININICHANGE = 0x02;

// ---- GUI runtime services ---------------------------------------------------------------

// A calendar date without time of day. The zero date is all zeros.
struct Date {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31

  // Day of the week, Monday = 1 to Sunday = 7.
  int weekday() const {
    const std::chrono::weekday wd{std::chrono::sys_days{
        std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
        std::chrono::day{static_cast<unsigned>(day)}}};
    return static_cast<int>(wd.iso_encoding());
  }
  friend bool operator==(const Date&, const Date&) = default;
};

// Colour values in the platform's blue-green-red layout: 0x00BBGGRR.
using Color = std::uint32_t;

// A rectangle of a loaded picture and where its copy goes on the drawing surface, in whole
// pixels.
struct PictureCopy {
  int sourceX, sourceY, width, height;
  int destX, destY;
  friend bool operator==(const PictureCopy&, const PictureCopy&) = default;
};

// A set of weekdays as bits: Monday is bit 0 .. Sunday bit 6.
constexpr std::uint8_t weekdayBit(int weekday) {
  return static_cast<std::uint8_t>(1u << (weekday - 1));
}
inline constexpr std::uint8_t kSaturdayAndSunday = weekdayBit(6) | weekdayBit(7);

// The card's words in the user's language, and the week as the user's region lays it out.
struct CalendarNames {
  std::array<std::string, 12> months;   // stand-alone month names, January first, UTF-8
  std::array<std::string, 7> weekdays;  // abbreviated weekday names, Monday first, UTF-8
  int firstWeekday = 1;                 // the week's first day: 1 = Monday .. 7 = Sunday
  // The week reads from the right: its first day stands in the rightmost column.
  bool rightToLeft = false;
  std::uint8_t weekend = kSaturdayAndSunday;  // the days shaded as the weekend (weekdayBit)
  // The weekdays' shortest forms, Monday first, for headers where the abbreviated names
  // cannot be read: the locale's own, or each name's first character as it is written.
  std::array<std::string, 7> shortWeekdays{};
  friend bool operator==(const CalendarNames&, const CalendarNames&) = default;
};

// How a text is written on the drawing surface: the card's font family and weight, its
// colour, where it stands in its rectangle, and at what size.
enum class TextAlign { Left, Center };
struct TextLook {
  const char* family;  // e.g. "DejaVu Sans"; the platform's engine falls back per character
  int weight;          // 400 regular, 700 bold
  Color color;
  TextAlign align;
  // 0: the largest size that fits the box. Otherwise a row's size and its baseline (in
  // pixels below the box's top), as fitTextRow gives them.
  double size = 0;
  int baseline = 0;
  friend bool operator==(const TextLook&, const TextLook&) = default;
};

// The one size and baseline of a row of texts; size 0 when they fit at no size.
struct TextRowFit {
  double size = 0;
  int baseline = 0;
  friend bool operator==(const TextRowFit&, const TextRowFit&) = default;
};

// A rectangle on the drawing surface in whole pixels: columns x .. x + width - 1, rows
// y .. y + height - 1.
struct TextBox {
  int x, y, width, height;
  friend bool operator==(const TextBox&, const TextBox&) = default;
};

// Width in pixels of the pen that draws lines and boxes on the drawing surface.
inline constexpr int kPenWidth = 2;

// The largest picture the drawing surface loads, on either side: no screen needs more,
// and a file that claims more is refused before any memory is taken for it, its error
// naming the file and this limit.
inline constexpr int kMaxPictureSide = 16384;

// "" when a picture of w x h may be held (each side from 1 to kMaxPictureSide), else a
// text saying why not. Both layers refuse a picture with this text.
inline std::string pictureSizeProblem(long long w, long long h) {
  const std::string size = std::to_string(w) + " x " + std::to_string(h);
  if (w <= 0 || h <= 0) return "picture size " + size + " is out of range";
  if (w > kMaxPictureSide || h > kMaxPictureSide) {
    const std::string side = std::to_string(kMaxPictureSide);
    return "picture size " + size + " is larger than any screen needs (at most " + side + " x " + side + ")";
  }
  return "";
}

// pic01, the drawing surface: shows a loaded picture at its own pixel size (origin top
// left) and keeps everything drawn on it in its persistent image.
//
// Pixel rules every backend follows, with coordinates rounded to whole pixels:
//  - drawBox(x1, y1, x2, y2) paints the frame whose outer edge is the rectangle
//    [x1..x2] x [y1..y2], both ends included, kPenWidth pixels thick, growing inward.
//  - drawLine(x1, y, x2, y) paints rows y .. y+kPenWidth-1 over columns x1..x2;
//    drawLine(x, y1, x, y2) paints columns x .. x+kPenWidth-1 over rows y1..y2.
//  - Anything outside the image is clipped.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual void setPenColor(Color color) = 0;
  // Replaces the whole content with the JPEG picture; on failure throws ProgramError
  // naming the file and keeps the previous content.
  virtual void loadPicture(const std::string& path) = 0;
  // Loads the JPEG picture once and copies each of its rectangles onto the persistent
  // image, clipped to both; on failure throws ProgramError naming the file and changes
  // nothing.
  virtual void paintPicture(const std::string& path, std::span<const PictureCopy> copies) = 0;
  // Writes the UTF-8 text in the look onto the persistent image, shaped by the platform's
  // text engine (right-to-left scripts shaped right), vertically centred in the box and
  // at the largest size up to the box's height that fits its width: never clipped, never
  // outside the box.
  // A look with a size of its own is written at that size on its baseline, centred across
  // the box or at its left.
  virtual void printText(const std::string& text, const TextBox& box, const TextLook& look) = 0;
  // The size and baseline that a row of texts, each in its box (texts[i] in boxes[i]), take
  // together in the look: the largest size, up to the boxes' height, at which every text's
  // ink fits its box with two pixels clear at either side and all of them fit on one
  // baseline.
  virtual TextRowFit fitTextRow(std::span<const std::string> texts, std::span<const TextBox> boxes,
                                const TextLook& look) = 0;
  // Whether the system's fonts show every character of the text.
  virtual bool canShowText(const std::string& text) = 0;
  virtual void drawBox(float x1, float y1, float x2, float y2) = 0;
  virtual void drawLine(float x1, float y1, float x2, float y2) = 0;
  // Writes the persistent image as a Windows bitmap file, replacing the file whole;
  // on failure throws ProgramError naming the file.
  virtual void savePicture(const std::string& path) = 0;
};

// A monitor of the screen: its rectangle in screen pixels, and whether it is the primary
// one, whose size the screen metrics report.
struct Monitor {
  int x = 0, y = 0, width = 0, height = 0;
  bool primary = false;
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The card a monitor shows: the bitmap file composed for its layout.
struct MonitorCard {
  Monitor monitor;
  std::string path;
  friend bool operator==(const MonitorCard&, const MonitorCard&) = default;
};

// The shell object's special-folder collection. It stays usable after the shell object
// that produced it has been released.
class SpecialFolders {
 public:
  virtual ~SpecialFolders() = default;
  // The folder's path without trailing separator, or "" for a name the host does not know.
  virtual std::string item(const std::string& name) = 0;
};

// The scripting shell object ("Wscript.Shell").
class Shell {
 public:
  virtual ~Shell() = default;
  virtual std::unique_ptr<SpecialFolders> specialFolders() = 0;
};

// The three events of the main window, as the host delivers them.
class FormEvents {
 public:
  virtual ~FormEvents() = default;
  virtual void Form_Load() = 0;
  virtual void Timer1_Timer() = 0;
  virtual void Command1_Click() = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // The program's life: creates the main window with pic01, Command1 and Timer1 (ticking
  // from now on), delivers Form_Load, shows the window once it returns, then delivers
  // ticks and clicks until the window is closed, and returns the exit status (0). An
  // exception escaping a handler is the unhandled error: the runtime shows its standard
  // message with the error's text (a refresh's error only when its text differs from the
  // last one shown since the last refreshRecovered) and goes on delivering events, ticks
  // too, while that message is open. At most one message is open: a new one replaces it.
  virtual int run(FormEvents& form) = 0;

  virtual Surface& pic01() = 0;
  virtual Date today() = 0;  // the current date
  // The card's names and week order from the user's locale (Linux: the time locale;
  // Windows: the user's locale settings); the C and POSIX locales give English with Monday
  // first. Cheap to call on every tick: hosts read the locale once, and on Windows again
  // after the Region settings change, and hand out what they hold, which stays as it is
  // until the next call.
  virtual const CalendarNames& calendarNames() = 0;
  // Handles every pending window event and due timer tick, delivering them to the form.
  // When none is pending, first blocks until one comes, for at most waitMs.
  virtual void doEvents(DWORD waitMs) = 0;
  virtual std::string appPath() = 0;  // the program folder, without trailing separator
  virtual char pathSeparator() const = 0;
  // Creates the shell object; throws ProgramError when it cannot be created.
  virtual std::unique_ptr<Shell> createShellObject() = 0;
  // Whether the program may create files in the folder now.
  virtual bool canWriteFolder(const std::string& folder) = 0;
  // Whether the folder is the one an installer put the program in: the installer owns
  // what is there, and the user does not look there for files.
  virtual bool isInstalledFolder(const std::string& folder) = 0;
  // The runtime's message box with the text and an OK button, in place of any message
  // that is open; it stays until it is dismissed, while events go on being delivered.
  virtual void showMessage(const std::string& text) = 0;
  // A refresh has completed after one failed: the message of a refresh error that is still
  // open closes, its error having gone, and the runtime shows the next refresh error even
  // when its text is the same as the one it last showed.
  virtual void refreshRecovered() = 0;

  // Screen metrics.
  virtual HDC GetDC(HWND hwnd) = 0;
  virtual int GetDeviceCaps(HDC hdc, int index) = 0;
  virtual int ReleaseDC(HWND hwnd, HDC hdc) = 0;

  // The screen's monitors, in the host's order; empty where the host shows one picture
  // over the whole screen. Cheap to call on every tick: hosts read them again only once
  // the screen has told of a change, and hand out what they hold, which stays as it is
  // until the next call.
  virtual const std::vector<Monitor>& monitors() = 0;
  // The program's own data folder, where the cards of the monitors other than the primary
  // one are kept, made if need be; throws ProgramError naming the folder when it cannot be.
  virtual std::string cardFolder() = 0;
  // Each monitor's card, for the next SPI_SETDESKWALLPAPER alone, which installs the
  // primary monitor's from its own path and gives each other monitor its card where the
  // desktop allows. Without this call, that installation shows its one picture on every
  // monitor.
  virtual void setMonitorCards(std::vector<MonitorCard> cards) = 0;

  // Milliseconds since system start; wraps around at 2^32.
  virtual DWORD GetTickCount() = 0;

  // Registry.
  virtual LONG RegOpenKeyA(HKEY key, const char* subKey, HKEY* result) = 0;
  virtual LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type,
                              const std::uint8_t* data, DWORD size) = 0;
  virtual LONG RegFlushKey(HKEY key) = 0;
  virtual LONG RegCloseKey(HKEY key) = 0;

  // System parameters. A FALSE from SPI_SETDESKWALLPAPER means the wallpaper was not
  // installed where the session shows it.
  virtual BOOL SystemParametersInfoA(UINT action, UINT param, void* pvParam, UINT winIni) = 0;
  // What failed in the last SystemParametersInfoA that returned FALSE, naming the call, the
  // file or the desktop, ready for the message.
  virtual std::string installationError() = 0;
};

}  // namespace platform
