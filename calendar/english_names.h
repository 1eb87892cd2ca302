// The card's English words and week, those of the C and POSIX locales: what the month
// pictures are lettered in and what a card shows whose locale the fonts cannot show.
#pragma once

#include "platform/platform.h"

namespace mdlMain {

inline const platform::CalendarNames kEnglishNames{
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
    1,
};

}  // namespace mdlMain
