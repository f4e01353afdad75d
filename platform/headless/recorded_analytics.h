#pragma once
// Analytics for the headless runner: every event is kept, in order, for the state dump.

#include <string>
#include <vector>

#include "engine/analytics.h"

namespace headless {

class RecordedAnalytics : public eng::Analytics {
 public:
  struct Event {
    long frame;
    std::string name;       ///< empty for a design event
    std::string text;       ///< the design event's text, or the named event's parameter value
    std::string parameter;  ///< the named event's parameter name
  };

  void designEvent(std::string_view text) override;
  void namedEvent(std::string_view name, std::string_view parameter,
                  std::string_view value) override;

  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;
};

}  // namespace headless
