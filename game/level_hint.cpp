// The hint: the closet search asked from the level as it is, paid for with coins or a rewarded
// ad. The payment and the count of hints are stored together before the hint shows.

#include <algorithm>
#include <functional>
#include <glm/common.hpp>
#include <string>

#include "closet/basket.h"
#include "closet/cell_state.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/analytics.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/tweener.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "feedback/animations.h"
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

/// Half the hand's swipe across a storage whose cells are not built yet, in screen pixels.
constexpr float kSwipeAcrossStorage = 60;

std::string cellsText(const std::vector<eng::IVec3>& cells) {
  std::string text;
  for (eng::IVec3 c : cells)
    text += (text.empty() ? "" : " ") + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
            std::to_string(c.z);
  return text;
}

bool sameItem(const PlacedItem& a, const PlacedItem& b) {
  return a.storage == b.storage && a.basket == b.basket && a.cells == b.cells;
}

/// The part of `r` inside `within`; none when they do not meet.
std::optional<eng::Rect> clipped(const eng::Rect& r, const eng::Rect& within) {
  const eng::Vec2 lo = glm::max(r.min, within.min), hi = glm::min(r.max(), within.max());
  if (hi.x <= lo.x || hi.y <= lo.y) return std::nullopt;
  return eng::Rect{lo, hi - lo};
}

bool holds(const std::vector<PlacedItem>& items, const PlacedItem& item) {
  return std::any_of(items.begin(), items.end(),
                     [&](const PlacedItem& i) { return sameItem(i, item); });
}

/// The items of `last`'s take-back still to go, when the player has taken back only items of it
/// since (in any view): the level it leads to is the one it was found for, so it still finishes.
/// Asked again, the search may name an equally short take-back starting in another storage, and
/// then the hand would send the player back and forth. Empty when anything else changed.
std::vector<PlacedItem> restOfTakeBack(const GameManager::ShownHint& last,
                                       const std::vector<PlacedItem>& items) {
  std::vector<PlacedItem> rest;
  for (const PlacedItem& item : last.takeBack)
    if (holds(items, item)) rest.push_back(item);
  std::vector<PlacedItem> expected;
  for (const PlacedItem& item : last.itemsWhenFound)
    if (!holds(last.takeBack, item) || holds(rest, item)) expected.push_back(item);
  const bool unchanged =
      std::equal(expected.begin(), expected.end(), items.begin(), items.end(), sameItem);
  return unchanged ? rest : std::vector<PlacedItem>{};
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
  // Undo mode has put the selected basket aside until it ends: the hint is asked as leaving
  // undo mode leaves the level, so that tapping Undo does not change what the hint says.
  const Basket* selected = currentBasket ? currentBasket.get() : nullptr;
  if (!selected && isUndoActive) selected = previousBasket.get();
  if (selected)
    if (const eng::Node* cell = selected->node().parent()) options.basket = cell->siblingIndex();
  const ClosetState closet = closetState();
  std::vector<PlacedItem> items;
  for (PlacedItem item : closet.items) {
    item.storage = closet.storages[item.storage].index;
    items.push_back(std::move(item));
  }
  std::vector<PlacedItem> takeBack = restOfTakeBack(hint, items);
  std::optional<SearchMove> move;
  bool found = !takeBack.empty();
  if (!found) {
    const Hint search = findHint(closet, options);
    found = search.found;
    move = search.move;
    for (PlacedItem item : search.takeBack) {
      item.storage = closet.storages[item.storage].index;
      takeBack.push_back(std::move(item));
    }
  }
  hint = {};
  hint.shown = found;
  hint.cost = cost;
  hint.move = std::move(move);
  hint.takeBack = std::move(takeBack);
  hint.itemsWhenFound = std::move(items);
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
  if (HintGuide* guide = hintGuide.get()) guide->Show(guideSteps(), guideOnward());
}

HintGuide::Onward GameManager::guideOnward() {
  const eng::Handle<GameManager> self(this);
  return {[self] {
            const GameManager* gm = self.get();
            if (!gm || gm->isLevelOver) return true;
            // The buttons and the bar a step points at slide in as a view comes.
            const eng::Node* moving[] = {gm->hudChild(hud_child::kBackButton),
                                         gm->hudChild(hud_child::kUndoButton),
                                         gm->contentPanel.get()};
            for (const eng::Node* n : moving)
              if (n && eng::Tweener::isTweening(*n)) return false;
            return gm->isClosetDetectable || gm->detectingPlacement;
          },
          [self] {
            GameManager* gm = self.get();
            return gm ? gm->guideSteps() : std::vector<HintGuide::Step>{};
          }};
}

std::vector<HintGuide::Step> GameManager::guideSteps() {
  using Points = std::vector<eng::Vec2>;
  const eng::Handle<GameManager> self(this);
  int storage = -1;
  // A press on one cell of each item: a swipe over several would cross the items between
  // them, and moving on over an item's other cells would put in or take back another beside,
  // behind or above it. An item resting on another holds the finger off the one below until it
  // lifts, so each is a step of its own.
  std::vector<std::vector<eng::IVec3>> swipes;
  if (!hint.takeBack.empty()) {
    // The items of one storage at a time: the first item's, the rest after another hint.
    storage = hint.takeBack.front().storage;
    for (const PlacedItem& item : hint.takeBack)
      if (item.storage == storage) swipes.push_back(item.cells);
  } else if (hint.move) {
    storage = hint.move->storage;
    swipes.push_back({hint.move->hit});
  } else {
    return {};
  }
  std::vector<HintGuide::Step> steps;
  // Every step's hand keeps off the controls besides its own target.
  const auto clearOf = [self](int hudButton, int basket) {
    return [self, hudButton, basket] {
      const GameManager* gm = self.get();
      return gm ? gm->controlsBesides(gm->hudChild(hudButton), basket) : std::vector<eng::Rect>{};
    };
  };
  const auto pressOn = [self](int hudButton) {
    return [self, hudButton] {
      const GameManager* gm = self.get();
      return gm ? gm->hudButtonRect(hudButton) : std::nullopt;
    };
  };
  const auto inView = [self](std::function<std::optional<eng::Rect>()> rect) {
    return [self, rect] {
      const GameManager* gm = self.get();
      return gm ? gm->inViewOf(rect()) : std::nullopt;
    };
  };
  const Storage* focusedNow = detectingPlacement ? currentStorage.get() : nullptr;
  // Another storage in view: a tap on a storage is taken only in the closet view, so Back
  // first, and the rest once the closet view has come.
  if (focusedNow && focusedNow->node().siblingIndex() != storage)
    return {{"back",
             [self] { return self ? self->hudButtonPoint(hud_child::kBackButton) : Points{}; },
             pressOn(hud_child::kBackButton), clearOf(hud_child::kBackButton, -1),
             inView(pressOn(hud_child::kBackButton))}};
  if (!focusedNow) {
    steps.push_back({"storage",
                     [self, storage] {
                       const GameManager* gm = self.get();
                       const auto r = gm ? gm->inViewOf(gm->storageRect(storage)) : std::nullopt;
                       return r ? Points{r->center()} : Points{};
                     },
                     {},
                     clearOf(-1, -1),
                     inView([self, storage] {
                       const GameManager* gm = self.get();
                       return gm ? gm->storageRect(storage) : std::nullopt;
                     })});
    // Undo shows only with the storage in view: the rest once it is.
    if (!hint.takeBack.empty()) return steps;
  }
  if (!hint.takeBack.empty()) {
    if (!isUndoActive)
      steps.push_back(
          {"undo",
           [self] { return self ? self->hudButtonPoint(hud_child::kUndoButton) : Points{}; },
           pressOn(hud_child::kUndoButton), clearOf(hud_child::kUndoButton, -1),
           inView(pressOn(hud_child::kUndoButton))});
  } else {
    const int basket = hint.move->basket;
    const eng::Node* selected = currentBasket ? currentBasket->node().parent() : nullptr;
    if (!selected || selected->siblingIndex() != basket)
      steps.push_back({"basket",
                       [self, basket] {
                         GameManager* gm = self.get();
                         const auto p = gm ? gm->basketInView(basket) : std::nullopt;
                         return p ? Points{*p} : Points{};
                       },
                       {},
                       clearOf(-1, basket),
                       [self, basket] {
                         const GameManager* gm = self.get();
                         return gm ? gm->basketRectInView(basket) : std::nullopt;
                       }});
  }
  const bool takingBack = !hint.takeBack.empty();
  for (const std::vector<eng::IVec3>& cells : swipes)
    steps.push_back({"cells",
                     [self, storage, cells, takingBack] {
                       const GameManager* gm = self.get();
                       if (!gm) return Points{};
                       // An item to take back: on a cell of it that a finger reaches.
                       Points points = gm->cellPoints(
                           storage, takingBack ? gm->reachableCell(storage, cells) : cells);
                       // A grid not built yet (the storage never moved out): across the storage.
                       if (points.empty())
                         if (const auto middle = gm->storagePoint(storage))
                           points = {*middle - eng::Vec2(kSwipeAcrossStorage, 0),
                                     *middle + eng::Vec2(kSwipeAcrossStorage, 0)};
                       // One cell is still a swipe: from the cell to itself.
                       if (points.size() == 1) points.push_back(points.front());
                       return points;
                     },
                     {},
                     clearOf(-1, -1),
                     {}});
  return steps;
}

std::vector<eng::IVec3> GameManager::reachableCell(int index,
                                                   const std::vector<eng::IVec3>& cells) const {
  const ClosetState closet = closetState();
  for (const StorageState& s : closet.storages)
    if (s.index == index)
      for (eng::IVec3 at : cells)
        if (fingerReaches(s, at, true, cells)) return {at};
  return cells.empty() ? cells : std::vector<eng::IVec3>{cells.front()};
}

std::vector<eng::Vec2> GameManager::hudButtonPoint(int child) const {
  const eng::Node* button = hudChild(child);
  const auto* rect = button ? button->getComponent<eng::RectTransform>() : nullptr;
  if (!rect) return {};
  return {eng::screenRect(*rect).center()};
}

std::optional<eng::Rect> GameManager::hudButtonRect(int child) const {
  const eng::Node* button = hudChild(child);
  const auto* rect = button ? button->getComponent<eng::RectTransform>() : nullptr;
  if (!rect) return std::nullopt;
  return eng::screenRect(*rect);
}

std::vector<eng::Rect> GameManager::controlsBesides(const eng::Node* target, int basket) const {
  std::vector<eng::Rect> controls;
  const eng::Rect screen{eng::Vec2(0), eng::Engine::current().screenSize()};
  const auto onScreen = [&screen](const eng::Rect& r) {
    return r.size.x > 0 && r.size.y > 0 && r.max().x > screen.min.x && r.min.x < screen.max().x &&
           r.max().y > screen.min.y && r.min.y < screen.max().y;
  };
  for (eng::Component* c : eng::Engine::current().scene().components()) {
    const auto* button = dynamic_cast<const eng::Button*>(c);
    if (!button || &button->node() == target || !button->node().activeInHierarchy() ||
        eng::CanvasGroup::inherited(button->node()).alpha <= 0)
      continue;
    const auto* rect = button->node().getComponent<eng::RectTransform>();
    if (!rect) continue;
    const eng::Rect r = eng::screenRect(*rect);
    if (onScreen(r)) controls.push_back(r);
  }
  // The baskets, as much of each cell as the bar's view shows.
  const eng::Node* panel = contentPanel.get();
  for (int i = 0; panel && i < panel->childCount(); ++i)
    if (i != basket)
      if (const auto shown = basketRectInView(i)) controls.push_back(*shown);
  return controls;
}

std::optional<eng::Rect> GameManager::basketRectInView(int index) const {
  const eng::Node* panel = contentPanel.get();
  const eng::ScrollRect* scroll = nullptr;
  for (const eng::Node* n = panel; n && !scroll; n = n->parent())
    scroll = n->getComponent<eng::ScrollRect>();
  const eng::RectTransform* viewRect = scroll ? scroll->viewportRect() : nullptr;
  const eng::Node* cell = panel ? panel->child(index) : nullptr;
  const auto* rect = cell ? cell->getComponent<eng::RectTransform>() : nullptr;
  if (!viewRect || !rect || !cell->activeInHierarchy()) return std::nullopt;
  return clipped(eng::screenRect(*rect), eng::screenRect(*viewRect));
}

std::optional<eng::Rect> GameManager::inViewOf(const std::optional<eng::Rect>& rect) const {
  if (!rect) return std::nullopt;
  return clipped(*rect, {eng::Vec2(0), eng::Engine::current().screenSize()});
}

std::optional<eng::Rect> GameManager::storageRect(int index) const {
  const eng::Node* list = storages.get();
  const eng::Node* node = list ? list->child(index) : nullptr;
  const Storage* s = node ? node->getComponent<Storage>() : nullptr;
  const eng::Node* bounds = s ? s->storageBounds.get() : nullptr;
  const eng::Camera* cam = mainCamera.get();
  if (!bounds || bounds->childCount() < 2 || !cam) return std::nullopt;
  // A closet tap is tested on the plane z = 0 against the x and y of the two corner markers.
  const eng::Vec3 lo = cam->worldToScreenPoint({eng::Vec2(bounds->child(0)->position()), 0});
  const eng::Vec3 hi = cam->worldToScreenPoint({eng::Vec2(bounds->child(1)->position()), 0});
  if (lo.z <= 0 || hi.z <= 0) return std::nullopt;
  const eng::Vec2 min = glm::min(eng::Vec2(lo), eng::Vec2(hi));
  return eng::Rect{min, glm::max(eng::Vec2(lo), eng::Vec2(hi)) - min};
}

std::optional<eng::Vec2> GameManager::storagePoint(int index) const {
  const auto r = storageRect(index);
  return r ? std::optional<eng::Vec2>(r->center()) : std::nullopt;
}

std::vector<eng::Vec2> GameManager::cellPoints(int index,
                                               const std::vector<eng::IVec3>& cells) const {
  std::vector<eng::Vec2> points;
  const eng::Node* list = storages.get();
  const eng::Node* node = list ? list->child(index) : nullptr;
  const eng::Node* grid = node ? node->child(1) : nullptr;
  const eng::Camera* cam = mainCamera.get();
  if (!grid || !cam) return points;
  for (eng::IVec3 at : cells)
    if (const eng::Node* cell = cellAt(*grid, at)) {
      const eng::Vec3 p = cam->worldToScreenPoint(cellAimPoint(*cell));
      if (p.z > 0) points.emplace_back(p);
    }
  return points;
}

std::optional<eng::Vec2> GameManager::basketInView(int index) {
  const eng::Node* panel = contentPanel.get();
  const eng::Node* cell = panel ? panel->child(index) : nullptr;
  const eng::Node* basket = cell ? cell->child(0) : nullptr;
  const eng::Camera* cam = mainCamera.get();
  if (!basket || !cam) return std::nullopt;
  eng::Canvas::layoutAll();
  // A basket cut at the bar's edge is brought in whole, as one off the view is.
  if (Animations* a = animations.get(); a && !a->SlotInBarView(*cell)) {
    a->ShowBarSlot(*panel, index);
    eng::Canvas::layoutAll();
  }
  return eng::Vec2(cam->worldToScreenPoint(basket->position()));
}
