#pragma once
// The states the hint is measured from: 40 random mid-level states of each of the 75 closets,
// the tutorial's included, always the same ones (a fixed seed), so that runs compare.

#include <random>
#include <vector>

#include "engine/resources.h"
#include "search/closet_search.h"
#include "solver/played_closet.h"
#include "tests/random_closet_states.h"

struct HintStates {
  static constexpr int kLastCloset = 74;
  static constexpr int kPerCloset = 40;
  static constexpr int kCount = (kLastCloset + 1) * kPerCloset;

  std::vector<ClosetState> all;
  std::vector<int> closet;  ///< per state: its closet's number
  int deadEnds = 0;         ///< states that can no longer be finished as they are
};

inline const HintStates& hintStates() {
  static const HintStates s = [] {
    eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
    HintStates made;
    std::mt19937 random(26);
    for (int n = 0; n <= HintStates::kLastCloset; ++n) {
      const ClosetState start = PlayedCloset(n).state();
      const int items = start.itemsLeft();
      for (int i = 0; i < HintStates::kPerCloset; ++i) {
        ClosetState state = randomMidLevel(start, random, 1 + static_cast<int>(random() % items));
        if (!solveCloset(state).solved) ++made.deadEnds;
        made.all.push_back(std::move(state));
        made.closet.push_back(n);
      }
    }
    return made;
  }();
  return s;
}
