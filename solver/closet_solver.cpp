/*
 * Judges one closet: asks the closet search for a full solution, replays it through the game's own
 * placement code, then rates the difficulty by random games. The search gets a snapshot, so the
 * PlayedCloset is still unplayed when the replay begins. The replay and the random games share
 * that one PlayedCloset, so each starts with a reset. A failed stage returns the report early with
 * `problem` set and the later figures at their defaults.
 */
#include "solver/closet_solver.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "closet/basket.h"
#include "closet/cell_state.h"
#include "closet/storage.h"
#include "search/closet_search.h"
#include "solver/played_closet.h"

namespace {

/// Plays the solution again from the start; true when every move does what it did.
bool replays(PlayedCloset& closet, const std::vector<SolvedMove>& moves) {
  closet.reset();
  for (const SolvedMove& m : moves) {
    auto open = std::find_if(closet.open().begin(), closet.open().end(),
                             [&m](const OpenStorage& s) { return s.index == m.storage; });
    // A fresh list for each move, compared in order too: the same cells claimed in another order
    // count as a mismatch.
    std::vector<eng::IVec3> claimed;
    if (open == closet.open().end() ||
        !closet.place(*open, *closet.baskets()[m.basket], m.hit, &claimed) || claimed != m.cells)
      return false;
  }
  // Moves that all succeed are not enough: a solution that stops short leaves items in a basket
  // and is refused here.
  return std::all_of(closet.baskets().begin(), closet.baskets().end(),
                     [](const Basket* b) { return b->itemCount == 0; });
}

/// A player who picks at random: any basket with items, any storage it may go into, any free
/// cell, until done (true) or until no basket has anywhere to go (false, a dead end).
bool playsThrough(PlayedCloset& closet, std::mt19937& random) {
  closet.reset();
  std::vector<Basket*> baskets;
  std::vector<OpenStorage*> storages;
  std::vector<int> cells;
  for (;;) {
    baskets.clear();
    for (Basket* b : closet.baskets())
      if (b->itemCount > 0) baskets.push_back(b);
    if (baskets.empty()) return true;
    std::shuffle(baskets.begin(), baskets.end(), random);
    bool placed = false;
    for (size_t bi = 0; bi < baskets.size() && !placed; ++bi) {
      storages.clear();
      for (OpenStorage& s : closet.open())
        if (closet.mayGoIn(s, *baskets[bi])) storages.push_back(&s);
      std::shuffle(storages.begin(), storages.end(), random);
      for (size_t si = 0; si < storages.size() && !placed; ++si) {
        OpenStorage& s = *storages[si];
        cells.clear();
        // A free cell is only a candidate: an item of several cells may still not fit there, which
        // place() decides.
        for (size_t i = 0; i < s.cells.size(); ++i)
          if (isFree(cellState(*s.cells[i]))) cells.push_back(static_cast<int>(i));
        std::shuffle(cells.begin(), cells.end(), random);
        for (size_t ci = 0; ci < cells.size() && !placed; ++ci)
          placed = closet.place(s, *baskets[bi], s.address(cells[ci]));
      }
    }
    // Reached only when each basket with items was refused at every free cell of the storages it
    // may go into.
    if (!placed) return false;
  }
}

}  // namespace

ClosetReport solveCloset(int number, const SolverOptions& options) {
  ClosetReport report;
  report.closet = number;
  PlayedCloset closet(number);
  report.file = closet.file();
  if (!closet.problem().empty()) {
    report.problem = closet.problem();
    return report;
  }
  report.readable = true;
  report.storages = closet.storageCount();
  report.openable = static_cast<int>(closet.open().size());
  report.baskets = static_cast<int>(closet.baskets().size());
  // Three items of 2 x 1 x 2 cells add 3 to the items and 12 to the item cells.
  for (const Basket* b : closet.baskets()) {
    report.items += b->itemCount;
    report.itemCells += b->itemCount * b->itemSize.x * b->itemSize.y * b->itemSize.z;
  }
  for (const OpenStorage& s : closet.open()) report.freeCells += s.storage->capacity;

  SearchOptions search;
  search.placementLimit = options.placementLimit;
  const SearchResult found = ::solveCloset(closet.state(), search);
  report.placementsTried = found.placementsTried;
  if (!found.solved) {
    const StorageType type = found.stuck.value_or(StorageType::hang);
    int need = 0, storages = 0;
    // Nothing has been placed yet, so this is the type's whole need, not what remained when the
    // search got stuck.
    for (const Basket* b : closet.baskets())
      if (b->itemType == type) need += b->itemCount * b->itemSize.x * b->itemSize.y * b->itemSize.z;
    for (const OpenStorage& s : closet.open()) storages += s.storage->storageType == type ? 1 : 0;
    report.problem = closet.file() + ": the " + itemTypeName(type) + " items (" +
                     std::to_string(need) + " cells) cannot all be put away in the " +
                     std::to_string(storages) + " storage(s) of their type that open " +
                     "without an ad" +
                     (found.gaveUp ? ": the search gave up after " +
                                         std::to_string(report.placementsTried) + " placements"
                                   : "");
    return report;
  }
  for (const SearchMove& m : found.moves)
    report.solution.push_back({m.storage, m.basket, m.hit, m.cells});
  if (!replays(closet, report.solution)) {
    report.problem = closet.file() + ": the solution found does not play again from the start";
    return report;
  }
  report.proved = true;

  // Seeded from the options and the closet, so a run can be repeated: seed 1 and closet 5 give
  // 7924.
  std::mt19937 random(options.seed * 7919u + static_cast<unsigned>(number));
  for (int run = 0; run < options.playThroughs; ++run) {
    ++report.playThroughs;
    if (!playsThrough(closet, random)) ++report.deadEnds;
  }
  closet.reset();
  // With 7 items the length factor is log2(8) = 3, so 5 dead ends in 20 runs give (2.5 + 1) x 3 =
  // 10.5. Without runs the share is 0, which avoids dividing by zero and leaves 3.
  const double share =
      report.playThroughs > 0 ? static_cast<double>(report.deadEnds) / report.playThroughs : 0;
  report.difficulty = (10 * share + 1) * std::log2(1.0 + report.items);
  return report;
}
