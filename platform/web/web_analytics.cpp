/*
 * Both kinds of event become one text line and pass through keep(), which offers it to the page's
 * script and warns at the first refusal only.
 */
#include "platform/web/web_analytics.h"

#include <string>

#include "engine/log.h"
#include "platform/sdl/analytics_line.h"

// analytics_log.js
extern "C" int closet_analytics_keep(const char* key, const char* line, int kept, char* why,
                                     int whySize);

namespace web {

void WebAnalytics::designEvent(std::string_view text) { keep(sdl::designEventLine(text)); }

void WebAnalytics::namedEvent(std::string_view name, std::string_view parameter,
                              std::string_view value) {
  keep(sdl::namedEventLine(name, parameter, value));
}

void WebAnalytics::keep(const std::string& line) {
  char why[256] = "";
  // Nonzero means the line was kept. After one warning later refusals return here silently, yet
  // each event is still offered.
  if (closet_analytics_keep(kStorageKey, line.c_str(), kKept, why, sizeof why) || warned_) return;
  warned_ = true;
  eng::Log::warn(std::string("analytics: the browser's storage refused an event (") + why +
                 "); events are dropped");
}

}  // namespace web
