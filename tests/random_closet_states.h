#pragma once
// Random mid-level states of a closet, as a player who tries things leaves them: items put into
// random free cells of random storages that take them, now and then one taken back again. Some
// states can still be finished, others are dead ends. The hint tests and the hint benchmark
// start from these.

#include <random>
#include <vector>

#include "search/closet_state.h"

/// Plays `moves` random steps from `closet` (fewer when nothing more can go in).
inline ClosetState randomMidLevel(ClosetState closet, std::mt19937& random, int moves) {
  std::vector<std::pair<int, int>> choices;  // (storage, basket)
  for (int step = 0; step < moves; ++step) {
    if (!closet.items.empty() && random() % 8 == 0) {
      std::vector<int> free;
      for (int i = 0; i < static_cast<int>(closet.items.size()); ++i)
        if (mayTakeBack(closet, i)) free.push_back(i);
      if (!free.empty()) {
        takeBack(closet, free[random() % free.size()]);
        continue;
      }
    }
    choices.clear();
    for (int s = 0; s < static_cast<int>(closet.storages.size()); ++s)
      for (int b = 0; b < static_cast<int>(closet.baskets.size()); ++b)
        if (mayGoIn(closet.storages[s], closet.baskets[b])) choices.emplace_back(s, b);
    bool placed = false;
    while (!choices.empty() && !placed) {
      const size_t pick = random() % choices.size();
      const auto [s, b] = choices[pick];
      choices.erase(choices.begin() + static_cast<long>(pick));
      const StorageState& storage = closet.storages[s];
      std::vector<int> cells;
      for (int i = 0; i < static_cast<int>(storage.cells.size()); ++i)
        if (isFree(storage.cells[i])) cells.push_back(i);
      std::shuffle(cells.begin(), cells.end(), random);
      for (int i : cells)
        if ((placed = place(closet, s, b, cellAddressOf(storage.dims, i)))) break;
    }
    if (!placed) break;
  }
  return closet;
}
