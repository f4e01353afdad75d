#include "platform/sdl/json_lines_analytics.h"

#include <string>

#include "engine/log.h"
#include "platform/sdl/analytics_line.h"

namespace sdl {

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataFolder)
    : folder_(dataFolder) {}

void JsonLinesAnalytics::initialise() {
  if (opened_) return;
  opened_ = true;
  const std::filesystem::path file = folder_ / "analytics.jsonl";
  std::error_code ec;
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

void JsonLinesAnalytics::designEvent(std::string_view text) { write(designEventLine(text)); }

void JsonLinesAnalytics::namedEvent(std::string_view name, std::string_view parameter,
                                    std::string_view value) {
  write(namedEventLine(name, parameter, value));
}

}  // namespace sdl
