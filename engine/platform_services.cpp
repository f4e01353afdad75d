// The game reaches each platform service through the current engine; with no engine running
// (plain unit tests) there is none.

#include "engine/platform_services.h"

#include "engine/ad_service.h"
#include "engine/analytics.h"
#include "engine/audio_backend.h"
#include "engine/engine.h"
#include "engine/haptics.h"
#include "engine/installed_apps.h"
#include "engine/screen_capture.h"
#include "engine/share_service.h"
#include "engine/url_opener.h"

namespace eng {
namespace {

// Looked up afresh on every call, so no pointer to a finished engine's bundle is kept.
const PlatformServices* current() {
  return Engine::exists() ? &Engine::current().platform() : nullptr;
}

// Takes the place of a missing Analytics, so that analytics() can return a reference.
class DropEvents : public Analytics {
 public:
  void initialise() override {}
  void designEvent(std::string_view) override {}
  void namedEvent(std::string_view, std::string_view, std::string_view) override {}
};

}  // namespace

// Null has two causes in these accessors: no engine, or an engine whose bundle leaves the service
// out. Callers must test the result; only analytics() needs no test.
AdService* adService() { return current() ? current()->ads : nullptr; }
AudioBackend* audioBackend() { return current() ? current()->audio : nullptr; }
Haptics* haptics() { return current() ? current()->haptics : nullptr; }
ScreenCapture* screenCapture() { return current() ? current()->capture : nullptr; }
UrlOpener* urlOpener() { return current() ? current()->urls : nullptr; }
ShareService* shareService() { return current() ? current()->share : nullptr; }
InstalledApps* installedApps() { return current() ? current()->apps : nullptr; }

Analytics& analytics() {
  static DropEvents none;
  // Either cause of null ends in the same fallback, one object shared by all callers.
  Analytics* a = current() ? current()->analytics : nullptr;
  return a ? *a : none;
}

}  // namespace eng
