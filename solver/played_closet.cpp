/*
 * Builds a playable closet in an engine of its own and places items in it through the level
 * controller. Construction loads the closet and spawns its baskets, then opens the storages a
 * player can reach; the first fault stops it and is kept in `problem_`. Each successful placement
 * pushes a snapshot of the storage's cells and capacity on `undo_`, and undoing pops them in
 * reverse. The snapshots hold pointers into `open_`, so that list must not grow or be reordered
 * once play has begun.
 */
#include "solver/played_closet.h"

#include <string>

#include "closet/basket.h"
#include "closet/cell_state.h"
#include "closet/closet_information.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "feedback/hanger_storage.h"
#include "game/game_manager.h"
#include "session/game_types.h"
#include "solver/closet_model.h"

namespace {

/// A frozen storage breaks free after `clicksToBreak` taps; more than this is broken content.
constexpr int kMostIceTaps = 16;

// The cast shares ownership of the loaded asset and gives null when the asset is not a prefab.
eng::AssetRef<eng::Prefab> loadPrefab(const std::string& path, std::string* error) {
  return std::dynamic_pointer_cast<const eng::Prefab>(
      eng::Resources::load(eng::AssetKind::Prefab, path, error));
}

std::string addressText(eng::IVec3 a) {
  return std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.z);
}

}  // namespace

// The types are registered before loading because load() looks for components on the nodes it
// reads. The storages are opened only after a successful load, as openStorages() uses the
// controller set up there.
PlayedCloset::PlayedCloset(int number) {
  registerGameTypes();
  if (load(number)) openStorages();
}

PlayedCloset::~PlayedCloset() = default;

// Returns false in every case, so a loader can record the problem and leave in one statement.
bool PlayedCloset::fail(std::string where, std::string what) {
  problem_ = file_ + ": " + where + ": " + what;
  return false;
}

bool PlayedCloset::load(int number) {
  // The closet and every basket it spawns are read first, so that a broken file is named
  // here rather than reported half way through the level.
  std::string error;
  const ClosetModel closetModel = loadClosetModel(number, &error);
  file_ = (eng::Resources::contentRoot() / (closetModel.resource + ".json")).generic_string();
  // The loader's message already names the file, so it is stored as it is instead of going through
  // fail(), which would put the file in front again.
  if (!closetModel.root) return problem_ = error, false;
  const auto* info = closetModel.root->getComponent<ClosetInformation>();
  if (!info) return fail("the root node", "no ClosetInformation");
  for (size_t i = 0; i < info->basketsToSpawn.size(); ++i) {
    const std::string path = "_Baskets/" + std::to_string(info->basketsToSpawn[i]);
    auto basket = loadPrefab(path, &error);
    if (!basket) return problem_ = error, false;
    if (!basket->root().getComponent<Basket>())
      return fail("ClosetInformation.basketsToSpawn/" + std::to_string(i),
                  path + " has no Basket on its root");
  }
  auto cellModel = loadPrefab("prefabs/BasketCell", &error);
  if (!cellModel) return problem_ = error, false;

  // The level controller as the game scene has it, on the main camera's node; the closet as
  // initialize_Closet takes it; the baskets spawned into a bar by the controller itself.
  eng::Node* camera = engine_.scene().createNode("Main Camera");
  camera->tag = "MainCamera";
  game_ = camera->addComponent<GameManager>();
  // Play changes this instance, not the loaded model.
  eng::Node* closet = engine_.instantiate(*closetModel.root);
  game_->closet = closet;
  game_->closetInfo = closet->getComponent<ClosetInformation>();
  game_->storages = closet->child(2);
  game_->contentPanel = engine_.scene().createNode("Basket bar");
  game_->itemCellPrefab = cellModel;
  if (!closet->child(2)) return fail("the root node", "no storages node (child 2)");
  game_->SpawnBaskets();
  // Bar order becomes the order of `baskets_`, and a solution's basket number is an index into it.
  for (const auto& cell : game_->contentPanel->children()) {
    Basket* basket = cell->child(0) ? cell->child(0)->getComponent<Basket>() : nullptr;
    if (!basket) return fail("basket bar", "a basket cell without a basket");
    // One child is reserved besides the items, so an itemCount of 3 needs at least 4 children;
    // more are accepted.
    if (basket->itemCount < 0 || basket->node().childCount() < basket->itemCount + 1)
      return fail("basket " + basket->node().name,
                  "itemCount " + std::to_string(basket->itemCount) + " but " +
                      std::to_string(basket->node().childCount() - 1) + " items");
    baskets_.push_back(basket);
  }
  return true;
}

// `index` counts the shut storages too, so it can differ from the position in `open_`: if storage
// 0 stays shut and storage 1 opens, `open_[0].index` is 1. Look storages up by `index`.
bool PlayedCloset::openStorages() {
  eng::Node* storages = game_->storages.get();
  storageCount_ = storages->childCount();
  for (int i = 0; i < storageCount_; ++i) {
    eng::Node* n = storages->child(i);
    const std::string where = "storage " + std::to_string(i) + " (\"" + n->name + "\")";
    Storage* s = n->getComponent<Storage>();
    if (!s) return fail(where, "no Storage component");
    if (!s->gridRoot() || !s->itemsContainer())
      return fail(where, "no grid root (child 1) or items container (child 2)");
    // Converting to whole numbers and back exposes a fraction: 2.5 cannot survive the round trip
    // and is refused.
    const eng::IVec3 dims(s->gridCells);
    if (eng::Vec3(dims) != s->gridCells || dims.x < 1 || dims.y < 1 || dims.z < 1)
      return fail(where, "gridCells must be whole numbers of at least 1");
    // A frozen storage is tapped free as the player would; locked ones and decoys stay shut.
    for (int taps = 0; s->clickBehaviour == StorageClickBehaviour::breakIce; ++taps) {
      // Checked before the tap, so 16 taps are allowed and ice still whole after the sixteenth is
      // an error rather than an endless loop.
      if (taps == kMostIceTaps) return fail(where, "the ice never breaks (clicksToBreak)");
      s->breakIce();
    }
    if (s->clickBehaviour != StorageClickBehaviour::moveOut) continue;
    // The grid is built as the first focus builds it, into an empty grid root; a grid the
    // closet brings with it (closet-author's) is played as it stands, as the game plays it.
    s->moveOutAnimation();
    OpenStorage open;
    open.index = i;
    open.storage = s;
    open.grid = s->gridRoot();
    open.dims = dims;
    if (const auto* rail = dynamic_cast<const HangerStorage*>(s))
      open.railHeight = rail->hangerHeight;
    open.cells.resize(static_cast<size_t>(dims.x * dims.y * dims.z));
    // Columns run fastest, then rows, then layers. With dims (3, 2, 4), index 17 is column 2,
    // layer 1, row 1, and cellIndex gives (1 * 4 + 1) * 3 + 2 = 17 back.
    for (int c = 0; c < static_cast<int>(open.cells.size()); ++c) {
      open.cells[c] = cellAt(*open.grid, open.address(c));
      if (!open.cells[c])
        return fail(where, "its grid has no unit cell at " + addressText(open.address(c)) +
                               " of its gridCells");
      if (tagOf(cellState(*open.cells[c])) == kOtherTag)
        return fail(where, "a unit cell has the tag \"" + open.cells[c]->tag + "\"");
    }
    open_.push_back(std::move(open));
  }
  return true;
}

// Only type, size, rail height and capacity are filled in, not the cells. True therefore means the
// basket is not refused outright, not that a fitting place exists.
bool PlayedCloset::mayGoIn(const OpenStorage& open, const Basket& basket) const {
  StorageState s;
  s.type = open.storage->storageType;
  s.dims = open.dims;
  s.railHeight = open.railHeight;
  s.capacity = open.storage->capacity;
  return ::mayGoIn(s, basketState(basket));
}

ClosetState PlayedCloset::state() const {
  ClosetState closet;
  for (const OpenStorage& open : open_) {
    StorageState s;
    // A storage that cannot be read is left out, so positions in the result need not match
    // `open_`; the index passed along identifies it.
    if (readStorage(*open.storage, open.index, &s)) closet.storages.push_back(std::move(s));
  }
  for (const Basket* b : baskets_) closet.baskets.push_back(basketState(*b));
  return closet;
}

bool PlayedCloset::place(OpenStorage& open, Basket& basket, eng::IVec3 hit,
                         std::vector<eng::IVec3>* claimed) {
  // Taken before the controller runs, since the placement changes these states. On a refusal it is
  // dropped and `undo_` stays as it was.
  Placement before{&open, {}, open.storage->capacity};
  before.cells.reserve(open.cells.size());
  for (const eng::Node* cell : open.cells) before.cells.push_back(cellState(*cell));
  game_->currentStorage = open.storage;
  game_->Layers = open.grid;
  game_->currentBasket = &basket;
  if (!game_->placeItemInGrid(cellAt(*open.grid, hit))) return false;
  if (claimed) *claimed = game_->listA;
  game_->activecollidersofUperLayer();  // the finger is lifted
  // Recorded only for a success, so that each entry stands for one placed item.
  undo_.push_back(std::move(before));
  return true;
}

// Undoing with nothing placed does nothing. Otherwise it relies on the storage's last ItemInfo
// belonging to the last placement, which holds because placements are undone strictly in reverse.
void PlayedCloset::undo() {
  if (undo_.empty()) return;
  Placement last = std::move(undo_.back());
  undo_.pop_back();
  Storage& s = *last.storage->storage;
  ItemInfo info = s.itemInfoList.back();
  s.itemInfoList.pop_back();
  if (info.basket && info.item) info.basket->ReAddBasketItem(*info.item);
  // The whole storage is restored, not just the item's cells, so undoing out of order would wipe
  // the marks of later placements.
  for (size_t i = 0; i < last.cells.size(); ++i)
    setCellState(*last.storage->cells[i], last.cells[i]);
  s.capacity = last.capacity;
}

void PlayedCloset::reset() {
  while (!undo_.empty()) undo();
}
