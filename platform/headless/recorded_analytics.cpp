/*
 * Turns both kinds of analytics call into one record, stamped with the engine's frame count or 0
 * without an engine.
 */
#include "platform/headless/recorded_analytics.h"

#include "engine/engine.h"

namespace headless {
namespace {
long frameNow() { return eng::Engine::exists() ? eng::Engine::current().time().frameCount : 0; }
}  // namespace

void RecordedAnalytics::designEvent(std::string_view text) {
  events_.push_back({frameNow(), {}, std::string(text), {}});
}

void RecordedAnalytics::namedEvent(std::string_view name, std::string_view parameter,
                                   std::string_view value) {
  // The fields go in as name, text, parameter, so the value comes before the parameter.
  events_.push_back({frameNow(), std::string(name), std::string(value), std::string(parameter)});
}

}  // namespace headless
