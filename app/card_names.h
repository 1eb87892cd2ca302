// The perpetual card's words: the weekday headings in the week order's columns and the
// month name on the plate, in the user's language where the fonts show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mdlMain {

struct CardText {
  std::string text;
  platform::TextBox box;
  platform::TextLook look;
};

// What letters the card of `month` for the names and week order: copies from the layout's
// sheet, then texts written over them. The pictures carry the English names from Monday,
// left to right, with the weekend on Saturday and Sunday; the sheet holds them from Sunday
// and from Saturday. Every other header is written onto the sheet's blank header, and
// names in another language onto its blank plate too, unless `fontsShowNames` is false,
// when the card is lettered in English in the names' week order.
struct CardLettering {
  std::vector<platform::PictureCopy> copies;
  std::vector<CardText> headers;  // the weekday names written over columns 1..7, or none
  std::vector<CardText> texts;    // the month name, where it is written
};
CardLettering letteringOf(std::int16_t layout, int month, const platform::CalendarNames& names,
                          bool fontsShowNames);

// Whether the names are the English ones the pictures are lettered in, whatever their week
// order: those need no text engine.
bool inEnglish(const platform::CalendarNames& names);

// The headers in one size and on one baseline, the largest at which each fits its column
// apart from the next (the surface's fitTextRow); where that is below the readable size of
// the layout, in the names' shortest forms, should those have one.
void fitHeaders(platform::Surface& pic, std::int16_t layout, const platform::CalendarNames& names,
                std::vector<CardText>& headers);

// The words of the card of `month` that the fonts must show: the month name and the
// weekday names.
std::string wordsOf(int month, const platform::CalendarNames& names);

}  // namespace mdlMain
