#include "engine/ad_service.h"

#include <utility>

namespace eng {
namespace {
AdService* g_service = nullptr;
}

AdService* installAdService(AdService* service) { return std::exchange(g_service, service); }
AdService* adService() { return g_service; }

}  // namespace eng
