/*
 * Turns the list text into cell addresses by splitting at "-" and then at ",". A malformed entry
 * adds a problem line and is skipped, so the entries after it are still read. Whether an address
 * lies inside a grid is left to the caller.
 */
#include "closet/prefilled_cells.h"

#include <charconv>

namespace {

/// Splits at every `separator`; "a--b" gives an empty middle part.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t at = text.find(separator, from);
    parts.push_back(
        text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    // The rest of the text is the last part, so even an empty text gives one part, an empty one.
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

bool parseNumber(std::string_view part, int& out) {
  const char* end = part.data() + part.size();
  auto [stop, error] = std::from_chars(part.data(), end, out);
  // from_chars stops quietly at the first character it cannot use, so "3x" is rejected only by
  // comparing stop with end.
  return !part.empty() && error == std::errc{} && stop == end;
}

}  // namespace

PrefilledCells parsePrefilledCells(std::string_view list) {
  PrefilledCells result;
  // A minus sign cannot survive this split: "-1,0,0" becomes an empty entry, which is reported,
  // and "1,0,0", which is accepted.
  for (std::string_view entry : split(list, '-')) {
    const std::string quoted = "entry \"" + std::string(entry) + "\"";
    if (entry.empty()) {
      result.problems.push_back("an empty entry");
      continue;
    }
    const std::vector<std::string_view> parts = split(entry, ',');
    if (parts.size() != 3) {
      result.problems.push_back(quoted + " does not have three numbers");
      continue;
    }
    // Local to the entry, so numbers parsed before a bad part are dropped with it.
    eng::IVec3 cell;
    if (!parseNumber(parts[0], cell.x) || !parseNumber(parts[1], cell.y) ||
        !parseNumber(parts[2], cell.z)) {
      result.problems.push_back(quoted + " has a part that is not a decimal number");
      continue;
    }
    result.cells.push_back(cell);
  }
  return result;
}
