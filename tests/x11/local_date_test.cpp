// The date a tick reads: held from the day's local midnight to the next, whatever the
// length of that day, and read again when the clock moves outside it or the zone changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/x11/x11_time_zone.h"

namespace {

class LocalDateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void useZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  // A local wall-clock time in the zone in use.
  static std::time_t local(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  }

 private:
  std::optional<std::string> saved_;
};

struct Reading {
  std::time_t at;
  platform::Date expected;
};

void expectReadings(x11::LocalDate& date, std::initializer_list<Reading> readings) {
  for (const Reading& r : readings) {
    const platform::Date got = date.at(r.at, false);
    EXPECT_EQ(got, r.expected) << "at " << r.at << ": got " << got.year << "-" << got.month << "-" << got.day;
  }
}

TEST_F(LocalDateTest, TurnsAtEachLocalMidnightWhateverTheDaysLength) {
  // Days of 23 and 25 hours, read one after the other as the ticks read them, so that
  // each reading but the first comes from the day held since the one before.
  useZone(":Europe/Berlin");
  x11::LocalDate berlin;
  expectReadings(berlin, {
      {local(2026, 3, 28, 12, 0, 0), {2026, 3, 28}},
      {local(2026, 3, 28, 23, 59, 59), {2026, 3, 28}},
      {local(2026, 3, 29, 0, 0, 0), {2026, 3, 29}},    // the day clocks go forward at 2:00
      {local(2026, 3, 29, 23, 59, 59), {2026, 3, 29}},
      {local(2026, 3, 30, 0, 0, 1), {2026, 3, 30}},    // 23 hours after the day began
      {local(2026, 10, 25, 0, 30, 0), {2026, 10, 25}}, // the day clocks go back at 3:00
      {local(2026, 10, 25, 23, 30, 0), {2026, 10, 25}},
      {local(2026, 10, 26, 0, 0, 0), {2026, 10, 26}},
  });
  // Where midnight itself is skipped, the day begins at 1:00.
  useZone(":America/Sao_Paulo");
  x11::LocalDate saoPaulo;
  const std::time_t lastOfNovember3 = local(2018, 11, 3, 23, 59, 59);
  expectReadings(saoPaulo, {
      {lastOfNovember3, {2018, 11, 3}},
      {lastOfNovember3 + 1, {2018, 11, 4}},
      {local(2018, 11, 4, 12, 0, 0), {2018, 11, 4}},
      {local(2018, 11, 5, 0, 0, 0), {2018, 11, 5}},
  });
}

TEST_F(LocalDateTest, FollowsAClockSetBackOrForward) {
  useZone("UTC0");
  x11::LocalDate date;
  expectReadings(date, {
      {local(2026, 12, 19, 12, 0, 0), {2026, 12, 19}},
      {local(2026, 12, 18, 23, 59, 59), {2026, 12, 18}},
      {local(2027, 3, 1, 8, 0, 0), {2027, 3, 1}},
      {local(2026, 12, 19, 0, 0, 0), {2026, 12, 19}},
  });
}

TEST_F(LocalDateTest, ReadsAgainInANewZone) {
  useZone("UTC0");
  x11::LocalDate date;
  const std::time_t noon = local(2026, 12, 19, 12, 0, 0);
  EXPECT_EQ(date.at(noon, false), (platform::Date{2026, 12, 19}));
  // 14 hours ahead of UTC: the same instant is already the next day there.
  useZone(":Pacific/Kiritimati");
  EXPECT_EQ(date.at(noon, true), (platform::Date{2026, 12, 20}));
  EXPECT_EQ(date.at(noon + 60, false), (platform::Date{2026, 12, 20}));
}

}  // namespace
