// The first weekday from glibc's week data: a date the locale counts as its day 1, and
// which of its days begins the week.
#include "platform/x11/locale/x11_locale.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstWeekdayOf, TheLocalesDayOneAndItsFirstWeekday) {
  struct Case {
    unsigned week1stDay;
    int firstWeekday;
    int expected;  // Monday = 1 .. Sunday = 7
  };
  // 1997-11-30 was a Sunday, 1997-12-01 a Monday, 2000-01-01 a Saturday.
  const Case cases[] = {
      {19971130, 1, 7},  // weeks from Sunday (en_US)
      {19971130, 2, 1},  // from Monday (de_DE)
      {19971130, 7, 6},  // from Saturday (ar_EG)
      {19971201, 1, 1},  // day 1 a Monday, weeks from it
      {19971201, 7, 7},
      {20000101, 1, 6},
      {20000101, 3, 1},
      // Week data that names no day, or no weekday 1..7: Monday, the card's own order.
      {19971131, 2, 1},
      {0, 1, 1},
      {19971130, 0, 1},
      {19971130, 8, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(x11::firstWeekdayOf(c.week1stDay, c.firstWeekday), c.expected)
        << c.week1stDay << ", weekday " << c.firstWeekday;
  }
}

}  // namespace
