#pragma once
// One analytics event as the front ends keep it: a line of JSON with the time it was sent
// (seconds since the epoch) and either "design" (a design event's text) or "event",
// "parameter" and "value" (a named event). The desktop appends the lines to a file and the
// browser keeps the latest in its storage, so both read alike.

#include <string>
#include <string_view>

namespace sdl {

std::string designEventLine(std::string_view text);
std::string namedEventLine(std::string_view name, std::string_view parameter,
                           std::string_view value);

}  // namespace sdl
