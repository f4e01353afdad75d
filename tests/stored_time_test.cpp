/*
 * Checks the text form in which moments are stored: local date and time with the UTC offset,
 * written, parsed back and kept in the preferences. The first tests work on the text alone, some
 * under a fixed time zone, and cover daylight saving, malformed input and the limits of the clock.
 * The later ones go through the store, where a missing or unreadable value reads as two days ago
 * and an unreadable one also logs a warning with a shortened copy of the text.
 */
#include "values/stored_time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "engine/prefs.h"
#include "tests/fresh_store.h"
#include "tests/log_capture.h"

namespace {

using namespace std::chrono;
using eng::Prefs;
using testing::HasSubstr;
using testing::SizeIs;

// Central European time with its daylight-saving rules, written out so no zone database is
// needed: summer time from the last Sunday of March to the last Sunday of October, 03:00.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// Sets TZ for the lifetime of the object and then restores it. The variable belongs to the whole
// process, and tzset makes the C library read it again after each change.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Empty when TZ was not set at all, which differs from set to an empty text: the destructor then
  // removes the variable.
  std::optional<std::string> saved_;
};

StoredTimePoint utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

TEST(StoredTime, WritesLocalDateAndTimeWithTheOffset) {
  ScopedTimeZone tz(kBerlin);
  EXPECT_EQ(formatStoredTime(utc(2026, 12, 23, 13, 5, 9)), "2026-12-23 14:05:09 +0100");
  // Summer time adds two hours, so 22:30 UTC on 1 July becomes 00:30 on the 2nd and the date
  // changes too.
  EXPECT_EQ(formatStoredTime(utc(2026, 7, 1, 22, 30, 0)), "2026-07-02 00:30:00 +0200");
  // Fractions of a second are dropped, not rounded.
  EXPECT_EQ(formatStoredTime(utc(2026, 12, 23, 13, 5, 9) + milliseconds(999)),
            "2026-12-23 14:05:09 +0100");
}

TEST(StoredTime, ReadsBackTheMomentItWrote) {
  ScopedTimeZone tz(kBerlin);
  const StoredTimePoint moments[] = {
      utc(2026, 12, 23, 13, 5, 9),
      // 02:30 local happens twice on 25 October 2026; both must come back as themselves.
      utc(2026, 10, 25, 0, 30, 0),
      utc(2026, 10, 25, 1, 30, 0),
      utc(2024, 2, 29, 23, 59, 59),
      utc(1999, 12, 31, 23, 0, 0),
      time_point_cast<seconds>(system_clock::now()),
  };
  for (const StoredTimePoint m : moments) {
    const std::string text = formatStoredTime(m);
    // The offset is what tells the two 02:30s apart: 00:30 UTC is written with +0200 and 01:30 UTC
    // with +0100.
    EXPECT_EQ(parseStoredTime(text), m) << text;
  }
  // A moment written in another zone still reads as the same moment.
  EXPECT_EQ(parseStoredTime("2026-12-23 08:05:09 -0500"), utc(2026, 12, 23, 13, 5, 9));
}

TEST(StoredTime, RefusesEveryOtherText) {
  const char* texts[] = {
      "", "garbage",
      "2026-12-23 14:05:09",         // no offset
      "2026-12-23 14:05:09 +0100 ",  // trailing
      " 2026-12-23 14:05:09 +0100", "2026-12-23T14:05:09 +0100", "2026/12/23 14:05:09 +0100",
      "2026-12-23 14:05:09 *0100", "2026-12-23 14:05:09 +01:0", "2026-13-01 00:00:00 +0000",
      "2026-02-29 00:00:00 +0000",  // not a leap year
      "2026-12-00 00:00:00 +0000", "2026-12-23 24:00:00 +0000", "2026-12-23 14:60:00 +0000",
      "2026-12-23 14:05:60 +0000", "2026-12-23 14:05:09 +0160", "2026-12-2a 14:05:09 +0100",
      "23.12.2026 14:05:09 +0100",
      // Beyond what the clock can hold (about 1678 to 2262): refused, not wrapped round.
      "2300-01-01 00:00:00 +0000", "9999-12-31 23:59:59 +0000", "1600-06-15 12:00:00 +0000",
      "0000-01-01 00:00:00 +0000", "2262-04-11 23:47:17 +0000",
      "2262-04-11 23:47:16 -0001",  // the offset carries it past the last second
  };
  // A refusal is an empty optional, not a substitute date. In the last text the offset -0001 adds
  // a minute, turning 23:47:16 into 23:48:16 UTC.
  for (const char* t : texts) EXPECT_EQ(parseStoredTime(t), std::nullopt) << '"' << t << '"';
}

TEST(StoredTime, KeepsMomentsUpToTheEdgesOfTheClock) {
  EXPECT_EQ(parseStoredTime("2261-12-31 23:59:59 +0000"), utc(2261, 12, 31, 23, 59, 59));
  // The last whole second the clock can hold; one second more is among the refused texts.
  EXPECT_EQ(parseStoredTime("2262-04-11 23:47:16 +0000"), utc(2262, 4, 11, 23, 47, 16));
  EXPECT_EQ(parseStoredTime("1700-01-01 00:00:00 +0100"), utc(1699, 12, 31, 23, 0, 0));
}

using StoredTimeInStore = FreshStore;

// Repeats a whole string, since the fill constructor of std::string takes a single char and the
// letter used below has two bytes in UTF-8.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST_F(StoredTimeInStore, WrittenTimeReadsBack) {
  const StoredTimePoint moment = utc(2026, 12, 23, 13, 5, 9);
  writeStoredTime("InviteTime", moment);
  EXPECT_EQ(Prefs::GetString("InviteTime"), formatStoredTime(moment));
  EXPECT_EQ(readStoredTime("InviteTime"), moment);
}

TEST_F(StoredTimeInStore, AbsentOrUnreadableTimeReadsAsTwoDaysAgo) {
  // Two kinds of unreadable value: a text in another format, and an integer where a text is
  // expected. The third key is left absent, which is normal on a first run and must not warn.
  Prefs::SetString("facebookInviteTime", "23/12/2026 2:05 PM");
  Prefs::SetInt("downloadTime", 12345);

  struct Case {
    const char* key;
    bool warned;
  };
  const Case cases[] = {
      {"InviteTime", false}, {"facebookInviteTime", true}, {"downloadTime", true}};
  for (const Case& c : cases) {
    LogCapture log;
    // The fallback is counted from the current time inside the call, so it is checked against
    // clock readings taken just before and just after it.
    const auto before = system_clock::now();
    const StoredTimePoint read = readStoredTime(c.key);
    const auto after = system_clock::now();
    EXPECT_GE(read, before - hours(48)) << c.key;
    EXPECT_LE(read, after - hours(48)) << c.key;
    const auto warnings = log.of(eng::LogLevel::Warn);
    if (c.warned) {
      ASSERT_THAT(warnings, SizeIs(1)) << c.key;
      EXPECT_THAT(warnings[0], HasSubstr(std::string("\"") + c.key + "\""));
    } else {
      EXPECT_THAT(warnings, testing::IsEmpty()) << c.key;
    }
  }
}

TEST_F(StoredTimeInStore, AHugeUnreadableTimeIsShownInTheLogOnlyInPart) {
  struct Case {
    std::string stored, shown;
  } cases[] = {
      {"2026-12-23 " + std::string(300'000, '9'), "2026-12-23 " + std::string(69, '9')},
      // Cut before a character its 80 bytes would split.
      {"x" + repeated("\u00e9", 200'000), "x" + repeated("\u00e9", 39)},
  };
  // At most 80 bytes are shown. The first text gives 11 + 69 = 80; the second gives 1 + 39 * 2 =
  // 79, because a 40th two-byte letter would end at byte 81.
  for (const Case& c : cases) {
    Prefs::SetString("InviteTime", c.stored);
    LogCapture log;
    readStoredTime("InviteTime");
    const auto warnings = log.of(eng::LogLevel::Warn);
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], HasSubstr("(\"" + c.shown + "...\")"));
    EXPECT_LT(warnings[0].size(), 200u);
  }
}
}  // namespace
