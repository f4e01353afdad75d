// The HUD half of Animations: the back, undo, skip and next buttons and the progress bar.

#include <algorithm>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/tweener.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "feedback/animations.h"
#include "feedback/hud_children.h"

namespace {

// Anchored x values, in canvas units rather than screen pixels. The back, undo, skip and next
// buttons hide at a greater x than they show at, the progress bar at a smaller one.
constexpr float kShownX = 15;
constexpr float kButtonHiddenX = 185;    // back and undo
constexpr float kSkipNextHiddenX = 167;  // skip and next
constexpr float kProgressBarHiddenX = -50;
constexpr float kSlideSeconds = 0.3f;
constexpr float kProgressBarDelay = 1.2f;
constexpr float kUndoScaleSeconds = 0.2f;

// Fill shares at which AnimateProgressBar changes band. A share equal to a star's threshold
// already earns that star, while exactly 0.05 does not yet bring the skip button.
constexpr float kSkipFrom = 0.05f;  // above this
constexpr float kOneStar = 0.45f;
constexpr float kTwoStars = 0.65f;
constexpr float kThreeStars = 1;
constexpr int kStars = 3;
constexpr float kStarPop = 1.5f;
constexpr float kStarPopSeconds = 0.3f;

/// Where `element` stands shown: 15 in from its side of the screen, and further in only as far
/// as it takes to clear the safe area's inset on that side (a rounded corner), so that it keeps
/// clear of its neighbours too. The hidden places stay beyond the screen's own edge.
float shownX(const eng::RectTransform& element) {
  const eng::Canvas* canvas = eng::Canvas::rootOf(element.node());
  const float scale = canvas ? canvas->scaleFactor() : 0;
  // Written as a negation so that a NaN scale also ends here. Without a canvas or a usable scale
  // there is no converting pixels to canvas units, and the divisions below would fail.
  if (!(scale > 0)) return kShownX;
  const eng::Engine& engine = eng::Engine::current();
  const eng::SafeArea& insets = engine.safeArea();
  // The element's screen rectangle as it would stand at kShownX.
  const eng::Rect now = eng::screenRect(element);
  // The element may be hidden or in mid-slide, so its present rectangle is shifted to where x = 15
  // would put it. At scale 2, an element at x 185 whose left edge is at pixel 1000 gets lo = 1000
  // + (15 - 185) * 2 = 660.
  const float lo = now.min.x + (kShownX - element.anchoredPosition.x) * scale;
  const float hi = lo + now.size.x;
  // Hanging from the right edge, a greater x is further off the screen; from the left, onto it.
  if (element.anchorMin.x >= 0.5f)
    return kShownX - std::max(0.0f, hi - (engine.screenSize().x - insets.right)) / scale;
  // With a left inset of 80 pixels, lo at 30 and scale 2, the 50 pixels short become 25 units,
  // giving x = 40. An inset already cleared adds nothing.
  return kShownX + std::max(0.0f, insets.left - lo) / scale;
}

}  // namespace

void Animations::setAnchoredX(eng::RectTransform* element, float x) {
  if (element) element->anchoredPosition.x = x;
}

void Animations::setInteractable(eng::RectTransform* element, bool on) {
  if (!element) return;
  if (auto* button = element->node().getComponent<eng::Button>()) button->interactable = on;
}

// Tweens a plain number from the x the element has now, so a slide begun during another starts
// where that one had got to. Each step goes to the operation of this component named by `update`,
// which writes the x.
void Animations::slideValue(eng::RectTransform* element, float to, const char* update) {
  if (!element) return;
  eng::Tweener::value(element->node(), element->anchoredPosition.x, to, kSlideSeconds)
      .onUpdate(*this, update);
}

void Animations::showBackBtn(eng::Node*) {
  if (!backBtn) return;
  setInteractable(backBtn.get(), true);
  eng::Tweener::moveAnchored(*backBtn, eng::Axis::X, shownX(*backBtn), kSlideSeconds);
}

void Animations::hideBackBtn() {
  // Input goes off before the slide starts, so the button takes no presses on its way out. Both
  // calls accept an empty handle.
  setInteractable(backBtn.get(), false);
  slideValue(backBtn.get(), kButtonHiddenX, "BackBtnPosition");
}

void Animations::showUndoBtn(eng::Node*) {
  if (!undoBtn) return;
  setInteractable(undoBtn.get(), true);
  eng::Tweener::moveAnchored(*undoBtn, eng::Axis::X, shownX(*undoBtn), kSlideSeconds);
}

void Animations::hideUndoBtn() {
  setInteractable(undoBtn.get(), false);
  slideValue(undoBtn.get(), kButtonHiddenX, "UndoBtnPosition");
}

void Animations::ScaleUndoButton(float multiplier) {
  if (undoBtn) eng::Tweener::scale(undoBtn->node(), eng::Vec3(multiplier), kUndoScaleSeconds);
}

void Animations::ShowSkipBtn() {
  // The flag records what was last asked for, even with no button found. AnimateProgressBar reads
  // it to avoid starting the same slide again on every call.
  isSkipBtnActive = true;
  if (skipBtn) slideValue(skipBtn.get(), shownX(*skipBtn), "updateSkipButtonPosition");
}

void Animations::HideSkipBtn() {
  isSkipBtnActive = false;
  slideValue(skipBtn.get(), kSkipNextHiddenX, "updateSkipButtonPosition");
}

void Animations::ShowNextBtn() {
  isNextBtnActive = true;
  if (nextBtn) slideValue(nextBtn.get(), shownX(*nextBtn), "NextBtnPosition");
}

void Animations::HideNextBtn() {
  isNextBtnActive = false;
  slideValue(nextBtn.get(), kSkipNextHiddenX, "NextBtnPosition");
}

// Finds the parts by their place in the tree: the bar's child 0 is the frame, whose child 0 holds
// the fill image and whose children 1 to 3 each hold a star as child 0. Skip and next are siblings
// of the bar, so until this has run, AnimateProgressBar may have no buttons or stars to act on.
void Animations::ShowProgressBar(eng::Node* bar) {
  if (!bar) return;
  progressBar = bar->getComponent<eng::RectTransform>();
  eng::Node* frame = bar->child(0);
  progressFillImage =
      frame && frame->child(0) ? frame->child(0)->getComponent<eng::Image>() : nullptr;
  if (eng::Node* hud = bar->parent()) {
    eng::Node* next = hud->child(hud_child::kNextButton);
    eng::Node* skip = hud->child(hud_child::kSkipButton);
    nextBtn = next ? next->getComponent<eng::RectTransform>() : nullptr;
    skipBtn = skip ? skip->getComponent<eng::RectTransform>() : nullptr;
  }
  // Resetting to three empty entries first means a missing holder leaves a gap without shifting
  // the other stars' indices.
  progressStars.assign(kStars, nullptr);
  for (int i = 0; i < kStars; ++i) {
    eng::Node* holder = frame ? frame->child(i + 1) : nullptr;
    progressStars[i] = holder ? holder->child(0) : nullptr;
  }
  if (progressBar)
    eng::Tweener::moveAnchored(*progressBar, eng::Axis::X, shownX(*progressBar), kSlideSeconds)
        .delay(kProgressBarDelay);
}

void Animations::HideProgressBar() {
  slideValue(progressBar.get(), kProgressBarHiddenX, "ProgressBarPosition");
}

void Animations::AnimateProgressBar(float amount) {
  if (progressFillImage) progressFillImage->setFillAmount(amount);

  // The buttons change over at two stars, in both directions: going from 0.5 to 0.7 swaps skip for
  // next, and falling back to 0.5 swaps them again.
  if (amount < kOneStar) {
    starsEarned = 0;
    if (amount > kSkipFrom && !isSkipBtnActive) ShowSkipBtn();
  } else if (amount < kTwoStars) {
    starsEarned = 1;
    if (!isSkipBtnActive) ShowSkipBtn();
    if (isNextBtnActive) HideNextBtn();
  } else if (amount < kThreeStars) {
    starsEarned = 2;
    if (!isNextBtnActive) ShowNextBtn();
    if (isSkipBtnActive) HideSkipBtn();
  } else {
    starsEarned = 3;
  }

  // Out-of-range indices give null, which covers the lookups below: -1 with no star earned and 3
  // with all of them.
  auto star = [this](int i) -> eng::Node* {
    return i >= 0 && i < static_cast<int>(progressStars.size()) ? progressStars[i].get() : nullptr;
  };
  // Only a star that is still off pops, so further calls in the same band do not replay it. The
  // shrink back to 1 is delayed by the length of the growth, so the two run one after the other.
  if (eng::Node* earned = star(starsEarned - 1); earned && !earned->activeSelf()) {
    earned->setActive(true);
    eng::Tweener::scale(*earned, eng::Vec3(kStarPop), kStarPopSeconds);
    eng::Tweener::scale(*earned, eng::Vec3(1), kStarPopSeconds).delay(kStarPopSeconds);
    return;
  }
  // Index starsEarned is the first star not earned. When the share falls from 0.7 to 0.5,
  // starsEarned becomes 1, star 0 stays lit and star 1 goes off.
  if (eng::Node* above = star(starsEarned); above && above->activeSelf()) above->setActive(false);
}

// These setters are the targets slideValue's tweens reach by name, so renaming one means changing
// the string passed there too.
void Animations::BackBtnPosition(float x) { setAnchoredX(backBtn.get(), x); }
void Animations::UndoBtnPosition(float x) { setAnchoredX(undoBtn.get(), x); }
void Animations::updateSkipButtonPosition(float x) { setAnchoredX(skipBtn.get(), x); }
void Animations::NextBtnPosition(float x) { setAnchoredX(nextBtn.get(), x); }
void Animations::ProgressBarPosition(float x) { setAnchoredX(progressBar.get(), x); }
