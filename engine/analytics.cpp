/*
 * Keeps a single unowned pointer to the installed analytics clients; installing swaps it and
 * returns the previous one, so a caller can put that back.
 */
#include "engine/analytics.h"

#include <utility>

namespace eng {
namespace {

class DropEvents : public Analytics {
 public:
  void designEvent(std::string_view) override {}
  void namedEvent(std::string_view, std::string_view, std::string_view) override {}
};

Analytics* g_analytics = nullptr;

}  // namespace

Analytics* installAnalytics(Analytics* analytics) { return std::exchange(g_analytics, analytics); }

Analytics& analytics() {
  static DropEvents none;
  return g_analytics ? *g_analytics : none;
}

}  // namespace eng
