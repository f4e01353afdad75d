#pragma once
// Every canned animation of a level, on the main camera's node beside the level controller (the
// level-complete screen reads `starsEarned` from here). Each operation starts its tweens and
// returns at once; the component keeps almost no state of its own.
//
// HUD (animations_hud.cpp). Elements are moved by their anchored x: 15 shown (further in where
// the safe area's inset on the element's side would reach it); hidden at 185 (back, undo), 167
// (skip, next) and -50 (progress bar), beyond the screen's edge. Shows of back, undo and the bar
// move the anchored x directly, easing out quadratically; every other slide is a value tween whose
// updates (the *Position operations) write the x and keep the y, with the tween service's
// default easing. The progress bar's layout, found by ShowProgressBar: the bar's child 0 is the
// frame, the frame's child 0 holds the fill image and its children 1 to 3 each hold a star image
// as child 0; the bar's parent is the HUD root, with the next and skip buttons at their places
// of hud_children.h.
// AnimateProgressBar turns the share of items placed into the fill, `starsEarned` (0 below 0.45,
// 1 below 0.65, 2 below 1, 3 at 1) and the choice of the skip button (from above 5 %) or the
// next button (from 65 %). One call shows the star of the new count or hides the star just above
// it, never more: a call that crosses two thresholds leaves the star in between hidden.
//
// Scene and basket bar (animations_scene.cpp, animations_baskets.cpp). The bar's content panel
// has one child per slot; a slot's child 0 is its basket (with its Basket component), the
// basket's child 0 its sticker and the sticker's child 0 the hint arrow. A storage's placed
// items are the children of its items container. Tweens are in local space.
//
// A refused action is answered by its animation (the basket's shake, the empty basket's bounce,
// the hint arrows) with one cue, a haptic pulse and the refusal's soft thud, never a message: the
// shake gives the cue itself, the arrows only the pulse, and the level controller adds the cue
// where a bounce or the arrows answer a refusal. While arrows show (`isArrowActive`), further
// hint requests are ignored until HideArrowHints.

#include <random>
#include <string>
#include <vector>

#include "closet/storage_enums.h"
#include "engine/asset.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/media/texture.h"
#include "engine/tweener.h"
#include "feedback/text_type.h"

namespace eng {
class Image;
class ParticleSystem;
class RectTransform;
class ScrollRect;
}  // namespace eng
class Storage;

class Animations : public eng::ComponentOf<Animations> {
 public:
  static const eng::TypeInfo& Type();

  // ---- HUD ------------------------------------------------------------------------------------
  eng::Handle<eng::RectTransform> backBtn;  ///< set in the scene
  eng::Handle<eng::RectTransform> undoBtn;  ///< set in the scene
  eng::Handle<eng::RectTransform> progressBar;
  eng::Handle<eng::Image> progressFillImage;
  std::vector<eng::Handle<eng::Node>> progressStars;  ///< the stars for 1, 2 and 3
  eng::Handle<eng::RectTransform> nextBtn;
  eng::Handle<eng::RectTransform> skipBtn;
  int starsEarned = 0;  ///< of the last AnimateProgressBar, for the rest of the scene
  bool isSkipBtnActive = false;
  bool isNextBtnActive = false;

  /// Makes the back button (the field; the argument is not used) clickable and slides it in.
  void showBackBtn(eng::Node* backBtn);
  void hideBackBtn();
  /// Makes the undo button (the field; the argument is not used) clickable and slides it in.
  void showUndoBtn(eng::Node* undoBtn);
  void hideUndoBtn();
  /// Scales the undo button to `multiplier` on every axis over 0.2 s.
  void ScaleUndoButton(float multiplier);
  void ShowSkipBtn();
  void HideSkipBtn();
  void ShowNextBtn();
  void HideNextBtn();
  /// Finds the bar's parts (see the file comment) and slides it in after 1.2 s.
  void ShowProgressBar(eng::Node* progressBar);
  void HideProgressBar();
  /// Shows progress `amount` (0..1): the fill, the stars and the skip or next button.
  void AnimateProgressBar(float amount);
  // Updates of the value-tween slides: the element's anchored x.
  void BackBtnPosition(float x);
  void UndoBtnPosition(float x);
  void updateSkipButtonPosition(float x);
  void NextBtnPosition(float x);
  void ProgressBarPosition(float x);

  // ---- scene and basket bar -------------------------------------------------------------------
  /// Only the count is used: the number of appreciation entries.
  std::vector<std::string> appreciationTexts;
  /// One image per appreciation entry, in the same order.
  std::vector<eng::AssetRef<eng::Texture>> appreciationSprites;
  /// Shows the current appreciation; carries a CheerAnim, which hides it again.
  eng::Handle<eng::Image> appriciationImg;
  eng::Handle<eng::ScrollRect> basketScroller;
  bool isArrowActive = false;
  int prevIndex = 0;  ///< the appreciation entry shown last
  int currIndex = 0;

  /// The door sound, and the chosen doors swing to y = -135 degrees over 1.2 s.
  void OpenCloset(eng::Node* Freezer, bool openFreezer, eng::Node* Fridge, bool openFridge);
  /// The chosen doors swing shut over 0.9 s and puff their smoke (smokeEffects[0] for the
  /// freezer, [1] for the fridge) 1.1 s later; the closing sound comes after 0.75 s.
  void CloseCloset(eng::Node* Freezer, bool closeFreezer, eng::Node* Fridge, bool closeFridge,
                   const std::vector<eng::Handle<eng::ParticleSystem>>& smokeEffects);
  /// Lifts and enlarges the basket, turns its sticker up and scrolls the bar to its slot: slot s
  /// of n goes to s / (n - 1); a bar of one slot goes to 0.
  void SelectBasket(eng::Node* basket);
  void DeselectBasket(eng::Node* basket);
  /// A refused swipe: the refusal cue, a quick wobble of the basket about y and a brief warm
  /// flash of its body (its own MeshRenderer), which comes back to the body's own colour.
  void BasketShake(eng::Node* basket);
  /// Always dips the panel out first, then brings it up.
  void SlideInBaskets(eng::Node* contentPanel);
  void SlideOutBaskets(eng::Node* contentPanel);
  /// A basket with no items left tips up, shakes and falls back (ReturnAnimationEmptyBasket).
  void AnimateEmptyBasket(eng::Node* basket);
  /// Ends the bounce: the basket settles at its spawn tilt and at scale 2420.
  void ReturnAnimationEmptyBasket(eng::Node* basket);
  /// Drops an item in at local position `pos` under its items container, with the placing
  /// sound. The same for every storage type.
  void PlaceItem(eng::Node* item, eng::Vec3 pos, StorageType storageType);
  /// Undo mode: every placed item under `storage` (the items container) wobbles along z, three
  /// times as strongly in an egg tray. `currentStorage` is not used.
  void ShakeUndoItems(eng::Node* storage, StorageType storageType, Storage* currentStorage);
  void StopShakeUndoItems(eng::Node* storage, StorageType storageType);
  /// Points arrows at the baskets whose items would fit a storage of this type and size (items
  /// left, same type, item size within the width and height), with a haptic pulse. Where none of
  /// them lies in the bar's view, the bar scrolls the nearest one in, so an arrow shows.
  void AnimateArrowHint(eng::Node* contentPanel, StorageType storageType, int storageWidth,
                        int storageHeight);
  void HideArrowHints(eng::Node* contentPanel);
  /// A random appreciation, never the one shown last (with a single entry, that one): its voice
  /// line and its image. `type` is not looked at.
  void ShowAnimatedText(TextType type);
  /// Update of the basket bar's scroll: its horizontal normalised position.
  void moveBasketScroller(float position);
  /// Whether bar slot `slot` lies in the bar's view, all but a sliver (true without a view).
  bool SlotInBarView(const eng::Node& slot) const;
  /// Shows slot `slot` of `panel` about the bar's middle at once (the hint's, to bring its
  /// basket into view), ending the scroll towards a basket selected before, which would carry
  /// it away again.
  void ShowBarSlot(const eng::Node& panel, int slot);
  /// The cue of a refused move: a haptic pulse and the refusal sound, each at most once a frame,
  /// so that a refusal and the arrow hints it brings are one to the hand and the ear.
  void RefusalCue();

 private:
  void slideValue(eng::RectTransform* element, float to, const char* update);
  eng::Sequence playParticle(eng::Handle<eng::ParticleSystem> ps, float waitTime);
  void setAnchoredX(eng::RectTransform* element, float x);
  void setInteractable(eng::RectTransform* element, bool on);
  void flashBody(eng::Node& basket);

  /// The refusal pulse, at most once a frame.
  void pulse();
  /// Scrolls the bar, over the selection's scroll time, to show slot `slot` of `panel` about its
  /// middle.
  void scrollBarTowards(const eng::Node& panel, int slot);

  long pulseFrame_ = -1;           ///< the frame of the last refusal pulse
  long thudFrame_ = -1;            ///< and of the last refusal sound
  eng::TweenHandle basketScroll_;  ///< the bar's scroll towards the basket selected last
  /// A basket body's own colour while flashes run on it, so that a flash begun during another
  /// still comes back to that colour.
  struct Flashed {
    eng::Handle<eng::Node> basket;
    eng::Color rest;
    int running = 0;
  };
  std::vector<Flashed> flashed_;

  std::minstd_rand random_{7};  // fixed seed: a replay cheers in the same order every run
};
