// A seeded random-input soak over every closet of the content: the game is booted into the
// level and driven frame by frame with taps on the closet, storages, baskets and the HUD,
// swipes over the focused storage, waits and ad outcomes (a skip, or a reward collected, moves
// on to the next closet, which the run goes on playing as a new level; the home screen's menu
// buttons are kept out of its way). After every frame the level's bookkeeping must agree with
// its grids:
//   items      the baskets' itemCount plus placedItems is totalItems (once baskets are spawned);
//   cells      every active "placed" cell of a storage, except the cells of the focused storage
//              still pending in listA (an item just taken back keeps its tag until the commit),
//              belongs to exactly one of that storage's ItemInfo records, and every cell of a
//              record is an active "placed" cell;
//   capacity   placeItemInGrid lowers a storage's capacity by the item's cells and
//              UndoItemInGrid raises it by the same record's cells, so for every storage
//              capacity == the capacity it started the level with (which is totalCapacity)
//              - the sum of points.size() over its itemInfoList, and totalCapacity never moves.
// A failure names the closet, the seed and the frame and prints the last actions as replay
// script lines, then the state dump; the run is deterministic, so the same seed repeats it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "closet/basket.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "game/game_manager.h"
#include "menus/main_menu.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_targets.h"
#include "session/state_dump.h"
#include "tests/temp_folder.h"
#include "values/global_values.h"

namespace {

/// Each closet plays fresh levels, seed after seed, until it has had kFramesPerCloset frames:
/// 6 x 16,667 = 100,002 frames. tests/run-soak sets CLOSET_SOAK_FRAMES, the frames over all
/// closets, for a long soak.
/// A level ends kFramesAfterCompletion frames after its last item went in (input goes on
/// while the level-over sequence plays), or after kMaxFramesPerRun frames, which is long
/// enough for the 111 s interstitial pacing to come round.
constexpr int kClosets = 6;
constexpr long kFramesPerCloset = 16667;
constexpr long kMaxFramesPerRun = 7200;
constexpr long kFramesAfterCompletion = 360;
constexpr size_t kActionsShown = 20;

GameManager* levelController() {
  eng::Camera* cam = eng::Engine::current().mainCamera();
  return cam ? cam->node().getComponent<GameManager>() : nullptr;
}

std::vector<Storage*> storagesOf(const GameManager& gm) {
  std::vector<Storage*> out;
  if (const eng::Node* list = gm.storages.get())
    for (const auto& n : list->children())
      if (Storage* s = n->getComponent<Storage>()) out.push_back(s);
  return out;
}

std::vector<Basket*> basketsOf(const GameManager& gm) {
  std::vector<Basket*> out;
  if (const eng::Node* panel = gm.contentPanel.get())
    for (const auto& cell : panel->children())
      if (eng::Node* n = cell->child(0))
        if (Basket* b = n->getComponent<Basket>()) out.push_back(b);
  return out;
}

std::string str(eng::IVec3 p) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}

std::string point(eng::Vec2 p) {
  std::ostringstream s;
  s.precision(1);
  s << std::fixed << p.x << ',' << p.y;
  return s.str();
}

/// One level of one closet under random input.
class SoakRun {
 public:
  SoakRun(int closet, uint32_t seed) : closet_(closet), seed_(seed), rng_(seed) {}

  /// What the runs got the game to do, so that a soak that no longer reaches play shows.
  struct Reached {
    long frames = 0;
    int levels = 0, placed = 0, takenBack = 0, focuses = 0, completions = 0;
    size_t adRequests = 0;
    void add(const Reached& r) {
      frames += r.frames, levels += r.levels, placed += r.placed, takenBack += r.takenBack;
      focuses += r.focuses, completions += r.completions, adRequests += r.adRequests;
    }
  };
  const Reached& reached() const { return reached_; }

  /// Boots and plays at most `frames` frames; false (with the failure already reported) when
  /// an invariant broke.
  bool play(long frames) {
    frameLimit_ = std::min(frames, kMaxFramesPerRun);
    std::string error;
    headless::AdPolicy ads;  // every format ready
    session_ = headless::boot({data_.path(), CLOSET_SOURCE_DIR "/content", closet_}, ads, &error);
    if (!session_) return fail("boot: " + error);
    contentErrorsAtStart_ = eng::Resources::contentErrors().size();
    while (frame_ < frameLimit_ && !failed_) {
      keepMenuOutOfTheWay();
      act();
    }
    reached_.frames = frame_;
    reached_.levels = 1;
    reached_.adRequests = session_->ads().requests().size();
    return !failed_;
  }

 private:
  // ---- input ---------------------------------------------------------------------------------
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  float between(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng_() % 100001) / 100000.0f;
  }

  /// Half the actions play towards the end of the level, so that levels do get full; the
  /// other half is a mix that leans on what the state invites (the closet while shut, storages
  /// in the closet view, swipes and baskets while a storage is focused) but keeps every action
  /// possible in every state: taps that do nothing there are part of the soak.
  void act() {
    GameManager* gm = levelController();
    if (!gm) return wait(1 + static_cast<long>(below(10)));
    if (below(2) == 0) return playOn(*gm);
    const uint32_t roll = below(100);
    const uint32_t storage = below(storageCount(*gm) + 1);  // one past the last now and then
    if (!gm->isClosetOpen && roll < 40) return tapTarget("@closet");
    if (!gm->detectingPlacement) {
      if (roll < 8) return tapTarget("@closet");
      if (roll < 55) return tapTarget("@storage:" + std::to_string(storage));
      if (roll < 65) return tapBasket(*gm);
      if (roll < 70) return tapTarget(below(2) ? "@hud:back" : "@hud:undo");
      if (roll < 80) return swipe(*gm);
      if (roll < 95) return wait(static_cast<long>(below(61)));
      return adOutcome();
    }
    if (roll < 3) return tapTarget("@closet");
    if (roll < 6) return tapTarget("@storage:" + std::to_string(storage));
    if (roll < 24) return tapBasket(*gm);
    if (roll < 28) return tapTarget("@hud:back");
    if (roll < 36) return tapTarget("@hud:undo");
    if (roll < 84) {
      // In undo mode half the swipes start on an item, so that items do come back out.
      const Storage* focused = gm->currentStorage.get();
      return swipe(
          *gm, gm->isUndoActive && focused && below(2) ? itemCell(*gm, *focused) : std::nullopt);
    }
    if (roll < 97) return wait(static_cast<long>(below(61)));
    adOutcome();
  }

  /// Storages and baskets whose type matches and that still take or hold something.
  static bool takes(const Storage& s, const Basket& b) {
    return b.itemType == s.storageType && b.itemCount > 0 && s.capacity > 0;
  }

  void playOn(const GameManager& gm) {
    if (!gm.isClosetOpen) return tapTarget("@closet");
    const std::vector<Storage*> storages = storagesOf(gm);
    const std::vector<Basket*> baskets = basketsOf(gm);
    auto anyBasketFor = [&](const Storage& s) {
      return std::any_of(baskets.begin(), baskets.end(),
                         [&](const Basket* b) { return takes(s, *b); });
    };
    if (!gm.detectingPlacement) {
      std::vector<uint32_t> open;
      for (uint32_t i = 0; i < storages.size(); ++i)
        if (anyBasketFor(*storages[i])) open.push_back(i);
      if (open.empty()) return wait(static_cast<long>(below(31)));
      return tapTarget("@storage:" +
                       std::to_string(open[below(static_cast<uint32_t>(open.size()))]));
    }
    const Storage* focused = gm.currentStorage.get();
    if (!focused || !anyBasketFor(*focused)) return tapTarget("@hud:back");
    if (gm.isUndoActive)  // take some back first, from a cell an item fills
      return below(2) ? swipe(gm, itemCell(gm, *focused)) : tapTarget("@hud:undo");
    // Now and then a storage that holds items goes into undo mode, so that playing on takes
    // items back too, not only the random mix.
    if (focused->capacity < focused->totalCapacity && below(12) == 0) return tapTarget("@hud:undo");
    const Basket* selected = gm.currentBasket.get();
    if (selected && takes(*focused, *selected)) return swipe(gm);
    std::vector<uint32_t> fitting;
    for (uint32_t i = 0; i < baskets.size(); ++i)
      if (takes(*focused, *baskets[i])) fitting.push_back(i);
    tapTarget("@basket:" + std::to_string(fitting[below(static_cast<uint32_t>(fitting.size()))]));
  }

  void adOutcome() {
    const bool reward = below(2) == 0;
    session_->setNextAdOutcome(reward);
    record(reward ? "ad reward" : "ad decline");
  }

  uint32_t storageCount(const GameManager& gm) const {
    return static_cast<uint32_t>(storagesOf(gm).size());
  }

  /// Half the time a basket whose items go into the focused storage, so that items do go in.
  void tapBasket(const GameManager& gm) {
    const std::vector<Basket*> baskets = basketsOf(gm);
    const Storage* focused = gm.detectingPlacement ? gm.currentStorage.get() : nullptr;
    std::vector<uint32_t> fitting;
    for (uint32_t i = 0; i < baskets.size(); ++i)
      if (focused && baskets[i]->itemType == focused->storageType) fitting.push_back(i);
    uint32_t i = below(static_cast<uint32_t>(baskets.size()) + 1);  // one past the end now and then
    if (!fitting.empty() && below(2) == 0)
      i = fitting[below(static_cast<uint32_t>(fitting.size()))];
    tapTarget("@basket:" + std::to_string(i));
  }

  void tapTarget(const std::string& target) {
    std::string why;
    const std::optional<eng::Vec2> p = replay::Targets::resolve(target, &why);
    if (!p) return wait(1);  // not there in this state (no baskets yet, no such storage)
    record("tap " + point(*p), target);
    session_->input().down(*p);
    if (!step()) return;
    session_->input().up();
    step();
  }

  /// A straight swipe between two random points of the focused storage's swipe rectangle
  /// (of the whole screen before any storage was focused), one move a frame.
  /// Where a finger finds a cell of one of the player's items in `focused`, if it can.
  std::optional<eng::Vec2> itemCell(const GameManager& gm, const Storage& focused) {
    const std::vector<Storage*> storages = storagesOf(gm);
    const auto at = std::find(storages.begin(), storages.end(), &focused);
    if (at == storages.end() || focused.itemInfoList.empty()) return std::nullopt;
    const auto& items = focused.itemInfoList;
    const eng::IVec3 c = items[below(static_cast<uint32_t>(items.size()))].points.front();
    std::string why;
    return replay::Targets::resolve("@cell:" + std::to_string(at - storages.begin()) + ":" +
                                        std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                                        std::to_string(c.z),
                                    &why);
  }

  /// From `from` (a random point of the swipe rectangle when none) to a random point of it.
  void swipe(const GameManager& gm, std::optional<eng::Vec2> from = std::nullopt) {
    eng::Vec2 lo = gm.storageInnerMin, hi = gm.storageInnerMax;
    if (hi.x <= lo.x || hi.y <= lo.y) lo = eng::Vec2(0), hi = session_->engine().screenSize();
    auto inside = [&] { return eng::Vec2{between(lo.x, hi.x), between(lo.y, hi.y)}; };
    const eng::Vec2 a = from.value_or(inside()), b = inside();
    const long moves = 1 + static_cast<long>(below(45));
    std::ostringstream seconds;
    seconds << static_cast<double>(moves) / 60.0;
    record("swipe " + point(a) + " " + point(b) + " " + seconds.str());
    session_->input().down(a);
    if (!step()) return;
    for (long i = 1; i <= moves; ++i) {
      session_->input().move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(moves)));
      if (!step()) return;
    }
    session_->input().up();
    step();
  }

  void wait(long frames) {
    record("frames " + std::to_string(frames));
    for (long i = 0; i < frames && step();) ++i;
  }

  /// Kept as the replay script line that does the same, with the frame it starts on.
  void record(const std::string& line, const std::string& target = {}) {
    actions_.push_back(line + "  # frame " + std::to_string(frame_) +
                       (target.empty() ? "" : ", " + target));
    if (actions_.size() > kActionsShown) actions_.pop_front();
  }

  /// The soak plays the level. The home screen's buttons lie over parts of the screen where its
  /// taps land, and a menu panel or another closet picked from the level grid would only take
  /// frames from the level, so they are put away once the menu has come up.
  void keepMenuOutOfTheWay() {
    eng::Node* canvas = GlobalValues::menuCanvas.get();
    const MainMenu* menu = canvas ? canvas->getComponent<MainMenu>() : nullptr;
    if (eng::Node* home = menu ? menu->homeIcons.get() : nullptr) home->setActive(false);
  }

  // ---- frames and checks ---------------------------------------------------------------------
  bool step() {
    if (failed_ || frame_ >= frameLimit_) return false;
    session_->engine().step(1 / 60.0f);
    ++frame_;
    return check();
  }

  bool check() {
    if (eng::Resources::contentErrors().size() != contentErrorsAtStart_)
      return fail("content error: " + eng::Resources::contentErrors().back());
    GameManager* gm = levelController();
    if (!gm) return true;
    if (gm != level_.get()) {
      // A fresh level controller: the level-complete screen (or a skip) moved on to the next
      // closet, whose storages start over.
      level_ = gm;
      startCapacity_.clear();
      lastPlaced_ = gm->placedItems;
      wasFocused_ = false;
    }
    tally(*gm);

    const std::vector<Basket*> baskets = basketsOf(*gm);
    if (!baskets.empty()) {
      int inBaskets = 0;
      for (const Basket* b : baskets) inBaskets += b->itemCount;
      if (inBaskets + gm->placedItems != gm->totalItems)
        return fail("items in baskets " + std::to_string(inBaskets) + " + placedItems " +
                    std::to_string(gm->placedItems) + " != totalItems " +
                    std::to_string(gm->totalItems));
    }

    const std::vector<Storage*> storages = storagesOf(*gm);
    if (startCapacity_.empty()) {
      for (const Storage* s : storages) {
        if (s->capacity != s->totalCapacity)
          return fail("storage " + s->node().name + " starts with capacity " +
                      std::to_string(s->capacity) + " but totalCapacity " +
                      std::to_string(s->totalCapacity));
        startCapacity_.push_back(s->capacity);
      }
    }
    for (size_t i = 0; i < storages.size(); ++i)
      if (!checkStorage(*gm, *storages[i], startCapacity_[i])) return false;
    return true;
  }

  void tally(const GameManager& gm) {
    if (gm.placedItems > lastPlaced_) ++reached_.placed;
    if (gm.placedItems < lastPlaced_) ++reached_.takenBack;
    if (gm.placedItems == gm.totalItems && gm.totalItems > 0 && lastPlaced_ != gm.placedItems) {
      ++reached_.completions;
      frameLimit_ = std::min(frameLimit_, frame_ + kFramesAfterCompletion);
    }
    if (gm.detectingPlacement && !wasFocused_) ++reached_.focuses;
    lastPlaced_ = gm.placedItems;
    wasFocused_ = gm.detectingPlacement;
  }

  bool checkStorage(const GameManager& gm, const Storage& s, int startCapacity) {
    auto name = [&s] {  // built only for a failure: the checks run every frame
      return "storage " + std::to_string(s.node().siblingIndex()) + " (" + s.node().name + ")";
    };
    int itemCells = 0;
    for (const ItemInfo& record : s.itemInfoList)
      itemCells += static_cast<int>(record.points.size());
    if (s.totalCapacity != startCapacity)
      return fail(name() + ": totalCapacity " + std::to_string(s.totalCapacity) + ", was " +
                  std::to_string(startCapacity));
    if (s.capacity != startCapacity - itemCells)
      return fail(name() + ": capacity " + std::to_string(s.capacity) +
                  " != " + std::to_string(startCapacity) + " - " + std::to_string(itemCells) +
                  " cells of its " + std::to_string(s.itemInfoList.size()) + " items");

    const eng::Node* grid = s.gridRoot();
    const bool focused = grid && gm.Layers.get() == grid;
    for (size_t k = 0; k < s.itemInfoList.size(); ++k)
      for (eng::IVec3 p : s.itemInfoList[k].points) {
        const eng::Node* cell = grid ? cellAt(*grid, p) : nullptr;
        if (!cell || !cell->activeSelf() || cell->tag != cell_tag::kPlaced)
          return fail(name() + ": item " + std::to_string(k) + " holds cell " + str(p) +
                      " which is " +
                      (!cell ? std::string("missing")
                             : std::string(cell->activeSelf() ? "active " : "inactive ") + "\"" +
                                   cell->tag + "\""));
      }
    if (!grid) return true;
    for (int l = 0; l < grid->childCount(); ++l)
      for (int r = 0; r < grid->child(l)->childCount(); ++r)
        for (int c = 0; c < grid->child(l)->child(r)->childCount(); ++c) {
          const eng::Node& cell = *grid->child(l)->child(r)->child(c);
          const eng::IVec3 at{c, l, r};
          if (!cell.activeSelf() || cell.tag != cell_tag::kPlaced) continue;
          if (focused && holdsCell(gm.listA, at)) continue;
          int owners = 0;
          for (const ItemInfo& record : s.itemInfoList)
            owners += holdsCell(record.points, at) ? 1 : 0;
          if (owners != 1)
            return fail(name() + ": active \"placed\" cell " + str(at) + " belongs to " +
                        std::to_string(owners) + " items");
        }
    return true;
  }

  bool fail(const std::string& what) {
    failed_ = true;
    std::string log;
    for (const std::string& a : actions_) log += "  " + a + "\n";
    ADD_FAILURE() << "closet " << closet_ << ", seed " << seed_ << ", frame " << frame_ << ": "
                  << what << "\nlast actions, as replay script lines:\n"
                  << log << "state:\n"
                  << (session_ ? replay::StateDump::write(session_->engine())
                               : std::string("no session"));
    return false;
  }

  int closet_;
  uint32_t seed_;
  std::mt19937 rng_;
  TempFolder data_;
  headless::HeadlessGame session_;
  long frame_ = 0;
  long frameLimit_ = 0;
  bool failed_ = false;
  size_t contentErrorsAtStart_ = 0;
  eng::Handle<GameManager> level_;  ///< the level controller startCapacity_ belongs to
  std::vector<int> startCapacity_;
  std::deque<std::string> actions_;
  Reached reached_;
  int lastPlaced_ = 0;
  bool wasFocused_ = false;
};

class LevelSoak : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(LevelSoak, RandomPlayKeepsItemsCellsAndCapacityInStep) {
  registerLevelTargets();
  const int closet = GetParam();
  const char* asked = std::getenv("CLOSET_SOAK_FRAMES");
  const long frames = asked ? (std::atol(asked) + kClosets - 1) / kClosets : kFramesPerCloset;
  SoakRun::Reached total;
  for (uint32_t seed = static_cast<uint32_t>(closet) * 1000; total.frames < frames; ++seed) {
    SoakRun soak(closet, seed);
    if (!soak.play(frames - total.frames)) return;  // one failure per closet is enough
    total.add(soak.reached());
  }
  std::cout << "closet " << closet << ": " << total.frames << " frames in " << total.levels
            << " levels, " << total.focuses << " storage focuses, " << total.placed
            << " items placed, " << total.takenBack << " taken back, " << total.completions
            << " levels completed, " << total.adRequests << " ad requests\n";
  // Random input that never gets an item in and out again checks little. Filling a level is a
  // puzzle that random play solves only now and then, so completions are reported, not required.
  EXPECT_GT(total.placed, 0) << "closet " << closet;
  EXPECT_GT(total.takenBack, 0) << "closet " << closet;
}

INSTANTIATE_TEST_SUITE_P(EveryCloset, LevelSoak, ::testing::Range(1, kClosets + 1));
