#include "platform/sdl/json_lines_analytics.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "platform/sdl/analytics_line.h"

namespace sdl {

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataFolder)
    : folder_(dataFolder) {}

void JsonLinesAnalytics::initialise() {
  if (opened_) return;
  opened_ = true;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  file_ = std::fopen(path().c_str(), "a+");
  if (!file_) {
    eng::Log::warn("analytics: cannot write " + path().string() + "; events are dropped");
    return;
  }
  // A line cut short by a full disk or a kill is ended first, so the next one stands alone.
  if (std::fseek(file_, -1, SEEK_END) == 0 && std::fgetc(file_) != '\n') {
    std::fseek(file_, 0, SEEK_END);
    std::fputc('\n', file_);
  }
  std::fseek(file_, 0, SEEK_END);
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (file_) std::fclose(file_);
}

std::filesystem::path JsonLinesAnalytics::path() const { return folder_ / "analytics.jsonl"; }

void JsonLinesAnalytics::write(const std::string& line) {
  initialise();
  if (!file_) return;
  if (std::fputs(line.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF &&
      std::fflush(file_) == 0)
    return;
  // A full disk: said once, and the file is given up, so that no later line is glued to the
  // half of this one that may have been written.
  eng::Log::warn("analytics: cannot write " + path().string() + " (" + std::strerror(errno) +
                 "); this and later events are dropped");
  std::fclose(file_);
  file_ = nullptr;
}

void JsonLinesAnalytics::designEvent(std::string_view text) { write(designEventLine(text)); }

void JsonLinesAnalytics::namedEvent(std::string_view name, std::string_view parameter,
                                    std::string_view value) {
  write(namedEventLine(name, parameter, value));
}

}  // namespace sdl
