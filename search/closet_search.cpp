#include "search/closet_search.h"

#include <algorithm>
#include <utility>

#include "search/take_backs.h"
#include "search/type_proof.h"

using closet_search::DeadStates;
using closet_search::fewestTakeBacks;
using closet_search::reachable;
using closet_search::solveType;
using closet_search::takeBackAll;

namespace {

/// The storage types with items left, the preferred ones first.
std::vector<StorageType> typesToSearch(const ClosetState& c, const SearchOptions& o) {
  std::vector<StorageType> types;
  auto add = [&](StorageType t) {
    if (std::find(types.begin(), types.end(), t) != types.end()) return;
    for (const BasketState& b : c.baskets)
      if (b.type == t && b.count > 0) return types.push_back(t);
  };
  if (o.basket >= 0 && o.basket < static_cast<int>(c.baskets.size())) add(c.baskets[o.basket].type);
  for (const StorageState& s : c.storages)
    if (s.index == o.storage) add(s.type);
  for (const BasketState& b : c.baskets) add(b.type);
  return types;
}

}  // namespace

SearchResult solveCloset(const ClosetState& start, const SearchOptions& options) {
  SearchResult result;
  ClosetState closet = start;
  DeadStates failed;
  for (StorageType type : typesToSearch(closet, options)) {
    if (!solveType(closet, type, options, result.placementsTried, result.moves, result.gaveUp,
                   failed)) {
      result.stuck = type;
      return result;
    }
  }
  result.solved = true;
  return result;
}

namespace {

/// One ask of the hint, in `options`' tries and what is left of `spare`.
Hint askOnce(const ClosetState& start, const SearchOptions& options,
             closet_search::SpareTries& spare) {
  Hint hint;
  DeadStates failed;
  // Which types are stuck, each searched on its own.
  std::vector<StorageType> stuck;
  std::vector<char> dead;  // per stuck type: proved a dead end, not only out of tries
  std::optional<SearchMove> first;
  for (StorageType type : typesToSearch(start, options)) {
    ClosetState closet = start;
    std::vector<SearchMove> moves;
    bool gaveUp = false;
    if (solveType(closet, type, options, hint.placementsTried, moves, gaveUp, failed)) {
      if (!first && !moves.empty()) first = moves.front();
    } else {
      stuck.push_back(type);
      dead.push_back(!gaveUp);
    }
  }
  if (stuck.empty()) {
    hint.found = true;
    hint.move = first;
    return hint;
  }

  // The fewest take-backs of each stuck type on its own: types never share items.
  std::vector<char> out(start.items.size(), 0);
  // Out of the budget, the take-backs go on in the spare tries, shared by the stuck types.
  const long spareBefore = spare.runs + spare.fewer;
  for (size_t t = 0; t < stuck.size(); ++t) {
    std::vector<char> ofType;
    if (!fewestTakeBacks(start, stuck[t], options, dead[t], hint.placementsTried, failed, spare,
                         ofType))
      hint.ranOut = true;
    for (size_t i = 0; i < out.size(); ++i) out[i] |= ofType[i];
  }
  hint.placementsTried += spare.runs + spare.fewer - spareBefore;
  ClosetState after = start;
  hint.found = takeBackAll(after, out, hint.takeBack);
  if (hint.found && hint.takeBack.empty()) {
    // Nothing of theirs to take back: the search ran out of tries on the level's start
    // itself, and a search of its own finds the move.
    SearchOptions fresh = options;
    fresh.placementLimit = options.placementLimit + kHintPlacementLimit;
    for (StorageType type : stuck) {
      ClosetState closet = start;
      std::vector<SearchMove> moves;
      bool gaveUp = false;
      long tried = 0;
      if (solveType(closet, type, fresh, tried, moves, gaveUp, failed) && !moves.empty()) {
        hint.move = moves.front();
        break;
      }
    }
    hint.found = hint.move.has_value();
  }
  return hint;
}

}  // namespace

Hint findHint(const ClosetState& start, const SearchOptions& options) {
  closet_search::SpareTries spare;
  Hint hint = askOnce(start, options, spare);
  if (!hint.ranOut || (options.storage < 0 && options.basket < 0)) return hint;
  // Out of tries while keeping to the focused storage and the selected basket, the search takes
  // back a run of the last placed items, which may be more than needed. Asked without them, as
  // from the closet view, it may settle fewer: in half the budget again and the spare tries left.
  SearchOptions plain = options;
  plain.storage = plain.basket = -1;
  plain.placementLimit = options.placementLimit / 2;
  Hint unpreferred = askOnce(start, plain, spare);
  unpreferred.placementsTried += hint.placementsTried;
  if (unpreferred.found && unpreferred.takeBack.size() < hint.takeBack.size()) return unpreferred;
  hint.placementsTried = unpreferred.placementsTried;
  return hint;
}

const char* itemTypeName(StorageType t) {
  switch (t) {
    case StorageType::hang:
      return "hanging";
    case StorageType::place:
      return "shelf and drawer";
    case StorageType::stand:
      return "stand";
    case StorageType::iceCream:
      return "ice-cream";
    case StorageType::eggs:
      return "egg";
  }
  return "unknown";
}
