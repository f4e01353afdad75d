#pragma once
// The menu controller on the menu canvas, which the loading scene keeps alive across scene
// changes. Over the closet it shows the home icons and the menu buttons; it opens and closes the
// menu's panels (settings, rate-us, shop, level selection), keeps the three settings, opens the
// publisher's pages, and runs the level-complete screen.
//
// Start-up, the first time the canvas is active (once per run): the coin component is found,
// the settings' icons show the stored settings, the first home icon's resting place is
// remembered and the level grid is built.
//
// Panels (main_menu.cpp). At most one is in front (`currentPanel`, the one opened last; closing
// does not clear it). Opening one sets GlobalValues::IsPanelActive, so the level ignores touches
// on the closet and the baskets, and deactivates the panel opened before at once, without its
// closing animation; closing clears the flag at the start of its animation, so touches reach the
// closet while the panel is still going. Each panel node carries a full-screen backdrop that
// takes the touches meant for what lies under it; its child 0 is the panel's content box.
// Settings, shop and rate-us pop in (the box grows from 0.55 while the backdrop fades in to
// 0.8) and shrink away; level selection slides in from the right and back out, its box a plain
// node (no RectTransform) so that the slide moves it.
//
// Home icons: the children of `homeIcons` child 1 slide in from the right edge when a level
// starts (to 225 units left of where they rest hidden) and back out when the closet is opened;
// the children of `menuIcons` pop in one after another. Both are plain nodes holding their
// buttons, for the same reason as the sliding box.
//
// Settings: music, sound effects and vibration, each stored at once and shown by a pair of icons
// of which exactly one is enabled; the rate-us prompt, which comes up at the start of every
// level whose count in this run leaves 2 modulo 5 until the player rates; and the links to the
// publisher's social and legal pages. The buttons are here; the settings and the pages are
// menu_settings.h's, which knows nothing of the menu, so the panels call down into it and it
// never calls back.
//
// Level selection (level_selection.cpp): `levelsGrid` holds one authored cell per closet, 0 to
// 74, each a button with its label (child 0) and its base (child 1) holding the star row
// (child 0, three stars) and a lock marker (child 1), and a ring (child 2) shown on the current
// closet's cell only. Every closet is open; a press makes that
// closet current and loads its scene (the tutorial's for closet 0) after an interstitial.
//
// The level-complete screen (level_complete.cpp). The level's game-over sequence hands it the
// accuracy (items placed / items of the closet). It fills the water gauge to the accuracy, pops
// the stars the HUD counted, says in a line how many items were placed (the share that set the
// stars), offers the closet's base reward on the "Get" button and swings the needle over the
// multiplier dial, whose reader turns the needle's angle into
// `rewardMultiplier` at the end of every frame. Collecting pays the base reward; the multiply
// button plays a rewarded ad and pays the base reward times the multiplier under the needle
// when the ad started. Both disable both buttons first, which is what keeps a second payment
// or a second next level from being started. A payment stores, in one transaction with the
// coins, the better star count (also on the closet's grid cell) and the next closet as the
// current one, so a kill before the scene changes can never pay the closet twice; two seconds
// later LoadNextLevel loads the game scene afresh. A skipped level comes to LoadNextLevel
// directly, which then stores the stars and the next closet itself. Because the
// canvas outlives the scene, every change the screen makes to its widgets is undone
// (ResetLevel) before the next scene loads.

#include <optional>
#include <vector>

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/media/texture.h"
#include "engine/rect_transform.h"
#include "engine/tweener.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng
class CoinsManager;

class MainMenu : public eng::ComponentOf<MainMenu> {
 public:
  static const eng::TypeInfo& Type();

  /// The coin component on the menu's own node; found when the menu first wakes.
  eng::Handle<CoinsManager> coinsManager;

  // ---- panels (set in the content) -------------------------------------------------------------
  eng::Handle<eng::Node> settingsPanel, rateUsPanel, shopPanel, levelSelectionPanel;
  eng::Handle<eng::Node> currentPanel;
  /// Child 0: where a sliding panel's box rests on screen; child 1: where it waits off screen.
  eng::Handle<eng::Node> pointForAnimation;
  eng::Handle<eng::Image> panelImage;  ///< the backdrop of the panel opened last with the fade
  eng::Color panelColor{0, 0, 0, 0};   ///< that backdrop's colour; its alpha is the fade

  void OpenSettingsPanel();
  void CloseSettingsPanel();
  void OpenShopPanel();
  void CloseShopPanel();
  void OpenLevelSelectionPanel();
  void CloseLevelSelectionPanel();
  /// Only while the player has not rated the game; no sound.
  void OpenRateUsPanel();
  void CloseRateUsPanel();

  /// Brings `panel` to the front with the fade: the flag set, the panel before it gone at once.
  void openPanel(eng::Node* panel);
  /// The flag cleared at once; the box shrinks and the panel goes 0.15 s later.
  void closePanel(eng::Node* panel);
  void openPanelSlideAnimation(eng::Node* panel);
  void closePanelSlideAnimation(eng::Node* panel);
  /// One update of the backdrop's fade.
  void changeFade(float alpha);
  void deactiveObject(eng::Node* panel);

  /// What a level's start brings up: the rate-us prompt at counts 2, 7, 12 ... of this run.
  void PanelPopUps();

  // ---- home icons and menu buttons (set in the content) ----------------------------------------
  /// Its children are the menu buttons that pop in when the game scene starts.
  eng::Handle<eng::Node> menuIcons;
  /// Its child 1 holds the home icons that slide in and out.
  eng::Handle<eng::Node> homeIcons;
  /// The first home icon's local position when the menu started: where the icons rest hidden.
  eng::Vec3 homeiconXPositionStart{0};

  static constexpr float kHomeIconsShownOffset = 225;  ///< canvas units to the left when shown

  void animateMenuButtons(float delay);
  /// Start the home icons' slide in (a level starts) or out (the closet is opened): the icons
  /// set off one frame apart. A slide stops the one still under way, so the last asked for is
  /// where the icons end.
  void showHomeIcons();
  void hideHomeScreenIcons();
  /// Where the home icons (their buttons and captions) lie on the screen once slid in, wherever
  /// they are now: the room the closed closet keeps clear of. None while the canvas is inactive.
  std::optional<eng::Rect> homeIconsShownRect() const;

  // ---- settings, rate-us and links (set in the content) ----------------------------------------
  eng::Handle<eng::Image> musicOn, musicOff, soundOn, soundOff, vibrationOn, vibrationOff;

  void OnClickBgMusicBtn();
  void OnClickSoundBtn();
  void OnClickVibrationBtn();
  /// Remembers that the player rated, closes the prompt and opens the store's rating page.
  void RateUs();
  void Facebook();
  void Youtube();
  void Instagram();
  void PrivacyPolicy();
  void TermsOfuse();

  // ---- level selection (set in the content) ----------------------------------------------------
  /// Children 0 to 74 are the cells; a cell's index among its siblings is its closet.
  eng::Handle<eng::Node> levelsGrid;
  eng::AssetRef<eng::Texture> unLockedCellBG;
  eng::Color unlockedCellTextColor{1, 1, 1, 1};
  /// Used in turn: cell i takes base i modulo their count.
  std::vector<eng::AssetRef<eng::Texture>> levelsBases;
  eng::AssetRef<eng::Texture> starFill;

  /// Gives cell `Level` the open look with the stars stored for closet `Index`.
  void checkLevel(eng::Node* Level, int Index);
  /// Bound to every cell: plays the closet of the cell pressed (the event system's selection).
  void OnClickLevelSelectionBtn();
  /// Shows the ring (a cell's child 2) on the current closet's cell only.
  void markCurrentLevel();

  // ---- the level-complete screen (set in the content) ------------------------------------------
  eng::Handle<eng::Node> levelCompletePanel;
  /// The gauge's water: its height follows the gauge, up to kWaterFullHeight.
  eng::Handle<eng::RectTransform> waterFill;
  eng::Handle<eng::Text> waterFillText;  ///< the gauge's percentage label
  /// The line under the gauge that tells what set the stars: "11 of 17 items placed".
  eng::Handle<eng::Text> itemsPlacedText;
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
  /// Says on the screen how many of the level's items were placed, the share the stars come
  /// from; the level controller calls it as it hands over the accuracy.
  void showItemsPlaced(int placed, int total);
  void openCompletePanel();
  void animateLevelCompletePanel(float accuracy);
  void OnClickCollectRewardBtn();
  void WatchAdToMultiplyLevelReward();
  void MultiplyLevelReward(bool isDone);
  /// Keeps the better star count and makes the next closet current (unless a payment did
  /// already), resets the screen and loads the game scene.
  void LoadNextLevel();
  /// LoadNextLevel after `seconds` of game time, unless it is already on its way.
  void LoadNextLevelAfter(float seconds);

  /// One update of the water tween: the label (whole percent) and the water's height.
  void WaterFillValue(float amount);

 protected:
  void awake() override;

 private:
  /// The toggles' icons as the stored settings say.
  void showSettings();
  eng::Sequence slideHomeIcons(float x);
  /// The grid cell of closet `closet`, or null.
  eng::Node* levelCell(int closet) const;
  /// The first `count` stars of a cell's star row show `starFill`.
  void fillStars(eng::Node* cell, int count);

  void FillWaterAnimation(float accuracy);
  void StarsEarnedAnimation();
  void Vibrate(float intensity);
  void MultiplierNeedleAnimation();
  eng::Sequence UpdateNeedleValue();
  void collectRewardButtonAnimation();
  void UpdateStarsCount();
  /// Pays `reward` coins, keeps the better star count and makes the next closet current, all
  /// stored in one transaction.
  void storeLevelEnd(int reward);
  void ResetLevel();
  void setRewardButtonsInteractable(bool on);

  eng::TweenHandle waterTween_;
  /// The finished level's end is stored; LoadNextLevel only has the scene to change.
  bool levelEndStored_ = false;
};
