#pragma once
// A file name that content or a stored value gives (the name a share's picture is saved under)
// is joined to a folder of the game's; it must name a file in that folder and nothing else.

#include <string>
#include <string_view>

namespace eng {

/// Whether `name` is one plain file name: not empty, at most 255 bytes, not "." or "..", with
/// no folder separator and no control character. If not, `why` says what is wrong with it.
bool isPlainFileName(std::string_view name, std::string* why);

}  // namespace eng
