// What the replay tool sees of a level: where its named targets land on the shipped closets,
// and what the state dump lists of the things a script can change (the cheer image, the
// baskets' pose, the toasts).

#include "session/level_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "game/game_manager.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "session/replay_targets.h"
#include "session/state_dump.h"
#include "tests/session_fixture.h"
#include "tests/temp_folder.h"

namespace {

constexpr int kCellMask = 512;

class LevelReplay : public SessionTest {
 protected:
  void boot(int closet, const char* ads = "all") {
    ASSERT_NO_FATAL_FAILURE(bootSession(closet, ads));
    ASSERT_TRUE(play("wait 1"));
  }

  nlohmann::json dump() const {
    return nlohmann::json::parse(replay::StateDump::write(session_->engine()));
  }

  GameManager& gm() const {
    return *eng::Engine::current().mainCamera()->node().getComponent<GameManager>();
  }
};

}  // namespace

TEST_F(LevelReplay, ACellTargetIsWhereAFingerHitsThatCellInEveryShippedStorage) {
  for (int closet = 1; closet <= 6; ++closet) {
    SCOPED_TRACE("closet " + std::to_string(closet));
    boot(closet);
    ASSERT_TRUE(play("tap @closet\nwait 1.5"));
    for (int i = 0; i < gm().storages->childCount(); ++i) {
      const Storage& s = *gm().storages->child(i)->getComponent<Storage>();
      if (s.clickBehaviour != StorageClickBehaviour::moveOut) continue;
      SCOPED_TRACE("storage " + std::to_string(i));
      const std::string storage = std::to_string(i);
      ASSERT_TRUE(play("tap @storage:" + storage + "\nwait 1.5"));
      ASSERT_TRUE(gm().detectingPlacement);
      const eng::Node& bottom = *s.gridRoot()->child(0);
      for (int r = 0; r < bottom.childCount(); ++r)
        for (int c = 0; c < bottom.child(r)->childCount(); ++c) {
          const std::string cell = std::to_string(c) + ",0," + std::to_string(r);
          std::string why;
          const auto p = replay::Targets::resolve("@cell:" + storage + ":" + cell, &why);
          ASSERT_TRUE(p) << why;
          eng::RaycastHit hit;
          ASSERT_TRUE(
              eng::Physics::raycast(gm().mainCamera->screenPointToRay(*p), hit, 100, kCellMask))
              << cell;
          const auto address = cellAddress(*hit.node);
          ASSERT_TRUE(address) << cell;
          // Above a pre-filled cell the ray meets the free cell it supports first.
          EXPECT_EQ(eng::IVec2(address->x, address->z), eng::IVec2(c, r))
              << "aimed at " << cell << ", hit " << address->x << "," << address->y << ","
              << address->z;
        }
      ASSERT_TRUE(play("tap @hud:back\nwait 1.5"));
    }
  }
}

TEST_F(LevelReplay, ABasketShakenByManyRefusedSwipesComesBackToItsRestPose) {
  boot(1);
  // Closet 1: storage 0 is the drawer box; basket 1 holds eggs, which it refuses.
  ASSERT_TRUE(play("tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @basket:1\nwait 0.6"));
  const nlohmann::json before = dump()["level"]["baskets"][1];
  ASSERT_EQ(before["selected"], true);
  // Every frame of these swipes is refused.
  ASSERT_TRUE(
      play("swipe @cell:0:0,0,0 @cell:0:2,0,1 1\nswipe @cell:0:2,0,1 @cell:0:0,0,0 1\nwait 1"));
  const nlohmann::json after = dump()["level"]["baskets"][1];
  EXPECT_EQ(after["itemCount"], before["itemCount"]);
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(after["rotation"][axis].get<float>(), before["rotation"][axis].get<float>(), 1e-3)
        << "axis " << axis;
  EXPECT_NEAR(after["rotation"][0].get<float>(), 320, 1e-3) << "the tilt it was spawned with";
}

TEST_F(LevelReplay, AHeldRefusedSwipeShakesOnceToItsEndAndANewPressRefusesAgain) {
  boot(1);
  // Closet 1: the drawer box (storage 0) refuses the eggs of basket 1.
  ASSERT_TRUE(play("tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @basket:1\nwait 0.6"));
  const float restY = dump()["level"]["baskets"][1]["rotation"][1].get<float>();
  const size_t pulsesBefore = dump()["haptics"].size();
  ASSERT_TRUE(play("down @cell:0:0,0,0"));
  // Held still, then moved, for 0.75 s: the shake plays out within its 0.5 s and stays at rest.
  float largestTurn = 0;
  for (int frame = 1; frame <= 45; ++frame) {
    ASSERT_TRUE(play(frame == 20 ? "move @cell:0:2,0,1\nframes 1" : "frames 1"));
    const float turn = std::abs(dump()["level"]["baskets"][1]["rotation"][1].get<float>() - restY);
    if (frame <= 30) largestTurn = std::max(largestTurn, turn);
    if (frame > 33) {
      EXPECT_NEAR(turn, 0, 1e-3) << "still shaking at frame " << frame;
    }
  }
  EXPECT_GT(largestTurn, 0.5f) << "the shake never showed";
  const nlohmann::json held = dump()["haptics"];
  ASSERT_EQ(held.size(), pulsesBefore + 1) << "one pulse for the press, with its arrow hints";
  EXPECT_FLOAT_EQ(held.back()["intensity"].get<float>(), 0.85f);
  EXPECT_EQ(dump()["level"]["baskets"][0]["arrowShown"], true) << "the boxes' basket fits";
  EXPECT_EQ(dump()["level"]["baskets"][1]["arrowShown"], false) << "the eggs' does not";
  // Lifting the finger and pressing again is a new refusal.
  ASSERT_TRUE(play("up\nframes 2\ndown @cell:0:0,0,0\nframes 3"));
  EXPECT_EQ(dump()["haptics"].size(), pulsesBefore + 2);
  ASSERT_TRUE(play("frames 5"));
  EXPECT_GT(std::abs(dump()["level"]["baskets"][1]["rotation"][1].get<float>() - restY), 0)
      << "the second press shakes the basket again";
  ASSERT_TRUE(play("up\nwait 1"));
}

TEST_F(LevelReplay, EveryRefusedPressGivesOneShakeOnePulseAndOneThud) {
  // Each press is held for about a second and moved to and fro, as a puzzled player does: one
  // script line a frame.
  const auto heldPress = [](const std::string& from, const std::string& to) {
    std::vector<std::string> lines{"down " + from};
    for (int frame = 1; frame < 60; ++frame)
      lines.push_back(frame % 12 == 0 ? "move " + (frame % 24 ? to : from) : "frames 1");
    lines.insert(lines.end(), {"up", "frames 1"});
    return lines;
  };
  const std::string open = "tap @closet\nwait 1.5\n";
  // Closet 1: the drawer box (storage 0, 3 x 2 cells) takes basket 0's six boxes; basket 3's
  // boxes are two cells wide; basket 1 holds eggs.
  const std::string drawer = open + "tap @storage:0\nwait 1.5\n";
  const std::string fiveBoxesIn =
      drawer + "tap @basket:0\nwait 0.6\n" +
      "tap @cell:0:0,0,0\ntap @cell:0:1,0,0\ntap @cell:0:2,0,0\ntap @cell:0:0,0,1\n" +
      "tap @cell:0:1,0,1\nwait 0.5\n";
  struct Case {
    const char* what;
    int closet;
    std::string before;              ///< from the level's start to the storage view, basket chosen
    std::vector<std::string> press;  ///< one frame a line, but for a swipe
    int shaken;  ///< the basket that shakes; -1: none (no basket, or it bounces empty)
  } cases[] = {
      {"a basket of another type", 1, drawer + "tap @basket:1\nwait 0.6",
       heldPress("@cell:0:0,0,0", "@cell:0:2,0,1"), 1},
      {"no basket selected", 1, drawer, heldPress("@cell:0:0,0,0", "@cell:0:2,0,1"), -1},
      // Closet 2: storage 4 is a rail of height 1; basket 4 hangs at 2.
      {"a hanger too tall for the rail", 2,
       open + "tap @storage:4\nwait 1.5\ntap @basket:4\nwait 0.6",
       heldPress("@cell:4:0,0,0", "@cell:4:2,0,0"), 4},
      // Closet 6: storage 4 is an iced drawer one layer high (four taps break the ice, the
      // fifth focuses it); basket 0's boxes are two layers tall.
      {"an item taller than the storage", 6,
       open + "tap @storage:4\nwait 0.3\ntap @storage:4\nwait 0.3\ntap @storage:4\nwait 0.3\n" +
           "tap @storage:4\nwait 0.3\ntap @storage:4\nwait 1.5\ntap @basket:0\nwait 0.6",
       heldPress("@cell:4:0,0,0", "@cell:4:1,0,1"), 0},
      {"a full storage", 1, fiveBoxesIn + "tap @cell:0:2,0,1\nwait 0.5\ntap @basket:3\nwait 0.6",
       heldPress("@cell:0:0,0,0", "@cell:0:2,0,1"), 3},
      {"one free cell, and the item is two wide", 1, fiveBoxesIn + "tap @basket:3\nwait 0.6",
       heldPress("@cell:0:2,0,1", "@cell:0:0,0,0"), 3},
      // Closet 1: the rail (storage 3, four cells) takes the hanger basket's three items in three
      // taps, each lifted as its item goes in: the empty basket is still selected, and the next
      // press bounces it and lets it go; the press after that has no basket.
      {"a basket its last item has left", 1,
       open + "tap @storage:3\nwait 1.5\ntap @basket:2\nwait 0.6\n" +
           "tap @cell:3:0,0,0\ntap @cell:3:1,0,0\ntap @cell:3:2,0,0\nwait 0.5",
       heldPress("@cell:3:3,0,0", "@cell:3:0,0,0"), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    boot(c.closet);
    ASSERT_TRUE(play(c.before));
    const auto refusalSounds = [&] {
      const nlohmann::json sounds = dump()["sounds"];
      return std::count_if(sounds.begin(), sounds.end(),
                           [](const nlohmann::json& p) { return p["clip"] == "sounds/refusal"; });
    };
    const auto pulses = [&] { return dump()["haptics"].size(); };
    ASSERT_EQ(refusalSounds(), 0) << "nothing refused before the press";
    const size_t pulsesBefore = pulses();
    const int itemsBefore = dump()["level"]["placedItems"];
    for (int press = 1; press <= 2; ++press) {
      SCOPED_TRACE("press " + std::to_string(press));
      const auto pose = [&](const char* what) {
        return dump()["level"]["baskets"][c.shaken][what].get<std::vector<float>>();
      };
      const float restY = c.shaken < 0 ? 0 : pose("rotation")[1];
      const std::vector<float> ownColour = c.shaken < 0 ? std::vector<float>{} : pose("colour");
      // Frame by frame: the shake and the flash show early in the press and are over, at rest,
      // well before the finger lifts, however long it is held and moved.
      float earliestTurn = 0, lateTurn = 0, earliestFlash = 0, lateFlash = 0;
      int frame = 0;
      for (const std::string& line : c.press) {
        ASSERT_TRUE(play(line));
        if (c.shaken < 0) continue;
        const bool early = ++frame <= 30;
        const float turn = std::abs(pose("rotation")[1] - restY);
        const std::vector<float> colour = pose("colour");
        float flash = 0;
        for (int i = 0; i < 4; ++i) flash = std::max(flash, std::abs(colour[i] - ownColour[i]));
        float& turnSeen = early ? earliestTurn : lateTurn;
        float& flashSeen = early ? earliestFlash : lateFlash;
        turnSeen = std::max(turnSeen, turn);
        flashSeen = std::max(flashSeen, flash);
      }
      if (c.shaken >= 0) {
        EXPECT_GT(earliestTurn, 3) << "the basket's shake is plain to see";
        EXPECT_GT(earliestFlash, 0.2f) << "and so is its flash";
        EXPECT_NEAR(lateTurn, 0, 1e-3) << "one shake for the press, not one per frame";
        EXPECT_NEAR(lateFlash, 0, 1e-6) << "back to its own colour";
      }
      EXPECT_EQ(pulses(), pulsesBefore + press) << "one haptic pulse a press";
      EXPECT_EQ(refusalSounds(), press) << "one thud a press";
    }
    if (c.shaken >= 0) {
      EXPECT_EQ(dump()["level"]["placedItems"], itemsBefore) << "nothing went in";
    }
  }
}

TEST_F(LevelReplay, ASwipeThatPutsItemsInIsNotRefusedForTheRoomItLeavesNorOverTakenCells) {
  boot(1);
  // Closet 1: the drawer box (storage 0, 3 x 2 cells); basket 3's two boxes are two cells wide,
  // basket 0 holds six small ones.
  ASSERT_TRUE(
      play("tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @basket:3\nwait 0.6\n"
           "tap @cell:0:0,0,0\ntap @cell:0:0,0,1\nwait 0.3\ntap @basket:0\nwait 0.6"));
  ASSERT_EQ(dump()["level"]["storages"][0]["capacity"], 2);
  // A press held over the taken cells, with room left beside them; then a small box in, and a
  // press whose first frame puts the last one in, held on over the full storage.
  ASSERT_TRUE(
      play("down @cell:0:0,0,0\nframes 10\nmove @cell:0:1,0,1\nframes 30\nup\nwait 0.3\n"
           "tap @cell:0:2,0,0\nwait 0.3\n"
           "down @cell:0:2,0,1\nframes 10\nmove @cell:0:0,0,0\nframes 30\nup\nwait 0.3"));
  const nlohmann::json d = dump();
  ASSERT_EQ(d["level"]["storages"][0]["capacity"], 0);
  ASSERT_EQ(d["level"]["baskets"][0]["itemCount"], 4);
  for (const auto& p : d["sounds"]) EXPECT_NE(p["clip"], "sounds/refusal") << p["frame"];
  EXPECT_TRUE(d["haptics"].empty());

  // Closet 1: the rail (storage 3, four cells) takes the hanger basket's three items in one
  // swipe that goes on with the basket empty: it bounces and is let go with no thud, and the
  // hints for the next basket come with their pulse.
  ASSERT_TRUE(
      play("tap @hud:back\nwait 1.5\ntap @storage:3\nwait 1.5\ntap @basket:2\nwait 0.6\n"
           "swipe @cell:3:0,0,0 @cell:3:3,0,0 0.8\nwait 0.3"));
  const nlohmann::json emptied = dump();
  ASSERT_EQ(emptied["level"]["baskets"][2]["itemCount"], 0);
  EXPECT_EQ(emptied["level"]["baskets"][2]["selected"], false);
  for (const auto& p : emptied["sounds"]) EXPECT_NE(p["clip"], "sounds/refusal") << p["frame"];
  EXPECT_EQ(emptied["haptics"].size(), 1u);
  EXPECT_EQ(emptied["level"]["baskets"][0]["arrowShown"], false) << "boxes do not hang";
}

TEST_F(LevelReplay, TheCheerOfAFullStorageShowsAndHidesAgain) {
  boot(1);
  // Closet 1: the drawer box (storage 0) takes the six boxes of basket 0 in two rows.
  ASSERT_TRUE(play("tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @basket:0\nwait 0.6"));
  EXPECT_EQ(dump()["level"]["appreciation"]["active"], false);
  ASSERT_TRUE(play(
      "swipe @cell:0:0,0,0 @cell:0:2,0,0 0.6\nwait 0.3\nswipe @cell:0:0,0,1 @cell:0:2,0,1 0.6"));
  const nlohmann::json full = dump()["level"];
  ASSERT_EQ(full["storages"][0]["capacity"], 0);
  EXPECT_EQ(full["appreciation"]["active"], true);
  EXPECT_NE(full["appreciation"]["entry"], 0) << "the first cheer of a scene is never entry 0";
  // It showed during the last swipe, at most 0.6 s ago, and stays 3.1 s.
  ASSERT_TRUE(play("wait 2.4"));
  EXPECT_EQ(dump()["level"]["appreciation"]["active"], true);
  ASSERT_TRUE(play("wait 1"));
  EXPECT_EQ(dump()["level"]["appreciation"]["active"], false) << "hidden again";
}

TEST_F(LevelReplay, TheDumpListsTheToastsShownAndWhetherOneIsShowing) {
  boot(3, "none");  // closet 3: storage 1 is locked behind a rewarded ad, and none is ready
  ASSERT_TRUE(play("tap @closet\nwait 1.5"));
  const nlohmann::json before = dump()["toast"];
  ASSERT_TRUE(before.is_object());
  EXPECT_TRUE(before["shown"].empty());
  EXPECT_EQ(before["alpha"], 0);

  ASSERT_TRUE(play("tap @storage:1\nwait 1\ntap @storage:1\nwait 1"));
  const nlohmann::json showing = dump()["toast"];
  ASSERT_EQ(showing["shown"].size(), 2u);
  for (const auto& toast : showing["shown"]) {
    EXPECT_EQ(toast["text"], "Ad not Available !");
    EXPECT_EQ(toast["seconds"], 2);
  }
  EXPECT_EQ(showing["shown"][1]["frame"].get<long>() - showing["shown"][0]["frame"].get<long>(), 62)
      << "one second and the tap's two frames apart";
  EXPECT_EQ(showing["text"], "Ad not Available !");
  EXPECT_EQ(showing["alpha"], 1);

  ASSERT_TRUE(play("wait 3"));
  const nlohmann::json after = dump()["toast"];
  EXPECT_EQ(after["alpha"], 0) << "faded out";
  EXPECT_EQ(after["shown"].size(), 2u);
}

// A refused swipe with no basket selected points arrows at the baskets that fit; where all of
// them lie off the bar's view (closet 9's ice-cream basket, the bar's last, beside its
// ice-cream storage 1; at 3:4 cut in half at its edge), the bar scrolls the nearest in whole, so
// the player sees an arrow and can tap it at once. Where one already shows (the boxes' basket 0 for
// the box storage 0), the bar stays.
TEST_F(LevelReplay, ARefusalWhoseFittingBasketsLieOffTheBarBringsTheNearestIntoView) {
  struct Case {
    const char* screen;
    int storage;
    int fitting;
    bool scrolls;
  } cases[] = {
      {"1080x1920", 1, 3, true},
      {"1080x2400", 1, 3, true},
      {"1536x2048", 1, 3, true},  // cut in half at the bar's edge: its arrow too
      {"1080x2400", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + ", storage " + std::to_string(c.storage));
    ASSERT_NO_FATAL_FAILURE(bootSession(9, "all"));
    const std::string size = c.screen;
    engine().setScreenSize(
        {std::stof(size.substr(0, size.find('x'))), std::stof(size.substr(size.find('x') + 1))});
    const std::string storage = std::to_string(c.storage);
    ASSERT_TRUE(play("wait 1\ntap @closet\nwait 2\ntap @storage:" + storage + "\nwait 1.6"));
    const nlohmann::json before = dump();
    const auto whole = [](const nlohmann::json& d, int slot) {
      const nlohmann::json &r = d["screen"]["baskets"][slot]["rect"],
                           &view = d["screen"]["basketBar"]["view"];
      return r[0] >= view[0].get<float>() - 1 && r[2] <= view[2].get<float>() + 1;
    };
    EXPECT_EQ(whole(before, c.fitting), !c.scrolls);
    ASSERT_TRUE(play("swipe @cell:" + storage + ":0,0,0 @cell:" + storage + ":1,0,0\nwait 1"));
    const nlohmann::json after = dump();
    EXPECT_EQ(after["level"]["baskets"][c.fitting]["arrowShown"], true);
    EXPECT_TRUE(whole(after, c.fitting)) << "the arrowed basket is not whole in the bar's view";
    EXPECT_EQ(after["screen"]["basketBar"]["scroll"] != before["screen"]["basketBar"]["scroll"],
              c.scrolls);
    // The finger taps it where it is: the bar needs no drag.
    ASSERT_TRUE(play("tap @basket:" + std::to_string(c.fitting) + "\nwait 0.5"));
    EXPECT_EQ(dump()["level"]["baskets"][c.fitting]["selected"], true);
  }
}
