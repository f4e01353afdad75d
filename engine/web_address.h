#pragma once
// The one rule for which links the game opens, shared by every front end (the desktop hands the
// address to the system's opener, the page to the browser). A link is opened only when it is
// plainly what it looks like to the player:
// - `http://` or `https://`;
// - a host of ASCII letters, digits, dots and hyphens, not empty, and an optional port of digits,
//   so a look-alike letter from another script, a user name before an `@` or an empty host cannot
//   send the player somewhere the link does not show;
// - after the host only printable ASCII, and none of the characters a shell gives a meaning to
//   (the desktop's opener, xdg-open, is a shell script), so no right-to-left override, zero-width
//   space, space or control character hides part of it;
// - at most kMaxWebAddressLength characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

inline constexpr std::size_t kMaxWebAddressLength = 2000;

/// Whether `url` may be opened; if not, `why` (when given) says what is wrong with it.
bool isOpenableWebAddress(std::string_view url, std::string* why = nullptr);

/// The address as a log line shows it: at most 80 characters, and every byte outside printable
/// ASCII written as \xNN, so a refused address cannot break or disguise the line.
std::string shownWebAddress(std::string_view url);

}  // namespace eng
