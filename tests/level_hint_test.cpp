// The Hint button of the game scene: what it costs, what an ad does for it, what the dump and
// the analytics show, all through a finger's input on the shipped closet 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "closet/basket.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/ui/image.h"
#include "feedback/animations.h"
#include "game/game_manager.h"
#include "menus/coins_manager.h"
#include "session/state_dump.h"
#include "tests/random_closet_states.h"
#include "tests/session_fixture.h"
#include "values/pref_keys.h"

namespace {

class LevelHint : public SessionTest {
 protected:
  nlohmann::json dump() const {
    return nlohmann::json::parse(replay::StateDump::write(session_->engine()));
  }
  /// The screen the session is booted at.
  eng::Vec2 screen_{1080, 1920};
  void boot(int closet, const char* ads) {
    ASSERT_NO_FATAL_FAILURE(bootSession(closet, ads));
    engine().setScreenSize(screen_);
  }
  /// Closet 1 opened with `coins` stored, ads as `ads`; then `script`.
  void openWith(int coins, const char* ads, const std::string& script, int closet = 1) {
    ASSERT_NO_FATAL_FAILURE(boot(closet, ads));
    eng::Prefs::SetInts({{"Coins", coins}, {"HintsUsed", 0}});
    ASSERT_TRUE(play("wait 1\ntap @closet\nwait 2\n" + script));
  }
  GameManager& gm() const {
    return *eng::Engine::current().mainCamera()->node().getComponent<GameManager>();
  }
  static std::string cell(int storage, eng::IVec3 c) {
    return "@cell:" + std::to_string(storage) + ":" + std::to_string(c.x) + "," +
           std::to_string(c.y) + "," + std::to_string(c.z);
  }
  int focused() const {
    const Storage* s = gm().currentStorage.get();
    return gm().detectingPlacement && s ? s->node().siblingIndex() : -1;
  }
  /// The finger focuses storage `i`: back to the closet view first, then taps until it opens
  /// (a frozen one takes a few).
  ::testing::AssertionResult focus(int i) {
    if (focused() == i) return ::testing::AssertionSuccess();
    if (focused() >= 0 && !play("tap @hud:back\nwait 1.5"))
      return ::testing::AssertionFailure() << "back";
    // A player waits for the cheer of a filled storage to go before tapping under it.
    for (int w = 0; w < 10 && dump()["level"]["appreciation"]["active"]; ++w)
      if (!play("wait 0.5")) return ::testing::AssertionFailure() << "wait";
    for (int taps = 0; taps < 8 && focused() != i; ++taps)
      if (!play("tap @storage:" + std::to_string(i) + "\nwait 1.6"))
        return ::testing::AssertionFailure() << "storage " << i;
    if (focused() != i) return ::testing::AssertionFailure() << "storage " << i << " never opens";
    return ::testing::AssertionSuccess();
  }
  /// The finger puts the selected basket `basket`'s next item into storage `storage` at `hit`.
  ::testing::AssertionResult placeItem(int storage, int basket, eng::IVec3 hit) {
    if (auto focusing = focus(storage); !focusing) return focusing;
    const eng::Node* selected = gm().currentBasket ? gm().currentBasket->node().parent() : nullptr;
    if ((!selected || selected->siblingIndex() != basket) &&
        !play("tap @basket:" + std::to_string(basket) + "\nwait 0.5"))
      return ::testing::AssertionFailure() << "basket " << basket;
    const int before = gm().placedItems;
    if (!play("tap " + cell(storage, hit) + "\nwait 0.6"))
      return ::testing::AssertionFailure() << "cell";
    if (gm().placedItems != before + 1)
      return ::testing::AssertionFailure()
             << "no item went in at " << cell(storage, hit) << " with basket " << basket << ": "
             << dump()["level"].dump();
    return ::testing::AssertionSuccess();
  }
  static int hintEvents(const nlohmann::json& d) {
    int n = 0;
    for (const auto& e : d["analytics"])
      if (e.contains("design") &&
          e["design"].get<std::string>().find(":Hint:") != std::string::npos)
        ++n;
    return n;
  }
};

}  // namespace

TEST_F(LevelHint, ItIsShownOnlyOnceTheClosetIsOpen) {
  ASSERT_NO_FATAL_FAILURE(bootSession(1, "all"));
  ASSERT_TRUE(play("wait 1"));
  EXPECT_FALSE(dump()["level"]["hud"]["hintShown"]);
  ASSERT_TRUE(play("tap @closet\nwait 2"));
  EXPECT_TRUE(dump()["level"]["hud"]["hintShown"]);
}

TEST_F(LevelHint, FiftyCoinsPayForAHintStoredWithItsUseAndTheCounterCountsDown) {
  ASSERT_NO_FATAL_FAILURE(openWith(65, "all", "press HintButton\nframes 2"));
  nlohmann::json d = dump();
  EXPECT_EQ(d["prefs"]["Coins"], 15);
  EXPECT_EQ(d["prefs"]["HintsUsed"], 1);
  EXPECT_TRUE(d["level"]["hint"]["shown"]);
  EXPECT_EQ(d["level"]["hint"]["cost"], 50);
  ASSERT_FALSE(d["level"]["hint"]["move"].is_null());
  EXPECT_EQ(hintEvents(d), 1);
  EXPECT_EQ(d["menu"]["coins"]["shown"], 65) << "the counter has not moved yet";
  ASSERT_TRUE(play("wait 1.3"));
  d = dump();
  const int shown = d["menu"]["coins"]["shown"];
  EXPECT_LT(shown, 65);
  EXPECT_GE(shown, 15);
  ASSERT_TRUE(play("wait 1"));
  EXPECT_EQ(dump()["menu"]["coins"]["shown"], 15);
  EXPECT_TRUE(d["ads"].size() == 1) << "no ad is asked for: " << d["ads"];
}

TEST_F(LevelHint, WithTooFewCoinsARewardedAdPaysAndADeclinedOrMissingOneGivesNothing) {
  struct Case {
    const char* what;
    const char* ads;
    const char* outcome;  // how the next shown ad ends, or none
    bool hint;
    bool toast;
  } cases[] = {
      {"rewarded", "all", "ad reward\n", true, false},
      {"declined", "all", "ad decline\n", false, false},
      {"no ad ready", "none", "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(
        openWith(49, c.ads, std::string(c.outcome) + "press HintButton\nwait 1"));
    const nlohmann::json d = dump();
    EXPECT_EQ(d["prefs"]["Coins"], 49) << "an ad's hint costs no coins";
    EXPECT_EQ(d["level"]["hint"]["shown"], c.hint);
    EXPECT_EQ(d["level"]["hint"]["cost"], 0);
    EXPECT_EQ(d["prefs"]["HintsUsed"], c.hint ? 1 : 0);
    EXPECT_EQ(hintEvents(d), c.hint ? 1 : 0);
    EXPECT_EQ(d["toast"]["text"] == "Ad not Available !", c.toast) << d["toast"];
  }
}

// A player who follows hints alone, from a random mid-level state of every closet: press Hint,
// do what the hand shows first, where it shows it, and press again, until the level is done.
// The coins the player saved pay while they last, then rewarded ads.
class HintFollower : public LevelHint {
 protected:
  struct Hand {
    bool shown = false;
    std::string at;
    eng::Vec2 point{0};
  };
  /// The hand as the dump's level.hint.guide shows it, read from the guide for every frame.
  Hand hand() const {
    const HintGuide* guide = gm().hintGuide.get();
    Hand h;
    h.shown = guide && guide->shown();
    if (h.shown) h.at = guide->pointsAt();
    if (guide) h.point = guide->screenPoint();
    return h;
  }
  static bool sameCells(nlohmann::json a, nlohmann::json b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
  }
  bool onScreen(eng::Vec2 p) {
    const eng::Vec2 size = engine().screenSize();
    return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
  }
  static std::string point(eng::Vec2 p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  /// Frames pass until the level takes the next touch: no camera move, no cheer over the closet.
  void settle() {
    for (int i = 0; i < 40 && !gm().isLevelOver; ++i) {
      const GameManager& level = gm();
      const eng::Image* cheer =
          level.animations ? level.animations->appriciationImg.get() : nullptr;
      const bool still = level.isClosetDetectable || level.detectingPlacement;
      if (still && !(cheer && cheer->node().activeSelf())) break;
      frames(6);
    }
  }
  /// The player's random moves, by finger: a model's random play, each item put where the
  /// finger puts it. `untilStuck` plays on until nothing more goes in, mostly a dead end.
  void playRandomly(std::mt19937& random, bool untilStuck) {
    const ClosetState start = gm().closetState();
    const int moves =
        untilStuck ? 4 * start.itemsLeft() : 1 + static_cast<int>(random() % start.itemsLeft());
    const ClosetState mid = randomMidLevel(start, random, moves);
    for (const PlacedItem& item : mid.items) {
      // Its footprint's first cell is hit only when the placement picks the same footprint
      // from there, so the model plays it first.
      ClosetState now = gm().closetState();
      int storage = -1;
      for (int i = 0; i < static_cast<int>(now.storages.size()); ++i)
        if (now.storages[i].index == mid.storages[item.storage].index) storage = i;
      ASSERT_GE(storage, 0);
      std::optional<eng::IVec3> hit;
      for (eng::IVec3 c : item.cells) {
        ClosetState trial = now;
        std::vector<eng::IVec3> claimed;
        if (!hit && place(trial, storage, item.basket, c, &claimed) && claimed == item.cells)
          hit = c;
      }
      // Left out: an item taken back in the model, and a move to a cell the camera does not show.
      if (!hit || !fingerReaches(now.storages[storage], *hit, false)) continue;
      ASSERT_TRUE(placeItem(now.storages[storage].index, item.basket, *hit));
    }
  }
  std::string recent_;  ///< the last hints followed, for a failure's message
  /// Presses Hint and does what the hand shows first; a failure names the step and the closet.
  ::testing::AssertionResult followOneHint(bool* tookBack) {
    if (CoinsManager::Coins() < GameManager::kHintCost && !play("ad reward"))
      return ::testing::AssertionFailure() << "ad";
    if (!play("press HintButton")) return ::testing::AssertionFailure() << "press HintButton";
    Hand h = hand();
    for (int i = 0; i < 30 && !h.shown; ++i, h = hand()) frames(1);
    if (!h.shown) return ::testing::AssertionFailure() << "no hand: " << dump()["level"]["hint"];
    const nlohmann::json level = dump()["level"];
    const nlohmann::json& hint = level["hint"];
    const bool back = !hint["takeBack"].empty();
    *tookBack = *tookBack || back;
    const int storage =
        back ? hint["takeBack"][0]["storage"].get<int>() : hint["move"]["storage"].get<int>();
    const int placed = level["placedItems"];
    const bool frozen = level["storages"][storage]["clickBehaviour"] ==
                        static_cast<int>(StorageClickBehaviour::breakIce);
    const std::string what = h.at + " at " + point(h.point) + " for " + hint.dump();
    recent_ = recent_.substr(recent_.size() > 4000 ? recent_.size() - 4000 : 0) + "\n" + what;
    // The player taps (presses, for the cells) where the hand rests once it has come to its
    // target.
    for (int still = 0, i = 0; still < 6 && i < 90; ++i) {
      frames(1);
      const Hand now = hand();
      if (now.at != h.at) break;
      still = glm::length(now.point - h.point) < 0.5f ? still + 1 : 0;
      h = now;
    }
    if (!onScreen(h.point)) return ::testing::AssertionFailure() << what << ": off the screen";
    if (!play("tap " + point(h.point))) return ::testing::AssertionFailure() << what;
    frames(2);
    settle();
    const nlohmann::json after = dump()["level"];
    bool done = true;
    if (h.at == "back") {
      done = after["isClosetDetectable"];
    } else if (h.at == "storage") {
      done = focused() == storage || frozen;  // a tap breaks a layer of ice
    } else if (h.at == "basket") {
      done = after["currentBasket"] == hint["move"]["basket"];
    } else if (h.at == "undo") {
      done = after["isUndoActive"];
    } else if (back) {
      // The first item to take back, and only that one.
      bool stays = false;
      for (const auto& item : after["storages"][storage]["items"])
        stays = stays || sameCells(item["points"], hint["takeBack"][0]["cells"]);
      done = after["placedItems"] == placed - 1 && !stays;
    } else {
      // One item, the hinted basket's, on the hinted cells.
      bool onTheCells = false;
      for (const auto& item : after["storages"][storage]["items"])
        onTheCells = onTheCells || (item["basket"] == hint["move"]["basket"] &&
                                    sameCells(item["points"], hint["move"]["cells"]));
      done = after["placedItems"] == placed + 1 && onTheCells;
    }
    if (!done)
      return ::testing::AssertionFailure()
             << what << " did nothing: placed " << placed << " -> " << after["placedItems"]
             << " undo " << after["isUndoActive"] << " " << after["storages"][storage].dump();
    return ::testing::AssertionSuccess();
  }
};

/// Closets whose random state the hints cannot finish yet, and the start of the reason. Mend one
/// and take its line off.
const std::map<int, std::string> kKnownFailures = {};

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers a few closets, one of them from a dead end: frames and the unoptimised
// search cost many times more there. The plain build plays them all.
const std::vector<int> kClosets = {1, 2, 3, 4};
#else
const std::vector<int> kClosets = [] {
  std::vector<int> all;
  for (int closet = 1; closet <= 74; ++closet) all.push_back(closet);
  return all;
}();
#endif

TEST_F(HintFollower, FollowingHintsAloneFinishesEveryClosetFromARandomMidLevelState) {
  // What the player saved from earlier levels.
  eng::Prefs::open(data_.path());
  eng::Prefs::SetInts({{PrefKeys::Coins.name, 1000}, {PrefKeys::HintsUsed.name, 0}});
  eng::Prefs::close();
  std::string deadEnds;
  for (int closet : kClosets) {
    SCOPED_TRACE("closet " + std::to_string(closet));
    // Rewarded videos only: no interstitial takes a storage tap.
    ASSERT_NO_FATAL_FAILURE(bootSession(closet, "video"));
    ASSERT_TRUE(play("wait 1\ntap @closet\nwait 2"));
    std::mt19937 random(26 + closet);  // each closet's state the same in every build
    ASSERT_NO_FATAL_FAILURE(playRandomly(random, closet % 2 == 0));
    bool tookBack = false;
    std::string why;
    recent_.clear();
    // Hints that go round: this many in a row neither put in nor take back an item (Back, the
    // storage, its ice, the basket and Undo take a few).
    constexpr int kMostStepsWithoutAnItem = 16;
    for (int idle = 0, placed = -1; !gm().isLevelOver && why.empty();) {
      idle = gm().placedItems == placed ? idle + 1 : 0;
      placed = gm().placedItems;
      if (idle == kMostStepsWithoutAnItem) {
        why = "no end: the hints go round";
      } else if (auto followed = followOneHint(&tookBack); !followed) {
        why = followed.message();
      }
    }
    if (tookBack) deadEnds += " " + std::to_string(closet);
    const auto known = kKnownFailures.find(closet);
    if (known == kKnownFailures.end()) {
      EXPECT_EQ(why, "") << "the last hints:" << recent_;
      EXPECT_EQ(gm().placedItems, gm().totalItems);
    } else {
      EXPECT_EQ(why.rfind(known->second, 0), 0u)
          << "listed as failing with \"" << known->second << "\" but "
          << (why.empty() ? "finishes: take it off the list" : "says: " + why);
    }
  }
  EXPECT_NE(deadEnds, "") << "no state was a dead end";
  ::testing::Test::RecordProperty("takeBackFirst", deadEnds);
  std::printf("closets with a take-back first:%s\n", deadEnds.c_str());
}

// The hand of a hint, frame by frame on the real game scene: it taps the hinted storage where the
// screen section says the storage is, then the basket where a tap takes it, in the bar's view,
// then swipes from the first of the move's cells; the player's next touch sends it away.
namespace {

struct Shape {
  const char* name;
  eng::Vec2 size;
};

/// Whether two screen rectangles [xMin, yMin, xMax, yMax] share more than an edge.
bool overlap(const nlohmann::json& a, const nlohmann::json& b) {
  constexpr float kEdge = 0.5f;
  return std::min(a[2].get<float>(), b[2].get<float>()) >
             std::max(a[0].get<float>(), b[0].get<float>()) + kEdge &&
         std::min(a[3].get<float>(), b[3].get<float>()) >
             std::max(a[1].get<float>(), b[1].get<float>()) + kEdge;
}

/// Whether screen point `p` lies inside rectangle `r` [xMin, yMin, xMax, yMax].
bool inside(const nlohmann::json& p, const nlohmann::json& r) {
  return p[0] >= r[0] && p[0] <= r[2] && p[1] >= r[1] && p[1] <= r[3];
}

/// Whether the circle in square `ring` covers more than an edge of rectangle `r`.
bool ringCrosses(const nlohmann::json& ring, const nlohmann::json& r) {
  constexpr float kEdge = 0.5f;
  const float cx = (ring[0].get<float>() + ring[2].get<float>()) / 2;
  const float cy = (ring[1].get<float>() + ring[3].get<float>()) / 2;
  const float radius = (ring[2].get<float>() - ring[0].get<float>()) / 2;
  const float dx = std::clamp(cx, r[0].get<float>(), r[2].get<float>()) - cx;
  const float dy = std::clamp(cy, r[1].get<float>(), r[3].get<float>()) - cy;
  return std::sqrt(dx * dx + dy * dy) < radius - kEdge;
}

}  // namespace

/// The hint's hand at every phone shape: it shows each step where a finger makes it, and its
/// picture lies on the screen over no control but the one it points at.
class HintHand : public LevelHint, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    LevelHint::SetUp();
    screen_ = GetParam().size;
  }
  /// The hand's picture in dump `d`, pointing at `at`, covers no other control: no button shown
  /// on the screen but its own, and no basket in the bar's view but the one it taps.
  static void expectNothingElseCovered(const nlohmann::json& d, const std::string& at, int basket) {
    const nlohmann::json& hand = d["level"]["hint"]["guide"]["hand"]["rect"];
    const nlohmann::json& size = d["screen"]["size"];
    const nlohmann::json& point = d["level"]["hint"]["guide"]["screen"];
    SCOPED_TRACE("the hand's point " + point.dump());
    EXPECT_TRUE(point[0] >= 0 && point[1] >= 0 && point[0] <= size[0] && point[1] <= size[1])
        << "the hand on " << at << " points off the screen";
    EXPECT_TRUE(hand[0] >= -0.5f && hand[1] >= -0.5f && hand[2] <= size[0].get<float>() + 0.5f &&
                hand[3] <= size[1].get<float>() + 0.5f)
        << "the hand on " << at << " at " << hand << " leaves the screen";
    // The ripple's ring round the fingertip, fully grown: a circle in that square.
    const nlohmann::json& ring = d["level"]["hint"]["guide"]["hand"]["ring"];
    const std::string own = at == "back" ? "BackButton" : at == "undo" ? "UndoButton" : "";
    const nlohmann::json screen = nlohmann::json::array({0, 0, size[0], size[1]});
    for (const auto& b : d["screen"]["buttons"]) {
      if (!b["shown"] || b["name"] == own || !overlap(b["rect"], screen)) continue;
      EXPECT_FALSE(overlap(hand, b["rect"])) << "the hand on " << at << " at " << hand << " covers "
                                             << b["name"] << " at " << b["rect"];
      EXPECT_FALSE(ringCrosses(ring, b["rect"])) << "the ring on " << at << " at " << ring
                                                 << " covers " << b["name"] << " at " << b["rect"];
      EXPECT_FALSE(inside(point, b["rect"]))
          << "the hand on " << at << " points under " << b["name"] << " at " << b["rect"];
    }
    const nlohmann::json& view = d["screen"]["basketBar"]["view"];
    const nlohmann::json& baskets = d["screen"]["baskets"];
    for (int i = 0; i < static_cast<int>(baskets.size()); ++i) {
      const nlohmann::json& r = baskets[i]["rect"];
      if ((at == "basket" && i == basket) || !overlap(r, view)) continue;
      const nlohmann::json shown =
          nlohmann::json::array({std::max(r[0].get<float>(), view[0].get<float>()),
                                 std::max(r[1].get<float>(), view[1].get<float>()),
                                 std::min(r[2].get<float>(), view[2].get<float>()),
                                 std::min(r[3].get<float>(), view[3].get<float>())});
      EXPECT_FALSE(overlap(hand, shown))
          << "the hand on " << at << " at " << hand << " covers basket " << i << " at " << shown;
      EXPECT_FALSE(ringCrosses(ring, shown))
          << "the ring on " << at << " at " << ring << " covers basket " << i << " at " << shown;
      EXPECT_FALSE(inside(point, shown))
          << "the hand on " << at << " points under basket " << i << " at " << shown;
    }
  }
  /// Follows the hand until it has pointed at `count` targets in turn; checks each point.
  std::vector<std::string> follow(size_t count) {
    const GameManager::ShownHint hint = gm().hint;
    const bool back = !hint.takeBack.empty();
    const int storage = back ? hint.takeBack.front().storage : hint.move->storage;
    const std::vector<eng::IVec3> cells = back ? hint.takeBack.front().cells : hint.move->cells;
    std::vector<std::string> order;
    for (int frame = 0; frame < 600 && order.size() < count; ++frame) {
      frames(1);
      const nlohmann::json d = dump();
      const nlohmann::json& guide = d["level"]["hint"]["guide"];
      if (!guide["shown"]) {
        ADD_FAILURE() << "frame " << frame << ": the hand went by itself";
        break;
      }
      const std::string at = guide["pointsAt"];
      expectNothingElseCovered(d, at, back ? -1 : hint.move->basket);
      if (!order.empty() && order.back() == at) continue;
      order.push_back(at);
      const float x = guide["screen"][0], y = guide["screen"][1];
      SCOPED_TRACE(at + " at " + guide["screen"].dump());
      if (at == "storage") {
        const auto& r = d["screen"]["storages"][storage];
        EXPECT_TRUE(!r.is_null() && x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3]) << r;
      } else if (at == "basket") {
        const auto& basket = d["screen"]["baskets"][hint.move->basket];
        EXPECT_TRUE(basket["inView"]) << basket;
        // Whole in the bar's view, but for the sliver the arrows allow too.
        const nlohmann::json& view = d["screen"]["basketBar"]["view"];
        const float sliver =
            0.1f * (basket["rect"][2].get<float>() - basket["rect"][0].get<float>());
        EXPECT_TRUE(basket["rect"][0] >= view[0].get<float>() - sliver &&
                    basket["rect"][2] <= view[2].get<float>() + sliver)
            << "the hinted basket at " << basket["rect"] << " is cut at the bar's edge " << view;
        EXPECT_NEAR(x, basket["point"][0].get<float>(), 1.5f) << basket;
        EXPECT_NEAR(y, basket["point"][1].get<float>(), 1.5f) << basket;
      } else if (at == "back" || at == "undo") {
        const auto& r = d["screen"]["hud"][at]["rect"];
        EXPECT_TRUE(d["screen"]["hud"][at]["shown"]);
        EXPECT_TRUE(x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3]) << r;
      } else if (at == "cells" && focused() == storage) {
        const Storage* s = gm().storages->child(storage)->getComponent<Storage>();
        const eng::Node* unit = cellAt(*s->node().child(1), cells.front());
        EXPECT_TRUE(unit);
        if (!unit) continue;
        const eng::Vec3 p =
            eng::Engine::current().mainCamera()->worldToScreenPoint(cellAimPoint(*unit));
        EXPECT_NEAR(x, p.x, 1.5f);
        EXPECT_NEAR(y, p.y, 1.5f);
      }
    }
    return order;
  }
  /// A first move the search says leaves the closet unfinishable, made by the finger, in the
  /// first closet from 1 up that has one; the storage it went in stays in view.
  void makeADeadEnd() {
    std::optional<SearchMove> blocking;
    for (int closet = 1; closet <= 20 && !blocking; ++closet) {
      ASSERT_NO_FATAL_FAILURE(boot(closet, "none"));
      eng::Prefs::SetInts({{"Coins", 1000}, {"HintsUsed", 0}});
      ASSERT_TRUE(play("wait 1\ntap @closet\nwait 2"));
      const ClosetState start = gm().closetState();
      SearchOptions options;
      options.placementLimit = kHintPlacementLimit;
      for (int s = 0; s < static_cast<int>(start.storages.size()) && !blocking; ++s)
        for (int b = 0; b < static_cast<int>(start.baskets.size()) && !blocking; ++b)
          for (int i = 0; i < static_cast<int>(start.storages[s].cells.size()) && !blocking; ++i) {
            const eng::IVec3 at = cellAddressOf(start.storages[s].dims, i);
            ClosetState trial = start;
            if (!mayGoIn(trial.storages[s], trial.baskets[b]) ||
                !fingerReaches(trial.storages[s], at, false) || !place(trial, s, b, at))
              continue;
            if (!findHint(trial, options).takeBack.empty())
              blocking = SearchMove{start.storages[s].index, b, at, {}};
          }
    }
    ASSERT_TRUE(blocking) << "no closet has a dead end one move in";
    ASSERT_TRUE(placeItem(blocking->storage, blocking->basket, blocking->hit));
  }
  void expectGoneAtTheNextTouch() {
    // Around again until the player touches the screen.
    ASSERT_TRUE(play("wait 3"));
    EXPECT_TRUE(dump()["level"]["hint"]["guide"]["shown"]);
    ASSERT_TRUE(play("tap 5,5"));
    const nlohmann::json guide = dump()["level"]["hint"]["guide"];
    EXPECT_FALSE(guide["shown"]);
    EXPECT_TRUE(guide["pointsAt"].is_null());
  }
};

TEST_P(HintHand, InTheClosetViewItTapsTheStorageThenTheBasketThenSwipesUntilTheNextTouch) {
  ASSERT_NO_FATAL_FAILURE(openWith(200, "all", "press HintButton"));
  ASSERT_TRUE(gm().hint.move);
  EXPECT_EQ(follow(3), (std::vector<std::string>{"storage", "basket", "cells"}));
  expectGoneAtTheNextTouch();
}

TEST_P(HintHand, ABasketTheBarCutsAtItsEdgeIsBroughtInWhole) {
  // Closet 58's first hint takes its fourth basket, which a 3:4 bar cuts at its right edge.
  ASSERT_NO_FATAL_FAILURE(openWith(200, "all", "press HintButton", 58));
  ASSERT_TRUE(gm().hint.move);
  EXPECT_EQ(follow(3), (std::vector<std::string>{"storage", "basket", "cells"}));
}

TEST_P(HintHand, WithTheStorageFocusedItTapsTheBasketThenSwipesFromTheFirstCell) {
  ASSERT_NO_FATAL_FAILURE(openWith(200, "all", "press HintButton\nframes 2"));
  ASSERT_TRUE(gm().hint.move);
  ASSERT_TRUE(focus(gm().hint.move->storage));
  ASSERT_TRUE(play("press HintButton"));
  ASSERT_TRUE(gm().hint.move);
  ASSERT_EQ(focused(), gm().hint.move->storage) << "the hint keeps to the storage focused";
  EXPECT_EQ(follow(2), (std::vector<std::string>{"basket", "cells"}));
  expectGoneAtTheNextTouch();
}

TEST_P(HintHand, FromADeadEndItTapsUndoThenPressesTheItemsToTakeBack) {
  ASSERT_NO_FATAL_FAILURE(makeADeadEnd());
  ASSERT_TRUE(play("press HintButton"));
  ASSERT_FALSE(gm().hint.takeBack.empty());
  EXPECT_EQ(follow(2), (std::vector<std::string>{"undo", "cells"}));
  expectGoneAtTheNextTouch();
}

TEST_P(HintHand, FromADeadEndInTheClosetViewItTapsTheStorageAloneAndUndoOnceItIsInView) {
  ASSERT_NO_FATAL_FAILURE(makeADeadEnd());
  ASSERT_TRUE(play("tap @hud:back\nwait 1.5"));
  ASSERT_TRUE(gm().isClosetDetectable);
  ASSERT_TRUE(play("press HintButton"));
  ASSERT_FALSE(gm().hint.takeBack.empty());
  // Undo is not on the screen in the closet view: the storage goes round alone.
  EXPECT_EQ(follow(2), (std::vector<std::string>{"storage"}));
  const nlohmann::json guide = dump()["level"]["hint"]["guide"];
  ASSERT_TRUE(play("tap " + std::to_string(guide["screen"][0].get<float>()) + "," +
                   std::to_string(guide["screen"][1].get<float>())));
  for (int frame = 0; frame < 240 && !dump()["level"]["hint"]["guide"]["shown"]; ++frame) frames(1);
  EXPECT_EQ(focused(), gm().hint.takeBack.front().storage);
  EXPECT_EQ(follow(2), (std::vector<std::string>{"undo", "cells"}));
}

TEST_P(HintHand, WithAnotherStorageInViewItTapsBackAloneThenTheStorageAndFollowingItPutsTheItemIn) {
  // Closet 1's egg storage (1) filled by hints while it is in view, until a hint names another.
  ASSERT_NO_FATAL_FAILURE(openWith(1000, "none", ""));
  ASSERT_TRUE(focus(1));
  for (int step = 0; step < 10; ++step) {
    ASSERT_TRUE(play("press HintButton\nframes 2"));
    ASSERT_TRUE(gm().hint.move);
    if (gm().hint.move->storage != 1) break;
    ASSERT_TRUE(placeItem(1, gm().hint.move->basket, gm().hint.move->hit));
  }
  const SearchMove move = *gm().hint.move;
  ASSERT_NE(move.storage, 1);
  ASSERT_EQ(focused(), 1);
  {
    // The hinted storage lies off the screen from here, and a tap on a storage is not taken.
    const nlohmann::json d = dump();
    const nlohmann::json& r = d["screen"]["storages"][move.storage];
    const nlohmann::json& size = d["screen"]["size"];
    ASSERT_FALSE(r.is_null());
    const float x = (r[0].get<float>() + r[2].get<float>()) / 2;
    const float y = (r[1].get<float>() + r[3].get<float>()) / 2;
    EXPECT_TRUE(x < 0 || y < 0 || x > size[0] || y > size[1])
        << "its middle is on the screen: " << r;
  }
  ASSERT_TRUE(play("press HintButton"));
  // The player taps where the hand rests on the first step it shows, each time it comes back.
  std::vector<std::string> tapped;
  for (int step = 0; step < 6 && (tapped.empty() || tapped.back() != "cells"); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::string at;
    nlohmann::json point;
    for (int frame = 0, still = 0; frame < 300 && still < 6; ++frame) {
      frames(1);
      const nlohmann::json d = dump();
      const nlohmann::json& guide = d["level"]["hint"]["guide"];
      if (!guide["shown"]) continue;
      if (at.empty()) at = guide["pointsAt"];
      if (guide["pointsAt"] != at) break;
      expectNothingElseCovered(d, at, move.basket);
      still = point == guide["screen"] ? still + 1 : 0;
      point = guide["screen"];
    }
    ASSERT_FALSE(at.empty()) << "the hand does not come back after "
                             << ::testing::PrintToString(tapped);
    if (at == "storage") {
      EXPECT_TRUE(gm().isClosetDetectable) << "the storage is shown only in the closet view";
      const nlohmann::json r = dump()["screen"]["storages"][move.storage];
      EXPECT_TRUE(inside(point, r)) << point << " is not on storage " << move.storage << " " << r;
    }
    tapped.push_back(at);
    ASSERT_TRUE(play("tap " + std::to_string(point[0].get<float>()) + "," +
                     std::to_string(point[1].get<float>())));
  }
  ASSERT_GE(tapped.size(), 2u);
  EXPECT_EQ(tapped[0], "back");
  EXPECT_EQ(tapped[1], "storage");
  EXPECT_EQ(tapped.back(), "cells");
  ASSERT_TRUE(play("wait 0.6"));
  bool putIn = false;
  const nlohmann::json after = dump()["level"]["storages"][move.storage];
  for (const auto& item : after["items"]) {
    std::vector<std::vector<int>> cells = item["points"], hinted;
    for (eng::IVec3 c : move.cells) hinted.push_back({c.x, c.y, c.z});
    std::sort(cells.begin(), cells.end());
    std::sort(hinted.begin(), hinted.end());
    putIn = putIn || (item["basket"] == move.basket && cells == hinted);
  }
  EXPECT_TRUE(putIn) << "no item of basket " << move.basket << " on the hinted cells "
                     << dump()["level"]["hint"]["move"] << " after "
                     << ::testing::PrintToString(tapped) << ": " << after;
}

INSTANTIATE_TEST_SUITE_P(EveryShape, HintHand,
                         ::testing::Values(Shape{"1080x1920", {1080, 1920}},
                                           Shape{"1080x2400", {1080, 2400}},
                                           Shape{"1536x2048", {1536, 2048}},
                                           Shape{"412x915", {412, 915}}),
                         [](const auto& info) { return std::string(info.param.name); });
