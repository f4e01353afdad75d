// One closet played through the replay tool from the closed doors to a second storage, with the
// state dump read after every phase: the level's flags and counts, the drawer's cells, the
// baskets and whether the HUD shows the back and undo buttons.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "session/state_dump.h"
#include "tests/temp_folder.h"

namespace {

struct Phase {
  const char* what;
  const char* script;
  bool open, detectable, detecting, undo;
  int placed, total;
  int storage, basket;  ///< focused / examined storage and selected basket; -1 for none
  std::vector<int> basketCounts;
  /// Layer 0 of storage 0 (one text per row, a letter per cell: U free, P placed, X not
  /// placeable; lower case when switched off), and of storage 3; empty before the grid is built.
  std::vector<std::string> drawer, rail;
  bool back, undoButton;  ///< shown on screen
};

bool shown(const nlohmann::json& button) {
  return button["x"] == 15 && button["interactable"] == true;
}

std::vector<std::string> layer0(const nlohmann::json& storage) {
  if (storage["cells"].empty()) return {};
  return storage["cells"][0].get<std::vector<std::string>>();
}

}  // namespace

TEST(LevelScenario, AClosetPlayedFromOpeningToASecondStorage) {
  // Closet 1: storage 0 a drawer box of 3 columns x 2 rows, storage 3 a hanger rail of 4;
  // baskets: 6 boxes, 4 eggs, 3 hangers, 2 wide boxes.
  const Phase phases[] = {
      {"closed", "wait 1", false, true, false, false, 0, 0, -1, -1, {}, {}, {}, false, false},
      {"opening",
       "tap @closet\nwait 0.5",
       false,
       false,
       false,
       false,
       0,
       15,
       -1,
       -1,
       {6, 4, 3, 2},
       {},
       {},
       false,
       false},
      {"closet view",
       "wait 1",
       true,
       true,
       false,
       false,
       0,
       15,
       -1,
       -1,
       {6, 4, 3, 2},
       {},
       {},
       false,
       false},
      {"focusing the drawer",
       "tap @storage:0\nwait 0.5",
       true,
       false,
       false,
       false,
       0,
       15,
       0,
       -1,
       {6, 4, 3, 2},
       {"UUU", "UUU"},
       {},
       false,
       false},
      {"drawer view",
       "wait 1",
       true,
       false,
       true,
       false,
       0,
       15,
       0,
       -1,
       {6, 4, 3, 2},
       {"UUU", "UUU"},
       {},
       true,
       false},
      {"basket picked",
       "tap @basket:0\nwait 0.5",
       true,
       false,
       true,
       false,
       0,
       15,
       0,
       0,
       {6, 4, 3, 2},
       {"UUU", "UUU"},
       {},
       true,
       false},
      {"back row swiped in",
       "swipe @cell:0:0,0,1 @cell:0:2,0,1 0.6\nwait 0.5",
       true,
       false,
       true,
       false,
       3,
       15,
       0,
       0,
       {3, 4, 3, 2},
       {"UUU", "PPP"},
       {},
       true,
       true},
      {"undo mode",
       "tap @hud:undo\nwait 0.3",
       true,
       false,
       true,
       true,
       3,
       15,
       0,
       -1,
       {3, 4, 3, 2},
       {"xxx", "PPP"},
       {},
       true,
       true},
      {"two taken back",
       "swipe @cell:0:2,0,1 @cell:0:1,0,1 0.3",
       true,
       false,
       true,
       true,
       1,
       15,
       0,
       -1,
       {5, 4, 3, 2},
       {"xxx", "Pxx"},
       {},
       true,
       true},
      {"placing again",
       "tap @hud:undo\nwait 0.3",
       true,
       false,
       true,
       false,
       1,
       15,
       0,
       0,
       {5, 4, 3, 2},
       {"UUU", "PUU"},
       {},
       true,
       true},
      {"put back",
       "swipe @cell:0:1,0,1 @cell:0:2,0,1 0.3\nwait 0.5",
       true,
       false,
       true,
       false,
       3,
       15,
       0,
       0,
       {3, 4, 3, 2},
       {"UUU", "PPP"},
       {},
       true,
       true},
      {"back to the closet",
       "tap @hud:back\nwait 1.5",
       true,
       true,
       false,
       false,
       3,
       15,
       0,
       0,
       {3, 4, 3, 2},
       {"UUU", "PPP"},
       {},
       false,
       false},
      {"the rail focused",
       "tap @storage:3\nwait 1.5",
       true,
       false,
       true,
       false,
       3,
       15,
       3,
       0,
       {3, 4, 3, 2},
       {"UUU", "PPP"},
       {"UUUU"},
       true,
       false},
  };

  TempFolder data;
  std::string error;
  registerLevelTargets();
  auto session = headless::boot({data.path(), CLOSET_SOURCE_DIR "/content", 1}, {}, &error);
  ASSERT_TRUE(session) << error;
  replay::Runner runner(*session);
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.what);
    auto commands = replay::parse(p.script, p.what, &error);
    ASSERT_TRUE(commands) << error;
    ASSERT_TRUE(runner.run(*commands, p.what, &error)) << error;
    const nlohmann::json dump = nlohmann::json::parse(replay::StateDump::write(session->engine()));
    const nlohmann::json& level = dump["level"];
    EXPECT_EQ(level["isClosetOpen"], p.open);
    EXPECT_EQ(level["isClosetDetectable"], p.detectable);
    EXPECT_EQ(level["detectingPlacement"], p.detecting);
    EXPECT_EQ(level["isUndoActive"], p.undo);
    EXPECT_EQ(level["placedItems"], p.placed);
    EXPECT_EQ(level["totalItems"], p.total);
    EXPECT_EQ(level["currentStorage"], p.storage);
    EXPECT_EQ(level["currentBasket"], p.basket);

    std::vector<int> counts;
    int inBaskets = 0;
    for (const auto& b : level["baskets"]) {
      counts.push_back(b["itemCount"]);
      inBaskets += b["itemCount"].get<int>();
    }
    EXPECT_EQ(counts, p.basketCounts);
    EXPECT_EQ(inBaskets + p.placed, p.total) << "every item is in a basket or in a storage";

    const nlohmann::json& storages = level["storages"];
    ASSERT_EQ(storages.size(), 4u);
    EXPECT_EQ(layer0(storages[0]), p.drawer);
    EXPECT_EQ(layer0(storages[3]), p.rail);
    int items = 0, taken = 0;
    for (const auto& s : storages) {
      items += static_cast<int>(s["items"].size());
      taken += s["totalCapacity"].get<int>() - s["capacity"].get<int>();
    }
    EXPECT_EQ(items, p.placed) << "one record per item in a storage";
    EXPECT_EQ(taken, p.placed) << "each item here takes one cell";

    EXPECT_EQ(shown(level["hud"]["back"]), p.back);
    EXPECT_EQ(shown(level["hud"]["undo"]), p.undoButton);
  }

  // The drawer's three items came from the first basket, the analytics only saw the start, and
  // the only ad is the banner of the run.
  const nlohmann::json dump = nlohmann::json::parse(replay::StateDump::write(session->engine()));
  for (const auto& item : dump["level"]["storages"][0]["items"]) EXPECT_EQ(item["basket"], 0);
  ASSERT_EQ(dump["analytics"].size(), 2u);
  EXPECT_EQ(dump["analytics"][0]["design"], "Tidy Closet:1.0.0:Level:1Started");
  ASSERT_EQ(dump["ads"].size(), 1u);
  EXPECT_EQ(dump["ads"][0]["format"], "banner");
  EXPECT_EQ(dump["ads"][0]["ready"], true);
}
