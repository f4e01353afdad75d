#pragma once
// The browser's two analytics clients. Each event is the line the desktop writes to its file
// (platform/sdl/analytics_line.h), kept in the page's local storage under kStorageKey: a JSON
// list of the latest kKept lines, oldest first, so a page played for months holds the same
// bounded amount. The page's `tidyCloset.analytics()` reads them back (debug_hook.js). A browser
// that refuses the storage drops the events, after one message.

#include "engine/analytics.h"

namespace web {

class WebAnalytics : public eng::Analytics {
 public:
  static constexpr const char* kStorageKey = "tidy-closet.analytics";
  static constexpr int kKept = 500;

  /// The storage needs no opening: it is there, or each event is refused.
  void initialise() override {}
  void designEvent(std::string_view text) override;
  void namedEvent(std::string_view name, std::string_view parameter,
                  std::string_view value) override;

 private:
  void keep(const std::string& line);
  bool warned_ = false;
};

}  // namespace web
