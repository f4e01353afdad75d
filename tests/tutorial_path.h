#pragma once
// The tutorial as a first-time player plays it, following the hand: a replay script shared by the
// tests that play it whole.

#include <string>

/// The guided path, a dump after each step (named for the step it should show), then the
/// four items left, the level-complete screen and its reward.
inline constexpr const char* kWholeTutorial = R"(wait 1.3
dump ClickFridge.json
tap @closet
wait 1.5
dump ClickStorage.json
tap @storage:0
wait 1.5
dump ClickBasket.json
tap @basket:0
wait 0.5
dump PlaceItem.json
swipe @cell:0:0,0,0 @cell:0:1,0,0 0.3
wait 2.2
dump ClickBackBtn.json
tap @hud:back
wait 1.5
dump ClickStorage2.json
tap @storage:1
wait 1.5
dump ClickBasket2.json
tap @basket:1
wait 0.5
dump Placeitem2.json
swipe @cell:1:0,0,0 @cell:1:1,0,0 0.3
wait 2.2
dump ClickUndoBtn.json
tap @hud:undo
wait 0.5
dump SwipeUndo.json
swipe @cell:1:1,0,0 @cell:1:0,0,0 0.3
wait 0.5
dump ClickBasket2Again.json
tap @basket:1
wait 0.5
dump placeItems2Again.json
swipe @cell:1:0,0,0 @cell:1:1,0,0 0.3
wait 0.5
dump TutorialOver.json
swipe @cell:1:2,0,0 @cell:1:2,0,0 0.1
swipe @cell:1:0,0,1 @cell:1:0,0,1 0.1
tap @hud:back
wait 1.5
tap @storage:0
wait 1.5
tap @basket:0
swipe @cell:0:2,0,0 @cell:0:2,0,0 0.1
swipe @cell:0:0,0,1 @cell:0:0,0,1 0.1
dump finished.json
wait 6
press CollectRewardButton
wait 3
dump next.json
)";

/// The part of kWholeTutorial that plays the level to its last item, without the dumps: what a
/// player does before the level-complete screen comes.
inline std::string tutorialToTheLastItem() {
  const std::string whole = kWholeTutorial;
  std::string lines;
  size_t at = 0;
  while (at < whole.size()) {
    const size_t end = whole.find('\n', at);
    const std::string line = whole.substr(at, end - at);
    at = end == std::string::npos ? whole.size() : end + 1;
    if (line == "dump finished.json") break;
    if (line.rfind("dump ", 0) != 0) lines += line + "\n";
  }
  return lines;
}
