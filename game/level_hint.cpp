// The hint: the closet search asked from the level as it is, paid for with coins or a rewarded
// ad. The payment and the count of hints are stored together before the hint shows.

#include <algorithm>
#include <string>

#include "closet/basket.h"
#include "closet/cell_state.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/analytics.h"
#include "engine/node.h"
#include "engine/prefs.h"
#include "feedback/hud_children.h"
#include "game/game_manager.h"
#include "game/level_events.h"
#include "game/level_sound.h"
#include "menus/coins_manager.h"
#include "menus/main_menu.h"
#include "services/rewarded_ad.h"
#include "values/global_values.h"
#include "values/pref_keys.h"

namespace {

std::string cellsText(const std::vector<eng::IVec3>& cells) {
  std::string text;
  for (eng::IVec3 c : cells)
    text += (text.empty() ? "" : " ") + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
            std::to_string(c.z);
  return text;
}

}  // namespace

ClosetState GameManager::closetState() const {
  ClosetState closet;
  std::vector<const Basket*> bar;
  if (const eng::Node* panel = contentPanel.get())
    for (const auto& cell : panel->children()) {
      const Basket* b = cell->child(0) ? cell->child(0)->getComponent<Basket>() : nullptr;
      bar.push_back(b);
      closet.baskets.push_back(b ? basketState(*b) : BasketState{});
    }
  const eng::Node* list = storages.get();
  for (int i = 0; list && i < list->childCount(); ++i) {
    const Storage* s = list->child(i)->getComponent<Storage>();
    StorageState state;
    if (!s || !readStorage(*s, i, &state)) continue;
    if (isUndoActive && s == currentStorage.get()) {
      // As leaving undo mode leaves it: the item taken back last gives up its cells.
      for (eng::IVec3 at : listA) state.cells[cellIndex(state.dims, at)] = kUnsupportedCell;
      readyForPlacing(state.cells, state.dims);
    }
    const int storage = static_cast<int>(closet.storages.size());
    for (const ItemInfo& record : s->itemInfoList) {
      const auto b = std::find(bar.begin(), bar.end(), record.basket.get());
      if (b == bar.end() || (isUndoActive && record.points == listA)) continue;
      closet.items.push_back({storage, static_cast<int>(b - bar.begin()), record.points});
    }
    closet.storages.push_back(std::move(state));
  }
  return closet;
}

void GameManager::onClosetOpened() {
  if (eng::Node* button = hudChild(hud_child::kHintButton)) button->setActive(true);
}

void GameManager::OnClickHintButton() {
  if (isLevelOver || !isClosetOpen) return;
  playSound(SoundType::click);
  MainMenu* menu = mainMenu.get();
  CoinsManager* coins = menu ? menu->node().getComponent<CoinsManager>() : nullptr;
  if (coins && coins->SpendCoins(kHintCost, PrefKeys::HintsUsed.name)) {
    giveHint(kHintCost);
    return;
  }
  requestRewardedAd([self = eng::Handle<GameManager>(this)](bool isDone) {
    if (GameManager* gm = self.get()) gm->HintForAd(isDone);
  });
}

void GameManager::HintForAd(bool isDone) {
  if (!isDone || isLevelOver) return;
  eng::Prefs::SetInt(PrefKeys::HintsUsed.name, eng::Prefs::GetInt(PrefKeys::HintsUsed.name) + 1);
  giveHint(0);
}

void GameManager::giveHint(int cost) {
  SearchOptions options;
  options.placementLimit = kHintPlacementLimit;
  if (const Storage* s = currentStorage.get(); s && detectingPlacement)
    options.storage = s->node().siblingIndex();
  if (const Basket* b = currentBasket.get())
    if (const eng::Node* cell = b->node().parent()) options.basket = cell->siblingIndex();
  const ClosetState closet = closetState();
  const Hint found = findHint(closet, options);
  hint = {};
  hint.shown = found.found;
  hint.cost = cost;
  hint.move = found.move;
  for (PlacedItem item : found.takeBack) {
    item.storage = closet.storages[item.storage].index;
    hint.takeBack.push_back(std::move(item));
  }
  const std::string n = std::to_string(GlobalValues::CurrentCloset());
  std::string what = "none";
  if (!hint.takeBack.empty()) {
    what = "take back " + std::to_string(hint.takeBack.size());
  } else if (hint.move) {
    what = "storage " + std::to_string(hint.move->storage) + " basket " +
           std::to_string(hint.move->basket) + " cells " + cellsText(hint.move->cells);
  }
  eng::analytics().designEvent(levelEventPrefix() + ":Level:" + n + ":Hint:" +
                               (cost > 0 ? std::to_string(cost) + " coins" : "ad") + ":" + what);
}
