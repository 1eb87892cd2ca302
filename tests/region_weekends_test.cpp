// The region's weekend, and what a card needs to know of a weekday name's script.
#include "calendar/region_weekends.h"
#include "calendar/script_text.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

using platform::weekdayBit;

TEST(RegionWeekends, TerritoriesRestOnTheirOwnDays) {
  struct Case {
    const char* territory;
    std::uint8_t weekend;
  };
  const std::uint8_t fridaySaturday = weekdayBit(5) | weekdayBit(6);
  const Case cases[] = {
      {"IL", fridaySaturday},
      {"SA", fridaySaturday},
      {"EG", fridaySaturday},
      {"ae", fridaySaturday},  // codes in either case
      {"YE", fridaySaturday},
      {"AF", weekdayBit(4) | weekdayBit(5)},
      {"IR", weekdayBit(5)},
      {"IN", weekdayBit(7)},
      {"DE", platform::kSaturdayAndSunday},
      {"US", platform::kSaturdayAndSunday},
      {"BD", platform::kSaturdayAndSunday},
      // No territory, or none that is one: the weekend of the English pictures.
      {"", platform::kSaturdayAndSunday},
      {"ILX", platform::kSaturdayAndSunday},
      {"I", platform::kSaturdayAndSunday},
      {"E ", platform::kSaturdayAndSunday},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mdlMain::weekendOf(c.territory), c.weekend) << '"' << c.territory << '"';
}

TEST(RegionWeekends, TheNamesTellTheSideTheyReadFrom) {
  struct Case {
    const char* text;
    bool rightToLeft;
  };
  const Case cases[] = {
      {"ינואר", true},                               // Hebrew
      {"يناير", true},                               // Arabic
      {"ژانویه", true},                              // Persian
      {"ޖަނަވަރީ", true},                                // Thaana
      {"12 ינואר", true},                            // digits are of no side
      {"(فروردین)", true},                           // nor are brackets
      {"January", false},  {"Ιανουάριος", false},    // Greek
      {"জানুয়ারী", false},                            // Bengali
      {"一月", false},     {"Jänner ינואר", false},  // the first letter decides
      {"", false},         {"123", false},
  };
  for (const Case& c : cases) EXPECT_EQ(mdlMain::readsRightToLeft(c.text), c.rightToLeft) << c.text;
}

// A name's first character keeps the marks written on it.
TEST(RegionWeekends, FirstCharacterKeepsItsMarks) {
  struct Case {
    const char* name;
    const char* first;
  };
  const Case cases[] = {
      {"شنبه", "ش"},           // Persian: a letter alone
      {"یکشنبه", "ی"},
      {"সোম", "সো"},           // Bengali: the vowel sign is the letter's
      {"বৃহঃ", "বৃ"},
      {"शुक्र", "शु"},          // Devanagari
      {"ޢާދިއްތަ", "ޢާ"},        // Thaana's vowel signs
      {"שבת", "ש"},            // Hebrew
      {"Ιούν", "Ι"},
      {"e\xcc\x81te", "e\xcc\x81"},  // a combining accent
      {"x", "x"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(mdlMain::firstCharacter(c.name), c.first) << c.name;
}

}  // namespace
