#include "feedback/play_area_fit.h"

#include "engine/ad_service.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"

namespace {

/// The banner the game asks for (AdManager): adaptive, along the bottom; nothing without ads.
float bannerHeight(eng::Vec2 screen) {
  const eng::AdService* ads = eng::adService();
  if (!ads || !ads->mayShowAds()) return 0;
  return eng::bannerRect(screen, eng::BannerPosition::Bottom, eng::BannerSize::Adaptive).size.y;
}

}  // namespace

const eng::TypeInfo& PlayAreaFit::Type() {
  static const eng::TypeInfo type = eng::describe<PlayAreaFit>("PlayAreaFit")
                                        .field("designScreen", &PlayAreaFit::designScreen)
                                        .field("designAreaMin", &PlayAreaFit::designAreaMin)
                                        .field("designAreaMax", &PlayAreaFit::designAreaMax)
                                        .field("topBand", &PlayAreaFit::topBand)
                                        .field("basketBar", &PlayAreaFit::basketBar);
  return type;
}

eng::Rect PlayAreaFit::freeArea() const {
  const eng::Vec2 screen = eng::Engine::current().screenSize();
  float bottom = 0, top = screen.y;
  if (const eng::Node* bar = basketBar.get())
    if (const auto* rect = bar->getComponent<eng::RectTransform>())
      bottom = eng::screenRect(*rect).max().y;
  if (const eng::Node* band = topBand.get())
    if (const auto* rect = band->getComponent<eng::RectTransform>())
      top = eng::screenRect(*rect).min.y;
  return {{0, bottom}, {screen.x, std::max(0.0f, top - bottom)}};
}

void PlayAreaFit::start() { fit(); }

void PlayAreaFit::update() {
  if (eng::Engine::current().screenSize() != fittedFor_) fit();
}

void PlayAreaFit::fit() {
  const eng::Vec2 screen = eng::Engine::current().screenSize();
  fittedFor_ = screen;
  if (eng::Node* bar = basketBar.get()) {
    auto* rect = bar->getComponent<eng::RectTransform>();
    const eng::Canvas* canvas = eng::Canvas::rootOf(*bar);
    if (rect && canvas) {
      if (!barYKnown_) barY_ = rect->anchoredPosition.y;
      barYKnown_ = true;
      rect->anchoredPosition.y = barY_ + bannerHeight(screen) / canvas->scaleFactor();
    }
  }
  if (auto* camera = node().getComponent<eng::Camera>())
    camera->fitScreen(designScreen, designArea(), freeArea());
}
