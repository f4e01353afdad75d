#pragma once
// Collects every log line while alive, instead of printing it, development lines included (the
// loading scene switches those off for the rest of a run); restores the previous output.

#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

class LogCapture {
 public:
  struct Line {
    eng::LogLevel level;
    std::string text;
  };

  LogCapture() : devWasEnabled_(eng::Log::devEnabled()) {
    eng::Log::setDevEnabled(true);
    previous_ = eng::Log::setSink([this](eng::LogLevel level, std::string_view text) {
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() {
    eng::Log::setSink(std::move(previous_));
    eng::Log::setDevEnabled(devWasEnabled_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> of(eng::LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& l : lines_) {
      if (l.level == level) out.push_back(l.text);
    }
    return out;
  }

 private:
  bool devWasEnabled_;
  std::vector<Line> lines_;
  eng::Log::Sink previous_;
};
