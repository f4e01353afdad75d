#include "engine/ad_service.h"

#include <utility>

namespace eng {
namespace {
AdService* g_service = nullptr;
}

std::string_view appStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

AdService* installAdService(AdService* service) { return std::exchange(g_service, service); }
AdService* adService() { return g_service; }

}  // namespace eng
