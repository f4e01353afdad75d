#pragma once
// The level controller of the game scene, on the main camera's node: closet play by the rules
// of LevelRules on the closet "_Fridges/" + CurrentCloset, which it loads when it starts.
//
// What is the game scene's own: a tap on a storage in the closet view acts by the storage's
// click behaviour (focus it, break its ice, offer the rewarded ad that unlocks it, or nothing),
// and now and then an interstitial takes the tap instead; every basket tap is taken.

#include <optional>
#include <vector>

#include "engine/component.h"
#include "game/hint_guide.h"
#include "game/level_rules.h"
#include "search/closet_search.h"

class GameManager : public eng::ComponentOf<GameManager, LevelRules> {
 public:
  static const eng::TypeInfo& Type();

  /// Loads "_Fridges/" + CurrentCloset and takes its doors, cameras and storages.
  void initialize_Closet();

  /// Selects, deselects or refuses a basket the player tapped.
  void SelectBasket(Basket* selected) override;

  // ---- storages locked behind a rewarded ad (storage_unlock.cpp) ---------------------------
  void WatchAdToUnLockStorage();
  void UnlockStorageAndSelect(bool isDone);
  eng::Sequence unlockAndSelect();

  // ---- the hint (level_hint.cpp) -----------------------------------------------------------
  /// What a hint costs in coins; with fewer, a rewarded ad pays for it.
  static constexpr int kHintCost = 50;
  /// The last hint given in this level.
  struct ShownHint {
    bool shown = false;
    int cost = 0;                      ///< coins paid; 0 when an ad paid
    std::vector<PlacedItem> takeBack;  ///< storage indices into the closet's storages node
    std::optional<SearchMove> move;
    /// The player's items when it was found, storage indices as in takeBack: a take-back still
    /// under way from these items is given on as it was, whatever the view.
    std::vector<PlacedItem> itemsWhenFound;
  };
  ShownHint hint;
  /// The hand that shows the hint's move on the screen (hint_guide.h).
  eng::Handle<HintGuide> hintGuide;
  /// The HUD's Hint button: pays 50 coins, or asks for a rewarded ad with fewer.
  void OnClickHintButton();
  /// The rewarded ad's handler: a hint when the player earned it, else nothing.
  void HintForAd(bool isDone);
  /// The level as the closet search sees it: the storages a player can use, the bar, the
  /// player's items, with the focused grid in its placing configuration.
  ClosetState closetState() const;

 protected:
  void start() override;
  bool onStorageTapped(int index, Storage& storage) override;
  void onClosetOpened() override;

 private:
  /// Finds the hint from the level as it is, shows it and records its use.
  void giveHint(int cost);
  /// The hand's steps for the hint given, from the view the player is in: Back alone when
  /// another storage is in view; in the closet view the storage, then the basket and the cells
  /// (for a take-back the storage alone: Undo shows only in the storage's view); with the
  /// storage in view the basket or Undo, then the cells. A step already done (the basket
  /// selected, undo mode on) is left out.
  std::vector<HintGuide::Step> guideSteps();
  /// How the hand goes on when the player does its first step: the steps from the view the
  /// player comes to, once the camera is there.
  HintGuide::Onward guideOnward();
  /// The middle of HUD button `child` on the screen (none when it has no rectangle).
  std::vector<eng::Vec2> hudButtonPoint(int child) const;
  /// HUD button `child`'s rectangle on the screen, where the hand may press it.
  std::optional<eng::Rect> hudButtonRect(int child) const;
  /// The screen rectangles of the controls a player may want while the hand shows a step: every
  /// button shown on the screen but `target`, and the baskets in the bar's view but slot
  /// `basket` (-1: all of them).
  std::vector<eng::Rect> controlsBesides(const eng::Node* target, int basket) const;
  /// Storage `index`'s tap rectangle on the screen, and its middle.
  std::optional<eng::Rect> storageRect(int index) const;
  std::optional<eng::Vec2> storagePoint(int index) const;
  /// As much of the bar's slot `index` as the bar's view shows; none when it shows none of it.
  std::optional<eng::Rect> basketRectInView(int index) const;
  /// As much of `rect` as the screen shows; none when it shows none of it.
  std::optional<eng::Rect> inViewOf(const std::optional<eng::Rect>& rect) const;
  /// The first of an item's `cells` in storage `index` that a finger reaches in undo mode.
  std::vector<eng::IVec3> reachableCell(int index, const std::vector<eng::IVec3>& cells) const;
  /// The screen points of cells of storage `index` that its grid has.
  std::vector<eng::Vec2> cellPoints(int index, const std::vector<eng::IVec3>& cells) const;
  /// Basket cell `index`'s basket on the screen, the bar first scrolled to bring it into view.
  std::optional<eng::Vec2> basketInView(int index);
};
