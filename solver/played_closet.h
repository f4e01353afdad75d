#pragma once
// A closet loaded and opened as the game does it, with a level controller that places items
// through the game's own code, and a way back: every placement can be undone, last first.

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"
#include "search/closet_state.h"

namespace eng {
class Node;
}
class Basket;
class GameManager;
class Storage;

/// A storage the player can open without an advertisement, with its grid built.
struct OpenStorage {
  int index = 0;  ///< under the closet's storages node
  Storage* storage = nullptr;
  eng::Node* grid = nullptr;
  eng::IVec3 dims{0};             ///< columns, layers, rows
  int railHeight = 0;             ///< a hanger rail's height; 0 for other storages
  std::vector<eng::Node*> cells;  ///< every unit cell, by `cellIndex`

  int cellIndex(eng::IVec3 at) const { return (at.y * dims.z + at.z) * dims.x + at.x; }
  eng::IVec3 address(int i) const {
    return {i % dims.x, i / (dims.x * dims.z), i / dims.x % dims.z};
  }
};

class PlayedCloset {
 public:
  /// Loads closet `number` (closet_model.h) and its baskets; `problem()` says what went wrong,
  /// if anything.
  explicit PlayedCloset(int number);
  ~PlayedCloset();
  PlayedCloset(const PlayedCloset&) = delete;
  PlayedCloset& operator=(const PlayedCloset&) = delete;

  const std::string& file() const { return file_; }
  /// Empty when the closet is ready to play; else the file, the place and what is wrong.
  const std::string& problem() const { return problem_; }

  int storageCount() const { return storageCount_; }
  std::vector<OpenStorage>& open() { return open_; }
  /// The baskets in basket bar order.
  const std::vector<Basket*>& baskets() const { return baskets_; }

  /// The swipe step's own refusals: type, columns, layers, rail height, items left, room left.
  bool mayGoIn(const OpenStorage& storage, const Basket& basket) const;
  /// The closet as it is now, for the closet search: the open storages, the baskets.
  ClosetState state() const;

  /// The finger hits `hit` of `storage` with `basket` selected, then is lifted. True when an
  /// item went in; `claimed` then holds its cells. Each success can be undone with `undo`.
  bool place(OpenStorage& storage, Basket& basket, eng::IVec3 hit,
             std::vector<eng::IVec3>* claimed = nullptr);
  /// Takes the last placed item back to its basket and gives the cells their states back.
  void undo();
  /// Undoes every placement.
  void reset();
  int placed() const { return static_cast<int>(undo_.size()); }

 private:
  bool fail(std::string where, std::string what);
  bool load(int number);
  bool openStorages();

  struct Placement {
    OpenStorage* storage;
    std::vector<CellState> cells;  ///< the storage's cell states before
    int capacity;
  };

  std::string file_;
  std::string problem_;
  eng::Engine engine_;
  GameManager* game_ = nullptr;
  int storageCount_ = 0;
  std::vector<OpenStorage> open_;
  std::vector<Basket*> baskets_;
  std::vector<Placement> undo_;
};
