/*
 * Puts a name through a chain of refusals, ending with a scan of its bytes; the first that applies
 * ends the check with its reason.
 */
#include "engine/plain_file_name.h"

#include <algorithm>

namespace eng {

bool isPlainFileName(std::string_view name, std::string* why) {
  const auto refuse = [&](const char* reason) {
    if (why) {
      // Shown short and on one line.
      std::string shown(name.substr(0, 80));
      // A control byte would break the one-line message, so each becomes '?'. The cast stops bytes
      // from 0x80 up, negative where char is signed, counting as controls.
      std::replace_if(
          shown.begin(), shown.end(),
          [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7f; }, '?');
      *why = "\"" + shown + (name.size() > 80 ? "..." : "") + "\" is not a plain file name (" +
             reason + ")";
    }
    return false;
  };
  if (name.empty()) return refuse("it is empty");
  if (name.size() > 255) return refuse("it is longer than 255 bytes");
  if (name == "." || name == "..") return refuse("it names a folder");
  if (name.find_first_of("/\\") != std::string_view::npos)
    return refuse("it holds a folder separator");
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7f; }))
    return refuse("it holds a control character");
  return true;
}

}  // namespace eng
