#pragma once
// Every analytics event the game sends, recorded in order for the state dump, then passed on to
// the front end's clients (if it has any).

#include <string>
#include <vector>

#include "engine/analytics.h"

class RecordingAnalytics : public eng::Analytics {
 public:
  struct Event {
    long frame;
    std::string name;       ///< empty for a design event
    std::string text;       ///< the design event's text, or the named event's parameter value
    std::string parameter;  ///< the named event's parameter name
  };

  explicit RecordingAnalytics(eng::Analytics* clients = nullptr) : clients_(clients) {}

  void initialise() override;
  void designEvent(std::string_view text) override;
  void namedEvent(std::string_view name, std::string_view parameter,
                  std::string_view value) override;

  const std::vector<Event>& events() const { return events_; }
  /// How often the clients were started (the loading scene does it once per run).
  int initialisations() const { return initialisations_; }

 private:
  eng::Analytics* clients_;
  int initialisations_ = 0;
  std::vector<Event> events_;
};
