// frmMain's form: the window's caption, client size and colour, where its controls sit and
// Timer1's interval. Both hosts build the main window from this description and repeat none
// of it. Places are in pixels of the window's client area.
#pragma once

namespace form {

struct Place {
  int x, y, width, height;
};

// Colours the form takes from the system's colour scheme rather than naming a value.
enum class SystemColor { ButtonFace };

struct Window {
  const char* caption;
  int clientWidth, clientHeight;
  SystemColor backColor;
  // pic01 shows the picture at the picture's own size; before one is loaded it has this
  // size and the window's colour.
  Place pic01;
  Place command1;
  const char* command1Caption;
  // Timer1 ticks when the date or the screen may have changed, which the hosts learn of
  // from the system's events; at its interval while a refresh is failing, so that the
  // refresh is retried once its minute has passed, and at least once every quiet interval.
  unsigned timer1IntervalMs;
  unsigned timer1QuietIntervalMs;
};

}  // namespace form

inline constexpr form::Window kMainForm{
    .caption = "Calendar Tevorin",
    .clientWidth = 1520,
    .clientHeight = 732,
    .backColor = form::SystemColor::ButtonFace,
    .pic01 = {8, 8, 249, 161},
    .command1 = {112, 248, 81, 17},
    .command1Caption = "Command1",
    .timer1IntervalMs = 800,
    .timer1QuietIntervalMs = 60000,
};
