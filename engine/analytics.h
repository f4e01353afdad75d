#pragma once
// The two analytics clients: one takes design events (one text), the other named events with
// one parameter. A front end installs them; with none installed events go nowhere.

#include <string_view>

namespace eng {

class Analytics {
 public:
  virtual ~Analytics() = default;
  /// Starts the clients; the loading scene does it once per run, before any event is sent.
  virtual void initialise() = 0;
  virtual void designEvent(std::string_view text) = 0;
  virtual void namedEvent(std::string_view name, std::string_view parameter,
                          std::string_view value) = 0;
};

/// The current engine's clients (platform_services.h), or a sink that drops every event.
Analytics& analytics();

}  // namespace eng
