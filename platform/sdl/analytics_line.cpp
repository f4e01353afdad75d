/*
 * Builds each analytics event as one JSON object: a shared opening holds the time, and the two
 * public functions add their quoted fields.
 */
#include "platform/sdl/analytics_line.h"

#include <chrono>

#include "engine/json_writer.h"

namespace sdl {
namespace {

std::string timeKey() {
  using namespace std::chrono;
  // Leaves the object open: callers go on with a comma and add the closing brace.
  return "{\"time\":" +
         std::to_string(duration<double>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

std::string designEventLine(std::string_view text) {
  return timeKey() + ",\"design\":" + eng::JsonWriter::quote(text) + "}";
}

std::string namedEventLine(std::string_view name, std::string_view parameter,
                           std::string_view value) {
  using eng::JsonWriter;
  return timeKey() + ",\"event\":" + JsonWriter::quote(name) +
         ",\"parameter\":" + JsonWriter::quote(parameter) +
         ",\"value\":" + JsonWriter::quote(value) + "}";
}

}  // namespace sdl
