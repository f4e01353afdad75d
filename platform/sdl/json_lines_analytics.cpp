/*
 * Appends analytics events to a file, one JSON object per line. Both event methods build the whole
 * line, stamped with wall-clock seconds, and pass it to write, which makes sure the file was tried
 * and flushes after each line.
 */
#include "platform/sdl/json_lines_analytics.h"

#include <chrono>
#include <string>

#include "engine/json_writer.h"
#include "engine/log.h"

namespace sdl {
namespace {

double secondsSinceEpoch() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataFolder)
    : folder_(dataFolder) {}

void JsonLinesAnalytics::initialise() {
  if (opened_) return;
  // Set before the attempt, so a failed open is neither retried nor reported again by later
  // events.
  opened_ = true;
  const std::filesystem::path file = folder_ / "analytics.jsonl";
  std::error_code ec;
  // With an error code this does not throw; a folder that cannot be made shows up as the failed
  // open below.
  std::filesystem::create_directories(folder_, ec);
  file_ = std::fopen(file.c_str(), "a");
  if (!file_) eng::Log::warn("analytics: cannot write " + file.string() + "; events are dropped");
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (file_) std::fclose(file_);
}

void JsonLinesAnalytics::write(const std::string& line) {
  initialise();
  if (!file_) return;
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void JsonLinesAnalytics::designEvent(std::string_view text) {
  using eng::JsonWriter;
  write("{\"time\":" + std::to_string(secondsSinceEpoch()) +
        ",\"design\":" + JsonWriter::quote(text) + "}");
}

void JsonLinesAnalytics::namedEvent(std::string_view name, std::string_view parameter,
                                    std::string_view value) {
  using eng::JsonWriter;
  write("{\"time\":" + std::to_string(secondsSinceEpoch()) +
        ",\"event\":" + JsonWriter::quote(name) + ",\"parameter\":" + JsonWriter::quote(parameter) +
        ",\"value\":" + JsonWriter::quote(value) + "}");
}

}  // namespace sdl
