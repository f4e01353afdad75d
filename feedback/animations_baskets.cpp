// The basket-bar half of Animations: selection and the bar's scroll, refusal shakes, the bar
// sliding in and out, the empty-basket bounce and the hint arrows.

#include <algorithm>
#include <cmath>

#include "closet/basket.h"
#include "engine/media/mesh_renderer.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/time.h"
#include "engine/tweener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "feedback/animations.h"
#include "feedback/sound_manager.h"

namespace {

// Selection pose, in the slot's local space. Scales are absolute, not factors: 2700 against 2400
// makes a selected basket 1.125 times as large.
constexpr float kSelectSeconds = 0.5f;
constexpr float kSelectedY = 50;
constexpr float kSelectedZ = -75;
constexpr float kSelectedScale = 2700;
constexpr float kDeselectedScale = 2400;
constexpr float kStickerUp = 80;
constexpr float kStickerDown = -90;
constexpr float kScrollSeconds = 0.41f;

constexpr float kRefusalIntensity = 0.85f;
constexpr float kRefusalSharpness = 0.05f;
// Wide and quick enough to read at a glance on a phone: a few distinct swings, not a shiver.
constexpr float kRefusalShakeDegrees = 14;
constexpr float kRefusalShakeSeconds = 0.4f;
constexpr float kRefusalShakeSwingsPerSecond = 15;
// The flash: the body's colour most of the way to a warm red, fading back over the shake.
constexpr eng::Color kRefusalFlash{1.0f, 0.32f, 0.28f, 1.0f};
constexpr float kRefusalFlashShare = 0.7f;
constexpr float kRefusalFlashSeconds = 0.4f;

constexpr float kBarOutY = -800;
constexpr float kBarInY = 220;
constexpr float kBarSlideSeconds = 0.75f;
// Must stay longer than kBarSlideSeconds, or the rise would start while the dip still runs. With
// 0.8 and 0.75 the panel rests for 0.05 s and is up 1.55 s after the call.
constexpr float kBarInDelay = 0.8f;

constexpr float kEmptyTiltX = 270;
constexpr float kEmptyLiftY = 350;
constexpr float kEmptyRiseSeconds = 0.4f;
constexpr float kEmptyShakeDegrees = 3;
// Counted from the start of the rise, so it must exceed kEmptyRiseSeconds to keep the shake and
// the tilt from turning the basket together. The rise ends at 0.4 s, the shake runs from 0.5 to
// 0.9 s, and the return ends at 1.15 s.
constexpr float kEmptyShakeDelay = 0.5f;
constexpr float kSpawnTiltX = 320;  // the -40 degrees a basket is spawned with
constexpr float kReturnSeconds = 0.25f;
constexpr float kBouncedScale = 2420;

constexpr float kArrowX = -0.15f;
// Time for one direction; the ping-pong loop takes 2 s to go out and come back.
constexpr float kArrowLegSeconds = 1;

// May be null, so callers check the result before they animate it.
eng::Node* sticker(eng::Node& basket) { return basket.child(0); }

eng::Node* arrow(eng::Node& basket) {
  eng::Node* s = sticker(basket);
  return s ? s->child(0) : nullptr;
}

/// The basket node of a slot of the bar, or null for a slot without one.
eng::Node* basketIn(eng::Node& slot) {
  eng::Node* b = slot.child(0);
  return b && b->getComponent<Basket>() ? b : nullptr;
}

/// Moves a node to local y. The local position of a UI element is the canvas layout's (it follows
/// the anchored position), so such a node moves its anchored y by as much as its local y must.
eng::TweenHandle moveLocalY(eng::Node& n, float y, float seconds) {
  auto* element = n.getComponent<eng::RectTransform>();
  if (!element || !n.parent()) return eng::Tweener::moveLocal(n, eng::Axis::Y, y, seconds);
  // The offset between local and anchored y stays the same while the element slides, so
  // SlideInBaskets can measure it before the dip and still land correctly. With a laid-out y of
  // 300 and an anchored y of 100 the offset is 200, and a local target of 220 becomes an anchored
  // target of 20.
  const float laidOutY = element->pivotIn(eng::RectTransform::containerRect(*n.parent())).y;
  const float offset = laidOutY - element->anchoredPosition.y;
  return eng::Tweener::moveAnchored(*element, eng::Axis::Y, y - offset, seconds)
      .ease(eng::Ease::OutExpo);  // the service's default, not the quadratic of HUD slides
}

}  // namespace

void Animations::pulse() {
  const long frame = eng::Time::frameCount();
  if (frame == pulseFrame_) return;
  pulseFrame_ = frame;
  if (SoundManager* sound = SoundManager::instance.get())
    sound->Vibrate(kRefusalIntensity, kRefusalSharpness);
}

void Animations::RefusalCue() {
  pulse();
  const long frame = eng::Time::frameCount();
  if (frame == thudFrame_) return;
  thudFrame_ = frame;
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(SoundType::refusal);
}

void Animations::SelectBasket(eng::Node* basket) {
  if (!basket) return;
  const eng::Vec3 at = basket->localPosition();
  eng::Tweener::moveLocal(*basket, {at.x, kSelectedY, kSelectedZ}, kSelectSeconds);
  eng::Node* slot = basket->parent();
  eng::Node* panel = slot ? slot->parent() : nullptr;
  if (panel) scrollBarTowards(*panel, slot->siblingIndex());
  if (eng::Node* s = sticker(*basket))
    eng::Tweener::rotateLocal(*s, eng::Axis::Z, kStickerUp, kSelectSeconds);
  eng::Tweener::scale(*basket, eng::Vec3(kSelectedScale), kSelectSeconds);
}

namespace {

/// The share of a slot's width that may lie beyond the bar's view while it counts as in view.
constexpr float kSliverShare = 0.1f;

/// The bar's position that shows slot `index` of `slots` (cells of one width) about its middle.
float barPositionShowing(int index, int slots) {
  // A bar of one slot has nowhere to scroll.
  return slots > 1 ? static_cast<float>(index) / static_cast<float>(slots - 1) : 0;
}

}  // namespace

void Animations::scrollBarTowards(const eng::Node& panel, int slot) {
  if (!basketScroller) return;
  basketScroll_ = eng::Tweener::value(node(), basketScroller->horizontalNormalizedPosition(),
                                      barPositionShowing(slot, panel.childCount()), kScrollSeconds)
                      .ease(eng::Ease::Linear)
                      .onUpdate(*this, "moveBasketScroller");
}

bool Animations::SlotInBarView(const eng::Node& slot) const {
  const eng::RectTransform* view = basketScroller ? basketScroller->viewportRect() : nullptr;
  const auto* cell = slot.getComponent<eng::RectTransform>();
  if (!view || !cell) return true;
  // Whole, but for a sliver: a basket cut in half at the bar's edge shows its arrow cut too.
  const eng::Rect shown = eng::screenRect(*view), r = eng::screenRect(*cell);
  const float sliver = kSliverShare * r.size.x;
  return r.min.x >= shown.min.x - sliver && r.max().x <= shown.max().x + sliver;
}

void Animations::moveBasketScroller(float position) {
  // Checked again on each update, since the scroller can disappear while the tween is running.
  if (basketScroller) basketScroller->setHorizontalNormalizedPosition(position);
}

void Animations::ShowBarSlot(const eng::Node& panel, int slot) {
  basketScroll_.stop();
  moveBasketScroller(barPositionShowing(slot, panel.childCount()));
}

void Animations::DeselectBasket(eng::Node* basket) {
  if (!basket) return;
  // Back to the slot's origin in y and z, with x kept as in SelectBasket. The bar's scroll
  // position is left alone.
  eng::Tweener::moveLocal(*basket, {basket->localPosition().x, 0, 0}, kSelectSeconds);
  if (eng::Node* s = sticker(*basket))
    eng::Tweener::rotateLocal(*s, eng::Axis::Z, kStickerDown, kSelectSeconds);
  eng::Tweener::scale(*basket, eng::Vec3(kDeselectedScale), kSelectSeconds);
}

void Animations::BasketShake(eng::Node* basket) {
  RefusalCue();
  if (basket)
    eng::Tweener::shake(*basket, eng::TweenProperty::Rotation, {0, kRefusalShakeDegrees, 0},
                        kRefusalShakeSeconds, kRefusalShakeSwingsPerSecond);
  if (basket) flashBody(*basket);
}

void Animations::flashBody(eng::Node& basket) {
  auto* body = basket.getComponent<eng::MeshRenderer>();
  if (!body || body->materials.empty()) return;
  std::erase_if(flashed_, [](const Flashed& f) { return !f.basket; });  // gone with their scene
  auto it = std::find_if(flashed_.begin(), flashed_.end(),
                         [&](const Flashed& f) { return f.basket.get() == &basket; });
  if (it == flashed_.end())
    it = flashed_.insert(flashed_.end(), {&basket, body->materials[0].color});
  ++it->running;
  const eng::Color rest = it->rest;
  eng::Handle<eng::Node> flashed(&basket);
  const auto paint = [flashed, rest](float share) {
    auto* r = flashed ? flashed->getComponent<eng::MeshRenderer>() : nullptr;
    if (!r || r->materials.empty()) return;
    const eng::Color c = rest + (kRefusalFlash - rest) * (share * kRefusalFlashShare);
    r->materials[0].color = {c.x, c.y, c.z, rest.w};
  };
  eng::Tweener::value(basket, 1, 0, kRefusalFlashSeconds)
      .ease(eng::Ease::InOutSine)  // held bright for a moment, then let go
      .onUpdate(*this, paint)
      .onComplete(*this, [this, flashed, paint] {
        paint(0);
        auto done = std::find_if(flashed_.begin(), flashed_.end(),
                                 [&](const Flashed& f) { return f.basket == flashed; });
        if (done != flashed_.end() && --done->running == 0) flashed_.erase(done);
      });
}

void Animations::SlideOutBaskets(eng::Node* contentPanel) {
  if (contentPanel) moveLocalY(*contentPanel, kBarOutY, kBarSlideSeconds);
}

void Animations::SlideInBaskets(eng::Node* contentPanel) {
  if (!contentPanel) return;
  // Both moves are started in this call; the delay alone puts the rise after the dip.
  SlideOutBaskets(contentPanel);
  // Takes the panel over when its delay is over, after the dip has ended.
  moveLocalY(*contentPanel, kBarInY, kBarSlideSeconds).delay(kBarInDelay);
}

void Animations::AnimateEmptyBasket(eng::Node* basket) {
  if (!basket) return;
  eng::Tweener::rotateLocal(*basket, eng::Axis::X, kEmptyTiltX, kEmptyRiseSeconds);
  eng::Tweener::moveLocal(*basket, eng::Axis::Y, kEmptyLiftY, kEmptyRiseSeconds);
  // The completion runs 0.9 s later, when the basket may already be destroyed. A handle then tests
  // false, where a captured raw pointer would dangle.
  eng::Handle<eng::Node> bounced(basket);
  eng::Tweener::shake(*basket, eng::TweenProperty::Rotation, {0, kEmptyShakeDegrees, 0},
                      kEmptyRiseSeconds)
      .delay(kEmptyShakeDelay)
      .onComplete(*this, [this, bounced] {
        if (bounced) ReturnAnimationEmptyBasket(bounced.get());
      });
}

void Animations::ReturnAnimationEmptyBasket(eng::Node* basket) {
  if (!basket) return;
  eng::Tweener::rotateLocal(*basket, eng::Axis::X, kSpawnTiltX, kReturnSeconds);
  eng::Tweener::moveLocal(*basket, eng::Vec3(0), kReturnSeconds);
  // The scale is set at once, while tilt and position take kReturnSeconds to settle.
  basket->setLocalScale(eng::Vec3(kBouncedScale));
}

void Animations::AnimateArrowHint(eng::Node* contentPanel, StorageType storageType,
                                  int storageWidth, int storageHeight) {
  if (isArrowActive || !contentPanel) return;
  // The arrowed slot nearest the bar's position, and whether any arrow lies in the bar's view.
  int nearest = -1;
  float nearestAway = 2;
  bool arrowInView = false;
  const int slots = contentPanel->childCount();
  for (const auto& slot : contentPanel->children()) {
    eng::Node* basketNode = basketIn(*slot);
    if (!basketNode) continue;
    const Basket& basket = *basketNode->getComponent<Basket>();
    if (basket.itemCount <= 0 || basket.itemType != storageType ||
        storageWidth < basket.itemSize.x || storageHeight < basket.itemSize.y)
      continue;
    eng::Node* a = arrow(*basketNode);
    if (!a) continue;
    a->setActive(true);
    arrowInView = arrowInView || SlotInBarView(*slot);
    const int index = slot->siblingIndex();
    const float away =
        std::abs(barPositionShowing(index, slots) -
                 (basketScroller ? basketScroller->horizontalNormalizedPosition() : 0));
    if (away < nearestAway) nearest = index, nearestAway = away;
    if (eng::Tweener::isPaused(*a)) {
      eng::Tweener::resume(*a);
    } else {
      eng::Tweener::moveLocal(*a, eng::Axis::X, kArrowX, kArrowLegSeconds)
          .ease(eng::Ease::Linear)
          .loop(eng::Loop::PingPong);
    }
  }
  // An arrow the player cannot see points at nothing: the bar brings the nearest one in.
  if (!arrowInView && nearest >= 0) scrollBarTowards(*contentPanel, nearest);
  isArrowActive = true;
  pulse();
}

void Animations::HideArrowHints(eng::Node* contentPanel) {
  if (!isArrowActive) return;
  if (contentPanel) {
    // Goes through every basket without repeating the fit test, because item counts may have
    // changed since the arrows were shown.
    for (const auto& slot : contentPanel->children()) {
      eng::Node* basketNode = basketIn(*slot);
      eng::Node* a = basketNode ? arrow(*basketNode) : nullptr;
      if (!a) continue;
      // Pausing keeps the loop for the next hint, where AnimateArrowHint finds it with isPaused.
      eng::Tweener::pause(*a);
      a->setActive(false);
    }
  }
  isArrowActive = false;
}
