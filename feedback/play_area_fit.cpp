#include "feedback/play_area_fit.h"

#include "engine/ad_service.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"

namespace {

/// Between the basket bar's top edge and the toast, in the toast canvas's units.
constexpr float kToastAboveBar = 24;

}  // namespace

const eng::TypeInfo& PlayAreaFit::Type() {
  static const eng::TypeInfo type = eng::describe<PlayAreaFit>("PlayAreaFit")
                                        .field("designScreen", &PlayAreaFit::designScreen)
                                        .field("designAreaMin", &PlayAreaFit::designAreaMin)
                                        .field("designAreaMax", &PlayAreaFit::designAreaMax)
                                        .field("topBand", &PlayAreaFit::topBand)
                                        .field("hud", &PlayAreaFit::hud)
                                        .field("basketBar", &PlayAreaFit::basketBar)
                                        .field("toast", &PlayAreaFit::toast);
  return type;
}

eng::Rect PlayAreaFit::freeArea() const {
  const eng::Rect safe = eng::Engine::current().safeRect();
  float bottom = safe.min.y, top = safe.max().y;
  if (const eng::Node* bar = basketBar.get())
    if (const auto* rect = bar->getComponent<eng::RectTransform>())
      bottom = eng::screenRect(*rect).max().y;
  if (const eng::Node* band = topBand.get())
    if (const auto* rect = band->getComponent<eng::RectTransform>())
      top = eng::screenRect(*rect).min.y;
  return {{safe.min.x, bottom}, {safe.size.x, std::max(0.0f, top - bottom)}};
}

void PlayAreaFit::start() { fit(); }

void PlayAreaFit::update() {
  const eng::Engine& engine = eng::Engine::current();
  if (engine.screenSize() != fittedFor_ || !(engine.safeArea() == insetsFittedFor_)) fit();
}

namespace {

/// The RectTransform on `n` with the scale of its canvas, or null.
eng::RectTransform* element(eng::Node* n, float& scale) {
  auto* rect = n ? n->getComponent<eng::RectTransform>() : nullptr;
  const eng::Canvas* canvas = n ? eng::Canvas::rootOf(*n) : nullptr;
  if (!rect || !canvas) return nullptr;
  scale = canvas->scaleFactor();
  return rect;
}

}  // namespace

void PlayAreaFit::place() {
  const eng::Engine& engine = eng::Engine::current();
  const eng::SafeArea& insets = engine.safeArea();
  const auto remember = [](Authored& at, const eng::RectTransform& rect) {
    if (at.known) return;
    at = {true, rect.anchoredPosition.y, rect.sizeDelta.y};
  };
  float scale = 1;
  // Stretched over the screen: its top edge comes down by the inset, its bottom stays.
  if (eng::RectTransform* rect = element(hud.get(), scale)) {
    remember(hudAt_, *rect);
    const float down = insets.top / scale;
    rect->sizeDelta.y = hudAt_.height - down;
    rect->anchoredPosition.y = hudAt_.y - down * rect->pivot.y;
  }
  // Hanging from the top edge: it moves down whole.
  if (eng::RectTransform* rect = element(topBand.get(), scale)) {
    remember(bandAt_, *rect);
    rect->anchoredPosition.y = bandAt_.y - insets.top / scale;
  }
  // Standing on the bottom edge: it rises onto the banner's band (AdManager's banner, adaptive,
  // along the bottom), which stands on the inset; onto the inset alone without ads.
  if (eng::RectTransform* rect = element(basketBar.get(), scale)) {
    remember(barAt_, *rect);
    rect->anchoredPosition.y = barAt_.y + eng::bannerBand().max().y / scale;
  }
  // Its lower edge a little above the bar's upper edge, wherever the bar has risen to.
  if (eng::RectTransform* rect = element(toast.get(), scale)) {
    const float above = freeArea().min.y + kToastAboveBar * scale - eng::screenRect(*rect).min.y;
    rect->anchoredPosition.y += above / scale;
  }
}

void PlayAreaFit::fit() {
  fittedFor_ = eng::Engine::current().screenSize();
  insetsFittedFor_ = eng::Engine::current().safeArea();
  place();
  if (auto* camera = node().getComponent<eng::Camera>())
    camera->fitScreen(designScreen, designArea(), freeArea());
}
