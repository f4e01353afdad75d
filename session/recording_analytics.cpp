/*
 * Stores a copy of each event under the current frame, then forwards it; initialise is counted but
 * not listed among the events.
 */
#include "session/recording_analytics.h"

#include "engine/engine.h"

namespace {
long frameNow() { return eng::Engine::exists() ? eng::Engine::current().time().frameCount : 0; }
}  // namespace

void RecordingAnalytics::initialise() {
  ++initialisations_;
  if (clients_) clients_->initialise();
}

void RecordingAnalytics::designEvent(std::string_view text) {
  events_.push_back({frameNow(), {}, std::string(text), {}});
  if (clients_) clients_->designEvent(text);
}

void RecordingAnalytics::namedEvent(std::string_view name, std::string_view parameter,
                                    std::string_view value) {
  // The value goes into text, ahead of the parameter: ("level", "number", "7") is stored as name
  // level, text 7, parameter number.
  events_.push_back({frameNow(), std::string(name), std::string(value), std::string(parameter)});
  if (clients_) clients_->namedEvent(name, parameter, value);
}
