// Every closet played to its level-complete screen by a finger: from a fresh data folder, through
// replay lines a player could make (the tool refuses any other), at the two phone shapes that
// matter most. Closet 0 follows the tutorial's hand; the others play the moves of the solver's
// proof as a player would: back to the closet, tap the storage (its ice first, if frozen), bring
// the basket into the bar's view and tap it, tap the cell the item goes on.
//
// A closet a finger cannot finish today is listed below with the reason the replay gives; the
// test fails when a listed one finishes or fails another way, so the list stays true.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "closet/basket.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "game/level_rules.h"
#include "menus/main_menu.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "session/replay_targets.h"
#include "session/screen_places.h"
#include "solver/closet_solver.h"
#include "tests/temp_folder.h"
#include "tests/tutorial_path.h"
#include "values/global_values.h"

namespace {

constexpr int kClosets = 75;

/// Closets a finger cannot finish yet, per screen, and the start of the reason the play gives.
/// Mend a closet and remove its line.
///
/// None today: the proof hits only cells the storage's camera shows (search/closet_state.h).
const std::map<std::pair<std::string, int>, std::string> kKnownFailures = {};

class FingerPlay {
 public:
  explicit FingerPlay(eng::Vec2 screen) : screen_(screen) {}

  /// Plays closet `number` to its level-complete screen; the reason it could not, or "".
  std::string play(int number, const ClosetReport& proof) {
    game_.reset();
    folder_ = std::make_unique<TempFolder>();
    std::string error;
    game_ = headless::boot({folder_->path(), CLOSET_SOURCE_DIR "/content", number}, {}, &error);
    if (!game_) return "no boot: " + error;
    game_->engine().setScreenSize(screen_);
    if (!lines(number == 0 ? tutorialToTheLastItem() : "wait 1\ntap @closet")) return why_;
    if (number != 0 && !playMoves(proof)) return why_;
    if (!until([] { return levelCompleteShown(); }, 12)) return "no level-complete screen";
    return "";
  }

 private:
  static bool levelCompleteShown() {
    const eng::Node* canvas = GlobalValues::menuCanvas.get();
    const MainMenu* menu = canvas ? canvas->getComponent<MainMenu>() : nullptr;
    const eng::Node* panel = menu ? menu->levelCompletePanel.get() : nullptr;
    return panel && panel->activeInHierarchy();
  }

  static std::string cellTarget(const SolvedMove& move) {
    const eng::IVec3 c = move.hit;
    return "@cell:" + std::to_string(move.storage) + ":" + std::to_string(c.x) + "," +
           std::to_string(c.y) + "," + std::to_string(c.z);
  }

  /// The proof's moves, storage by storage. Where a cell the next move aims at is hidden (an
  /// upper cell further back stands in front of it in the storage's view), a later move into
  /// the same storage comes first, as a player fills what is in sight before what is not.
  bool playMoves(const ClosetReport& proof) {
    LevelRules* gm = screen_places::level();
    if (!gm || !until([gm] { return gm->isClosetDetectable && gm->isClosetOpen; }, 3))
      return fail("the closet did not open");
    int focused = -1;
    std::vector<SolvedMove> left = proof.solution;
    while (!left.empty()) {
      const int storage = left.front().storage;
      if (storage != focused && !focus(*gm, storage, focused != -1)) return false;
      focused = storage;
      size_t next = 0;
      if (!reachable(cellTarget(left.front()), 3))
        for (size_t k = 1; k < left.size() && left[k].storage == storage; ++k)
          if (takesRays(*gm, left[k]) && reachable(cellTarget(left[k]), 0)) {
            next = k;
            break;
          }
      const SolvedMove move = left[next];
      left.erase(left.begin() + static_cast<long>(next));
      if (!place(*gm, move)) return false;
    }
    return true;
  }

  /// Whether the cell a move aims at can be hit now (the cell below it is filled).
  static bool takesRays(const LevelRules& gm, const SolvedMove& move) {
    const Storage* s = screen_places::storageAt(gm, move.storage);
    const eng::Node* grid = s ? s->gridRoot() : nullptr;
    const eng::Node* cell = grid ? cellAt(*grid, move.hit) : nullptr;
    return cell && cell->activeInHierarchy();
  }

  /// Selects the move's basket if it is not selected and taps its cell: one item placed.
  bool place(LevelRules& gm, const SolvedMove& move) {
    const eng::Node* wanted = screen_places::basketAt(gm, move.basket);
    const Basket* selected = gm.currentBasket.get();
    if ((!selected || &selected->node() != wanted) &&
        !lines("tap @basket:" + std::to_string(move.basket)))
      return false;
    if (!gm.currentBasket || &gm.currentBasket->node() != wanted)
      return fail("basket " + std::to_string(move.basket) + " was not selected by its tap");
    const int placed = gm.placedItems;
    const std::string cell = cellTarget(move);
    if (!tapWhenReachable(cell)) return false;
    if (gm.placedItems != placed + 1) return fail("a tap on " + cell + " placed nothing");
    return true;
  }

  /// From the closet view (or a storage's, with `back`), taps storage `index` until it is
  /// focused: a frozen one takes a tap for each layer of its ice first.
  bool focus(LevelRules& gm, int index, bool back) {
    if (back &&
        (!tapWhenReachable("@hud:back") || !until([&gm] { return gm.isClosetDetectable; }, 3)))
      return why_.empty() ? fail("the back button did not bring the closet view back") : false;
    const std::string target = "@storage:" + std::to_string(index);
    const Storage* s = screen_places::storageAt(gm, index);
    for (int i = 0; s && s->clickBehaviour == StorageClickBehaviour::breakIce && i < 8; ++i)
      if (!tapWhenReachable(target)) return false;
    if (!tapWhenReachable(target) || !until([&gm] { return gm.detectingPlacement; }, 3))
      return why_.empty() ? fail("storage " + std::to_string(index) + " was not focused") : false;
    return true;
  }

  bool fail(std::string why) {
    why_ = std::move(why);
    return false;
  }

  /// Plays replay lines; false with the runner's message when one cannot be played.
  bool lines(const std::string& script) {
    auto commands = replay::parse(script, "play", &why_);
    if (!commands) return false;
    return replay::Runner(*game_).run(*commands, "play", &why_);
  }

  /// Taps `target` once a finger can reach it, as a player waits for a button to slide in or
  /// a cheer to go; false with the replay's reason when it stays out of reach for 3 s.
  bool tapWhenReachable(const std::string& target) {
    reachable(target, 3);
    return lines("tap " + target);
  }

  /// Whether a finger reaches `target` within `seconds`: frames pass meanwhile, and the player
  /// looks again every tenth of a second.
  bool reachable(const std::string& target, double seconds) {
    std::string why;
    return until([&] { return replay::Targets::resolve(target, &why).has_value(); }, seconds, 6);
  }

  /// Steps frames until `done` holds, for at most `seconds`, looking every `every` frames.
  template <class Done>
  bool until(Done done, double seconds, int every = 1) {
    for (long i = replay::framesFor(seconds); i > 0 && !done(); i -= every)
      headless::stepFrames(game_->engine(), every);
    return done();
  }

  eng::Vec2 screen_;
  std::unique_ptr<TempFolder> folder_;
  headless::HeadlessGame game_;
  std::string why_;
};

void proveEveryCloset(eng::Vec2 screen, const std::string& shape) {
  registerLevelTargets();
  eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
  std::vector<ClosetReport> proofs;
  for (int n = 0; n < kClosets; ++n) {
    proofs.push_back(solveCloset(n));
    ASSERT_TRUE(proofs.back().proved) << "closet " << n << ": " << proofs.back().problem;
  }
  FingerPlay finger(screen);
  std::vector<int> finished;
  for (int n = 0; n < kClosets; ++n) {
    const std::string why = finger.play(n, proofs[n]);
    auto known = kKnownFailures.find({shape, n});
    if (why.empty()) finished.push_back(n);
    if (known == kKnownFailures.end()) {
      EXPECT_EQ(why, "") << "closet " << n << " at " << shape;
    } else {
      EXPECT_EQ(why.rfind(known->second, 0), 0u)
          << "closet " << n << " at " << shape << " is listed as failing with \"" << known->second
          << "\" but " << (why.empty() ? "finishes: take it off the list" : "says: " + why);
    }
  }
  std::string list;
  for (int n : finished) list += " " + std::to_string(n);
  ::testing::Test::RecordProperty("finished", list);
  std::printf("finished by finger at %s: %zu of %d:%s\n", shape.c_str(), finished.size(), kClosets,
              list.c_str());
}

}  // namespace

TEST(EveryClosetByFinger, At1080x1920) { proveEveryCloset({1080, 1920}, "1080x1920"); }
TEST(EveryClosetByFinger, At1080x2400) { proveEveryCloset({1080, 2400}, "1080x2400"); }
