#pragma once
// Dates and times kept in Prefs as text ("InviteTime", "facebookInviteTime", "downloadTime").
// Every reader and writer goes through these functions so there is exactly one text form:
//
//   "2026-12-23 14:05:09 +0100"   local date and time to the second, then the local offset
//
// The offset makes a stored moment exact even across a daylight-saving change or a trip to
// another time zone, where the local date and time alone would be off by hours.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

using StoredTimePoint = std::chrono::system_clock::time_point;

/// How far back an absent or unreadable stored time reads: far enough that every offer whose
/// clock it is counts as ready.
inline constexpr std::chrono::hours kStoredTimeFallbackAge{48};

/// Now, as the stored times count it (the system's clock).
StoredTimePoint storedTimeNow();

/// The moment in the local time zone, to the second (fractions are dropped).
std::string formatStoredTime(StoredTimePoint moment);
/// The moment a `formatStoredTime` text stands for; nullopt for any other text.
std::optional<StoredTimePoint> parseStoredTime(std::string_view text);

/// The stored moment; when the key is absent or its text cannot be read, the moment of reading
/// minus `kStoredTimeFallbackAge` (an unreadable text is also reported as a warning).
StoredTimePoint readStoredTime(std::string_view key);
void writeStoredTime(std::string_view key, StoredTimePoint moment);
