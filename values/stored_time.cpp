/*
 * Converts moments to and from a 25-character local time text with its UTC offset, and keeps that
 * text in Prefs. Reading checks the shape, then the digits, then the ranges, and subtracts the
 * written offset, so a later change of the device's time zone does not shift the moment.
 */
#include "values/stored_time.h"

#include <ctime>

#include "engine/log.h"
#include "engine/prefs.h"

namespace {

using namespace std::chrono;

// Reads `count` digits at `pos`; false if any is not a digit.
bool digits(std::string_view text, size_t pos, size_t count, int& out) {
  out = 0;
  // Has no bounds check: the caller must have matched the text's length first.
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

StoredTimePoint storedTimeNow() { return system_clock::now(); }

std::string formatStoredTime(StoredTimePoint moment) {
  // Fractions of a second are dropped here, so a moment read back can be up to a second earlier.
  const std::time_t t = system_clock::to_time_t(floor<seconds>(moment));
  std::tm local{};
  localtime_r(&t, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
  return text;
}

std::optional<StoredTimePoint> parseStoredTime(std::string_view text) {
  //                         0123456789012345678901234
  static constexpr std::string_view kShape = "0000-00-00 00:00:00 +0000";
  if (text.size() != kShape.size()) return std::nullopt;
  // Compares only the dashes, colons and spaces; digits and the sign are checked further down.
  for (size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] != '0' && kShape[i] != '+' && text[i] != kShape[i]) return std::nullopt;
  }
  int y, mo, d, h, mi, s, offH, offM;
  if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) ||
      !digits(text, 11, 2, h) || !digits(text, 14, 2, mi) || !digits(text, 17, 2, s) ||
      !digits(text, 21, 2, offH) || !digits(text, 23, 2, offM)) {
    return std::nullopt;
  }
  const char sign = text[20];
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                            day{static_cast<unsigned>(d)}};
  // The calendar check refuses days such as February 30, which pass as digits.
  if ((sign != '+' && sign != '-') || !date.ok() || h > 23 || mi > 59 || s > 59 || offH > 23 ||
      offM > 59) {
    return std::nullopt;
  }
  // The sign covers hours and minutes together: 12:00 +0530 becomes 06:30 UTC, and 12:00 -0530
  // becomes 17:30.
  const minutes offset = (sign == '-' ? -1 : 1) * (hours{offH} + minutes{offM});
  const sys_seconds utc = sys_days{date} + hours{h} + minutes{mi} + seconds{s} - offset;
  // The clock counts in units fine enough that it spans only some 580 years (about 1678 to
  // 2262 here); a moment outside that cannot be held and reads as no stored time at all.
  if (utc < ceil<seconds>(StoredTimePoint::min()) || utc > floor<seconds>(StoredTimePoint::max()))
    return std::nullopt;
  return time_point_cast<system_clock::duration>(utc);
}

StoredTimePoint readStoredTime(std::string_view key) {
  // Counted from now on every call and not stored, so an absent key keeps the same age however
  // often it is read.
  const StoredTimePoint fallback = storedTimeNow() - kStoredTimeFallbackAge;
  if (!eng::Prefs::HasKey(key)) return fallback;
  const std::string text = eng::Prefs::GetString(key);
  if (const auto moment = parseStoredTime(text)) return *moment;
  eng::Log::warn("prefs: \"" + std::string(key) + "\" does not hold a date and time (" +
                 eng::Log::quoted(text) + "); it counts as 2 days ago");
  return fallback;
}

void writeStoredTime(std::string_view key, StoredTimePoint moment) {
  eng::Prefs::SetString(key, formatStoredTime(moment));
}
