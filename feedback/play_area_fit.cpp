#include "feedback/play_area_fit.h"

#include <algorithm>
#include <utility>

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
  const eng::Rect free = freeArea();
  if (auto* camera = node().getComponent<eng::Camera>())
    camera->fitScreen(designScreen, designArea(), free);
  fitBesideView(free);
}

void PlayAreaFit::fitBeside(eng::VirtualCamera& view, ControlsRoom room) {
  besideView_ = &view;
  besideFrame_ = {view.frameMin, view.frameMax - view.frameMin};
  besideRoom_ = std::move(room);
  fit();
}

namespace {

bool overlap(const eng::Rect& a, const eng::Rect& b) {
  return std::min(a.max().x, b.max().x) > std::max(a.min.x, b.min.x) &&
         std::min(a.max().y, b.max().y) > std::max(a.min.y, b.min.y);
}

/// How much the fit enlarges `frame` to fill `area`; 0 when the area is empty.
float fillScale(const eng::Rect& frame, const eng::Rect& area) {
  if (area.size.x <= 0 || area.size.y <= 0) return 0;
  return std::min(area.size.x / frame.size.x, area.size.y / frame.size.y);
}

/// The part of `free` clear of `room`, a little apart from it, in which `frame` is shown: beside
/// the room and as far in from the other side, so the view stays in the middle of the screen,
/// unless below or above the room, across the width, shows it clearly larger.
eng::Rect clearOf(const eng::Rect& free, const eng::Rect& room, const eng::Rect& frame) {
  if (!overlap(free, room)) return free;
  constexpr float kClearlyLarger = 1.05f;
  const float gap = 0.005f * free.size.x;
  const float side = room.center().x > free.center().x ? free.max().x - room.min.x + gap
                                                       : room.max().x - free.min.x + gap;
  const eng::Rect beside{{free.min.x + side, free.min.y}, {free.size.x - 2 * side, free.size.y}};
  const float across = free.size.x - 2 * gap;
  const eng::Rect below{{free.min.x + gap, free.min.y}, {across, room.min.y - gap - free.min.y}};
  const float aboveFrom = room.max().y + gap;
  const eng::Rect above{{free.min.x + gap, aboveFrom}, {across, free.max().y - aboveFrom}};
  eng::Rect best = beside;
  float bestScale = kClearlyLarger * fillScale(frame, beside);
  for (const eng::Rect& area : {below, above})
    if (const float scale = fillScale(frame, area); scale > bestScale)
      best = area, bestScale = scale;
  return best;
}

}  // namespace

void PlayAreaFit::fitBesideView(const eng::Rect& free) {
  eng::VirtualCamera* view = besideView_.get();
  const eng::Rect& frame = besideFrame_;
  if (!view || frame.size.x <= 0 || frame.size.y <= 0 || free.size.x <= 0 || free.size.y <= 0)
    return;
  const std::optional<eng::Rect> room = besideRoom_ ? besideRoom_() : std::nullopt;
  const eng::Rect area = room ? clearOf(free, *room, frame) : free;
  const float scale = fillScale(frame, area);
  if (scale <= 0) return;
  // The frame the camera's fit puts, scaled by `scale`, over the whole free area: the authored
  // one then lands centred in `area`.
  const eng::Vec2 size = free.size / scale;
  const eng::Vec2 centre = frame.center() - (area.center() - free.center()) / scale;
  view->frameMin = centre - size * 0.5f;
  view->frameMax = centre + size * 0.5f;
}
