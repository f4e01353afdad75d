#pragma once
// The menu controller on the menu canvas, which the loading scene keeps alive across scene
// changes: it opens and closes the menu's panels and runs the level-complete screen.
//
// Panels. At most one is in front (`currentPanel`, the one opened last; closing does not clear
// it). Opening one sets GlobalValues::IsPanelActive, so the level ignores touches on the closet
// and the baskets, and deactivates the panel opened before at once; closing clears the flag.
// Each panel node carries a full-screen backdrop that takes the touches meant for what lies
// under it; its child 0 is the panel's content box.
//
// The level-complete screen (level_complete.cpp). The level's game-over sequence hands it the
// accuracy (items placed / items of the closet). It fills the water gauge to the accuracy, pops
// the stars the HUD counted, offers the closet's base reward on the "Get" button and swings the
// needle over the multiplier dial, whose reader turns the needle's angle into
// `rewardMultiplier` at the end of every frame. Collecting pays the base reward; the multiply
// button plays a rewarded ad and pays the base reward times the multiplier under the needle
// when the ad started. Both disable both buttons first, which is what keeps a second payment
// or a second next level from being started. Two seconds after a payment LoadNextLevel keeps
// the better star count, makes the next closet current and loads the game scene afresh; a
// skipped level comes to LoadNextLevel directly. Because the canvas outlives the scene, every
// change the screen makes to its widgets is undone (ResetLevel) before the next scene loads.

#include "engine/component.h"
#include "engine/tweener.h"

namespace eng {
class Button;
class RectTransform;
class Text;
}  // namespace eng
class CoinsManager;

class MainMenu : public eng::ComponentOf<MainMenu> {
 public:
  static const eng::TypeInfo& Type();

  // ---- panels (set in the content) -------------------------------------------------------------
  eng::Handle<eng::Node> shopPanel;
  eng::Handle<eng::Node> currentPanel;
  /// The coin component on the menu's own node; found when the menu first wakes.
  eng::Handle<CoinsManager> coinsManager;

  void OpenShopPanel();
  void CloseShopPanel();
  /// Brings `panel` to the front: the flag set, the panel before it gone at once.
  void openPanel(eng::Node* panel);
  void closePanel(eng::Node* panel);

  // ---- the level-complete screen (set in the content) ------------------------------------------
  eng::Handle<eng::Node> levelCompletePanel;
  /// The gauge's water: its height follows the gauge, up to kWaterFullHeight.
  eng::Handle<eng::RectTransform> waterFill;
  eng::Handle<eng::Text> waterFillText;  ///< the gauge's percentage label
  /// Children 0 to 2 are the star slots; child 0 of a slot is its star, hidden at scale 0.
  eng::Handle<eng::Node> stars;
  eng::Handle<eng::Node> needle;        ///< turns about its z axis over the dial
  eng::Handle<eng::Text> rewardAmount;  ///< the base reward times the current multiplier
  /// The "Get" button; child 0 is its label. It rests at scale 0 while the screen is hidden.
  eng::Handle<eng::Button> collectRewardBtn;
  eng::Handle<eng::Button> multiplyRewardBtn;

  int baseRewardValue = 0;   ///< coins for the closet just finished
  int rewardMultiplier = 0;  ///< 2, 3 or 4 as read from the needle; 0 before the first reading
  eng::SequenceHandle needleCoroutine;  ///< the running needle reader, or none

  static constexpr float kWaterFullHeight = 590;  ///< canvas units

  /// Called once per finished level, after the closet has closed.
  void openandAnimationCompletePanel(float accuracy);
  void openCompletePanel();
  void animateLevelCompletePanel(float accuracy);
  void OnClickCollectRewardBtn();
  void WatchAdToMultiplyLevelReward();
  void MultiplyLevelReward(bool isDone);
  /// Keeps the better star count, makes the next closet current, resets the screen and loads
  /// the game scene.
  void LoadNextLevel();
  /// LoadNextLevel after `seconds` of game time, unless it is already on its way.
  void LoadNextLevelAfter(float seconds);

  /// One update of the water tween: the label (whole percent) and the water's height.
  void WaterFillValue(float amount);

 protected:
  void awake() override;

 private:
  void FillWaterAnimation(float accuracy);
  void StarsEarnedAnimation();
  void Vibrate(float intensity);
  void MultiplierNeedleAnimation();
  eng::Sequence UpdateNeedleValue();
  void collectRewardButtonAnimation();
  void UpdateStarsCount();
  void ResetLevel();
  void setRewardButtonsInteractable(bool on);

  eng::TweenHandle waterTween_;
};
