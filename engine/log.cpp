/*
 * Passes each line to the installed sink, or to stderr with a prefix for its level. Development
 * lines are dropped first if switched off; reports skip that check.
 */
#include "engine/log.h"

#include <cstdio>

namespace eng {
namespace {

bool g_devEnabled = true;
Log::Sink g_sink;

void write(LogLevel level, std::string_view line) {
  if (g_sink) {
    g_sink(level, line);
    return;
  }
  const char* prefix = level == LogLevel::Error  ? "error: "
                       : level == LogLevel::Warn ? "warning: "
                                                 : "";
  // The length is passed along because a string_view need not end in a zero byte.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

}  // namespace

void Log::dev(std::string_view line) {
  if (g_devEnabled) write(LogLevel::Dev, line);
}
void Log::warn(std::string_view line) { write(LogLevel::Warn, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }
void Log::setDevEnabled(bool on) { g_devEnabled = on; }
bool Log::devEnabled() { return g_devEnabled; }

std::string Log::quoted(std::string_view text) {
  if (text.size() <= kExcerptChars) return "\"" + std::string(text) + "\"";
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to a character's start: if a three-byte
  // character fills bytes 79 to 81, the cut moves from 80 to 79 and drops it whole.
  size_t cut = kExcerptChars;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

Log::Sink Log::setSink(Sink sink) {
  Sink old = std::move(g_sink);
  g_sink = std::move(sink);
  return old;
}

}  // namespace eng
