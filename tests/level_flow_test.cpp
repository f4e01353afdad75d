// The level's flow through the real game: the game session booted on the game's own content, a
// closet opened and played with replay lines (or, where a script cannot reach, by setting the
// level controller's state), and what the player would see, hear and what the services got.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "closet/basket.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/media/mesh.h"
#include "engine/media/mesh_renderer.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/time.h"
#include "engine/tweener.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/virtual_camera.h"
#include "feedback/animations.h"
#include "feedback/camera_blend_controller.h"
#include "feedback/hud_children.h"
#include "feedback/toast.h"
#include "game/game_manager.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "session/replay_targets.h"
#include "tests/session_fixture.h"
#include "tests/temp_folder.h"
#include "values/global_values.h"

namespace {

constexpr float kShownX = 15;  // anchored x of a HUD button on screen

// Fixture of the flow tests: it boots a session on a chosen closet, drives it with replay lines or
// raw input, and reads back level state, sounds, events and ads. The logs keep growing during a
// session, so a test takes a mark before an action and asks for what came since. Accessors look
// their objects up at each call because many tests boot a new session per case.
class LevelFlow : public SessionTest {
 protected:
  /// Boots on the game's content with `closet` stored and plays until the closet stands ready.
  void boot(int closet, const char* ads = "all") {
    // A fatal failure inside a called function ends just that function, so the macro is needed to
    // stop here as well when the session did not boot.
    ASSERT_NO_FATAL_FAILURE(bootSession(closet, ads));
    ASSERT_TRUE(play("wait 1"));
    ASSERT_EQ(session_->engine().scene().index(), 2);
    ASSERT_NE(level(), nullptr);
  }

  GameManager* level() const {
    // The level controller sits on the main camera's node. The result is null without a camera or
    // controller, which boot() checks; gm() dereferences it and so needs a finished boot.
    eng::Camera* cam = eng::Engine::current().mainCamera();
    return cam ? cam->node().getComponent<GameManager>() : nullptr;
  }
  GameManager& gm() const { return *level(); }
  // The child index is the same number that scripts use in "@storage:i".
  Storage& storage(int i) const { return *gm().storages->child(i)->getComponent<Storage>(); }
  // Each slot of the content panel holds its basket as first child, so the slot index is the
  // number in "@basket:i".
  eng::Node& basketNode(int i) const { return *gm().contentPanel->child(i)->child(0); }
  Basket& basket(int i) const { return *basketNode(i).getComponent<Basket>(); }
  eng::Node& hud(int child) const { return *gm().gameplayUI->child(child); }

  eng::Vec2 target(const std::string& name) const {
    std::string why;
    // An unknown target is reported with the resolver's reason but does not stop the test; the
    // point returned then, -1000 on both axes, lies off the screen.
    auto p = replay::Targets::resolve(name, &why);
    EXPECT_TRUE(p) << why;
    return p.value_or(eng::Vec2(-1000));
  }

  /// Shown on screen and clickable.
  static bool shown(eng::Node& button) {
    // The position is compared exactly, so a button that is still sliding in does not count as
    // shown yet.
    return button.getComponent<eng::RectTransform>()->anchoredPosition.x == kShownX &&
           button.getComponent<eng::Button>()->interactable;
  }

  size_t soundMark() const { return session_->sounds().played().size(); }
  /// The clips started since `mark`, without the "sounds/" folder.
  std::vector<std::string> soundsSince(size_t mark) const {
    // Cuts everything up to the first slash: "sounds/click" becomes "click". For a name without a
    // slash, npos + 1 wraps to 0 and the whole name stays.
    std::vector<std::string> clips;
    const auto& played = session_->sounds().played();
    for (size_t i = mark; i < played.size(); ++i)
      clips.push_back(played[i].clip.substr(played[i].clip.find('/') + 1));
    return clips;
  }
  /// The frame the clip was last started in since `mark`; -1 when it was not.
  long soundFrame(size_t mark, const std::string& clip) const {
    // The loop runs to the end without stopping at a match, so a clip played twice gives its later
    // frame.
    long at = -1;
    const auto& played = session_->sounds().played();
    for (size_t i = mark; i < played.size(); ++i)
      if (played[i].clip == "sounds/" + clip) at = played[i].frame;
    return at;
  }

  size_t eventMark() const { return session_->analytics().events().size(); }
  std::vector<std::string> designEventsSince(size_t mark) const {
    std::vector<std::string> texts;
    const auto& events = session_->analytics().events();
    // Design events carry an empty name. Named events are left out here, so tests that must rule
    // those out compare the total number of events as well.
    for (size_t i = mark; i < events.size(); ++i)
      if (events[i].name.empty()) texts.push_back(events[i].text);
    return texts;
  }

  std::vector<std::string> adsSince(size_t mark) const {
    std::vector<std::string> formats;
    // Gives "format:outcome", as in "rewarded-video:reward", or the bare format when no outcome
    // was recorded, as with "interstitial".
    const auto& requests = session_->ads().requests();
    for (size_t i = mark; i < requests.size(); ++i)
      formats.push_back(requests[i].format +
                        (requests[i].outcome.empty() ? "" : ":" + requests[i].outcome));
    return formats;
  }

  /// Where a closet tap at screen point `p` lands: the world point of the plane z = 0 under it,
  /// converted the way the level converts it.
  eng::Vec2 landing(eng::Vec2 p) const {
    // The camera stands at a negative z, so the negated z is its distance to the plane z = 0, the
    // depth the conversion needs.
    const eng::Camera& cam = *gm().mainCamera;
    return cam.screenToWorldPoint({p, -cam.node().position().z});
  }
  // The way back from landing(), apart from float rounding: a point projected here and landed
  // again can come out slightly off. The border test has to allow for that.
  eng::Vec2 projected(eng::Vec2 world) const {
    return gm().mainCamera->worldToScreenPoint({world, 0});
  }
  /// The first screen point from `p` outward (towards +axis when `up`) that lands past `world`.
  eng::Vec2 justPast(eng::Vec2 p, float world, int axis, bool up) const {
    // Walks one representable float at a time and stops at the first point strictly beyond
    // `world`, the smallest step a finger position can make. It expects to start on the near side
    // or on the edge; a point already past it is returned unchanged.
    while (up ? landing(p)[axis] <= world : landing(p)[axis] >= world)
      p[axis] = std::nextafter(p[axis], up ? 1e9f : -1e9f);
    return p;
  }

  void tapAt(eng::Vec2 p) {
    // Press and release each get a frame of their own, so the level sees both. The point is taken
    // as given, which lets a test tap where something used to be.
    session_->input().down(p);
    frames(1);
    session_->input().up();
    frames(1);
  }
};

eng::VirtualCamera& vcam(eng::Node& n) { return *n.getComponent<eng::VirtualCamera>(); }

}  // namespace

// ---- start, focus change ------------------------------------------------------------------------

TEST_F(LevelFlow, StartShowsTheOneBasedLevelAndSendsTheStartEvents) {
  struct Case {
    int closet;
    const char* text;
  } cases[] = {{1, "Level 2"}, {5, "Level 6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closet);
    // The previous session is dropped before the next boot, so no events of the last case are
    // counted in this one.
    session_.reset();
    boot(c.closet);
    // The player sees the closet number plus one while the events keep the number itself: closet 5
    // shows "Level 6" and sends "5Started".
    EXPECT_EQ(gm().levelText->text, c.text);
    const auto& events = session_->analytics().events();
    ASSERT_EQ(events.size(), 2u);
    const std::string n = std::to_string(c.closet);
    EXPECT_EQ(events[0].name, "");
    EXPECT_EQ(events[0].text, "Tidy Closet:1.0.0:Level:" + n + "Started");
    EXPECT_EQ(events[1].name, "Quorvane_4");
    EXPECT_EQ(events[1].parameter, "Level");
    EXPECT_EQ(events[1].text, n + "Started");
  }
}

TEST_F(LevelFlow, LosingFocusReportsTheTruncatedAccuracyAndRegainingItSendsNothing) {
  // The percentage is cut and not rounded: 3 of 8 is 37.5 and gives 37, 2 of 3 gives 66. 29 of 100
  // must give exactly 29 and not slip to 28 through float error.
  struct Case {
    const char* what;
    int placed, total;  ///< -1: as the game has them
    bool gained;
    std::vector<std::string> sent;
  } cases[] = {
      {"closet not opened yet", -1, -1, false, {"Tidy Closet:1.0.0:Focus Loose:1:With Accuracy 0"}},
      {"3 of 8 placed (37.5)", 3, 8, false, {"Tidy Closet:1.0.0:Focus Loose:1:With Accuracy 37"}},
      {"2 of 3 placed (66.7)", 2, 3, false, {"Tidy Closet:1.0.0:Focus Loose:1:With Accuracy 66"}},
      {"all placed", 8, 8, false, {"Tidy Closet:1.0.0:Focus Loose:1:With Accuracy 100"}},
      {"29 of 100 placed", 29, 100, false, {"Tidy Closet:1.0.0:Focus Loose:1:With Accuracy 29"}},
      {"focus gained", 3, 8, true, {}},
  };
  boot(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With -1 the counts stay as the game set them. Before the closet is opened no items have come
    // yet, so this case covers a total of zero, which must report 0.
    if (c.placed >= 0) {
      gm().placedItems = c.placed;
      gm().totalItems = c.total;
    }
    const size_t mark = eventMark();
    ASSERT_TRUE(play(c.gained ? "focus gained" : "focus lost"));
    EXPECT_EQ(designEventsSince(mark), c.sent);
    EXPECT_EQ(session_->analytics().events().size(), mark + c.sent.size()) << "no named event";
  }
}

// ---- closet taps --------------------------------------------------------------------------------

TEST_F(LevelFlow, TapsDuringACameraBlendAreIgnoredAndTakenAgainAfterIt) {
  struct Case {
    const char* what;
    const char* before;  ///< brings the level to the blend
    int currentStorage;  ///< as it is when the blend starts
  } cases[] = {
      {"closet opening", "tap @closet", -1},
      {"focusing storage 0", "tap @closet\nwait 1.5\ntap @storage:0", 0},
      {"back to the closet view", "tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @hud:back",
       0},
  };
  // Where a finger taps storage 1 in the closet view; mid-blend the storages are elsewhere.
  boot(1);
  ASSERT_TRUE(play("tap @closet\nwait 1.5"));
  const eng::Vec2 other = target("@storage:1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    boot(1);
    ASSERT_TRUE(play(c.before));
    const size_t mark = soundMark();
    // After 0.3 s the blend is still running, so the tap that follows falls into the middle of it.
    ASSERT_TRUE(play("wait 0.3"));
    tapAt(other);
    // Having no current storage is turned into -1 so that it compares with the table; otherwise
    // the storage's place among its siblings is its number.
    const Storage* now = gm().currentStorage.get();
    EXPECT_EQ(now ? now->node().siblingIndex() : -1, c.currentStorage);
    EXPECT_FALSE(gm().detectingPlacement);
    // A tap taken as a second opening would bring the baskets again and raise the total above 15.
    EXPECT_EQ(gm().totalItems, 15) << "the baskets came once";
    const auto clips = soundsSince(mark);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "closetClick"), 0);

    ASSERT_TRUE(play("wait 1.5"));
    // Of the three blends, focusing ends in a storage view. That view is left first, so that every
    // case goes on from the closet view.
    if (gm().detectingPlacement) {
      ASSERT_TRUE(play("tap @hud:back\nwait 1.5"));
    }
    ASSERT_TRUE(gm().isClosetDetectable);
    // The same storage that was ignored during the blend must now react as usual, which shows that
    // the early tap left nothing blocked.
    ASSERT_TRUE(play("tap @storage:1\nwait 1.5"));
    EXPECT_EQ(gm().currentStorage.get(), &storage(1));
    EXPECT_TRUE(gm().detectingPlacement);
  }
}

TEST_F(LevelFlow, ATapOnTheBorderOfTheClosetOrAStorageRectangleIsInside) {
  // A case picks one edge of a tap rectangle through `upper` and `axis`: false and 0 is the left
  // edge, true and 1 the top edge. `outside` then moves the tap beyond that edge by the smallest
  // possible step.
  struct Case {
    const char* what;
    int storage;   ///< -1: the closet rectangle
    bool upper;    ///< on the max corner's edge, else the min corner's
    int axis;      ///< 0 on a vertical edge, 1 on a horizontal one
    bool outside;  ///< the smallest step past the edge
  } cases[] = {
      {"closet left edge", -1, false, 0, false},
      {"closet right edge", -1, true, 0, false},
      {"closet bottom edge", -1, false, 1, false},
      {"closet top edge", -1, true, 1, false},
      {"just left of the closet", -1, false, 0, true},
      {"just above the closet", -1, true, 1, true},
      // Edges of the shelf's tap rectangle.
      {"storage 2 left edge", 2, false, 0, false},
      {"storage 2 top edge", 2, true, 1, false},
      {"just left of storage 2", 2, false, 0, true},
      {"just above storage 2", 2, true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    boot(1);
    GameManager& level = gm();
    eng::Vec2 lo = level.closetMin, hi = level.closetMax;
    if (c.storage >= 0) {
      ASSERT_TRUE(play("tap @closet\nwait 1.5"));
      // Child 0 of the bounds is the min corner and child 1 the max corner, in world coordinates.
      const eng::Node& bounds = *storage(c.storage).storageBounds;
      lo = bounds.child(0)->position();
      hi = bounds.child(1)->position();
    }
    // The tap starts from the middle of the rectangle and just the tested axis is moved to the
    // edge, so the other axis cannot decide the result.
    eng::Vec2 world = (lo + hi) * 0.5f;
    world[c.axis] = c.upper ? hi[c.axis] : lo[c.axis];
    eng::Vec2 p = projected(world);
    // The float steps of the screen-to-world conversion skip most of the content's corner
    // values, so the edge is moved onto the nearest point a finger can land on.
    const float edge = landing(p)[c.axis];
    // From here on a tap at `p` lands exactly on the edge, so the case tells an inclusive
    // comparison from an exclusive one.
    if (c.storage < 0) {
      (c.upper ? level.closetMax : level.closetMin)[c.axis] = edge;
    } else {
      eng::Node& corner = *storage(c.storage).storageBounds->child(c.upper ? 1 : 0);
      eng::Vec3 at = corner.position();
      at[c.axis] = edge;
      corner.setPosition(at);
    }
    world[c.axis] = edge;
    // Starting from a point that lands on the edge, the search yields the nearest finger position
    // that lands beyond it.
    if (c.outside) p = justPast(p, world[c.axis], c.axis, c.upper);
    tapAt(p);
    if (c.storage < 0) {
      // Opening the closet is what brings the 15 items, so a total of 0 proves that the tap was
      // not taken.
      EXPECT_EQ(level.totalItems, c.outside ? 0 : 15) << "the baskets come with the first tap";
      // A tap that was taken switches closet taps off while the camera blends; a missed tap leaves
      // them on.
      EXPECT_EQ(level.isClosetDetectable, c.outside);
    } else {
      EXPECT_EQ(level.isClosetDetectable, c.outside) << "focusing switches closet taps off";
      if (!c.outside) {
        EXPECT_EQ(level.currentStorage.get(), &storage(c.storage));
      }
    }
  }
}

TEST_F(LevelFlow, AnInterstitialTakesTheStorageTapOnceTheTimerReaches111) {
  // Reaching 111 is enough and 110 is not. In the last two cases the counter is far beyond the
  // limit but no interstitial can be shown, so the tap must focus the storage as usual.
  struct Case {
    const char* what;
    const char* ads;
    int counter;
    bool interstitial;
  } cases[] = {
      {"all ready, 111 s", "all", 111, true},
      {"all ready, 110 s", "all", 110, false},
      {"no interstitial ready", "video,rewarded-interstitial", 200, false},
      {"ads may not be shown", "off", 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    boot(1, c.ads);
    ASSERT_TRUE(play("tap @closet\nwait 1.5"));
    // Setting the counter replaces almost two minutes of play. It is set after the wait, so the
    // timer has hardly any time to tick before the tap.
    gm().timeSinceLastAd = c.counter;
    const size_t ads = session_->ads().requests().size();
    const size_t sounds = soundMark();
    ASSERT_TRUE(play("tap @storage:0"));
    EXPECT_EQ(adsSince(ads), c.interstitial ? std::vector<std::string>{"interstitial"}
                                            : std::vector<std::string>{});
    const auto clips = soundsSince(sounds);
    // The tap sounds in either case, whether it ends in an ad or in focusing the storage.
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "closetClick"), 1);
    EXPECT_EQ(gm().isClosetDetectable, c.interstitial) << "focusing switches closet taps off";
    if (c.interstitial) {
      // Back to 0 at the press; the timer may tick once more in the tap's second frame.
      EXPECT_LE(gm().timeSinceLastAd, 1);
      ASSERT_TRUE(play("wait 1.5"));
      EXPECT_FALSE(gm().detectingPlacement);
      // The tap that brought the ad was used up by it, so the storage has to be tapped again, and
      // this time no ad comes in between.
      ASSERT_TRUE(play("tap @storage:0\nwait 1.5"));
      EXPECT_EQ(adsSince(ads).size(), 1u) << "the counter started again";
    } else {
      ASSERT_TRUE(play("wait 1.5"));
    }
    EXPECT_TRUE(gm().detectingPlacement);
    EXPECT_EQ(gm().currentStorage.get(), &storage(0));
  }
}

TEST_F(LevelFlow, TheAdTimerCountsRealSecondsOnlyWhenAdsMayBeShown) {
  // With "none" no ad is ready but ads are allowed, so the timer runs; with "off" it stands still.
  struct Case {
    const char* ads;
    int after5s;
  } cases[] = {{"all", 5}, {"none", 5}, {"off", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ads);
    session_.reset();
    boot(1, c.ads);
    // The boot itself plays for a second and may have ticked the timer, so the five seconds are
    // measured as a difference.
    const int before = gm().timeSinceLastAd;
    ASSERT_TRUE(play("wait 5"));
    EXPECT_EQ(gm().timeSinceLastAd - before, c.after5s);
  }
}

// ---- storage kinds ------------------------------------------------------------------------------

TEST_F(LevelFlow, AFrozenStorageTakesFourTapsAndTheFifthFocusesIt) {
  boot(3);
  ASSERT_TRUE(play("tap @closet\nwait 1.5"));
  Storage& frozen = storage(2);  // the egg tray of closet 3
  ASSERT_EQ(frozen.clickBehaviour, StorageClickBehaviour::breakIce);
  ASSERT_TRUE(frozen.storageIce);
  // The content's ice block has no mesh yet; give it one with a blend shape to see the weights.
  auto mesh = std::make_shared<eng::Mesh>();
  // The smallest mesh that will do: one triangle and one blend shape with an offset for each of
  // its three vertices.
  mesh->vertices.resize(3);
  mesh->submeshes = {{0, 1, 2}};
  mesh->blendShapes = {{"broken", std::vector<eng::Vec3>(3, eng::Vec3(0, -1, 0)), {}}};
  frozen.storageIce->mesh = mesh;

  // The weight starts at 5 and grows by 10 a tap, while the taps left go 3, 2, 1, 0.
  const float weights[] = {5, 15, 25, 35};
  for (int tap = 0; tap < 4; ++tap) {
    SCOPED_TRACE(tap + 1);
    const size_t mark = soundMark();
    ASSERT_TRUE(play("tap @storage:2\nwait 0.5"));
    EXPECT_EQ(frozen.clicksToBreak, 3 - tap);
    EXPECT_EQ(frozen.storageIce->blendShapeWeight(0), weights[tap]);
    const auto clips = soundsSince(mark);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "breakIce"), 1);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "closetClick"), 1);
    EXPECT_TRUE(gm().isClosetDetectable) << "not focused";
    // The ice stays visible for three taps and is gone after the fourth, but that tap still does
    // not focus the storage.
    EXPECT_EQ(frozen.storageIce->node().activeSelf(), tap < 3);
  }
  // With the ice gone the storage behaves like an ordinary one, so the next tap takes the usual
  // way into the storage view.
  EXPECT_EQ(frozen.clickBehaviour, StorageClickBehaviour::moveOut);
  ASSERT_TRUE(play("tap @storage:2\nwait 1.5"));
  EXPECT_TRUE(gm().detectingPlacement);
  EXPECT_EQ(gm().currentStorage.get(), &frozen);
  // The focusing tap must not be counted as another hit on the ice, which would take the number
  // below zero.
  EXPECT_EQ(frozen.clicksToBreak, 0);
}

TEST_F(LevelFlow, ALockedStorageOpensWithARewardedAdAndIsFocusedUnlessTheClosetWasTapped) {
  // The scripts differ in what is tapped while the chains fall. Tapping the locked storage again
  // keeps the automatic focus, while tapping another storage cancels it, although the lock stays
  // open.
  struct Case {
    const char* what;
    const char* ads;
    const char* script;  ///< from the tap on the locked storage
    std::vector<std::string> requests;
    bool unlocked, focused;
    bool toast;
  } cases[] = {
      {"reward",
       "all",
       "ad reward\ntap @storage:1\nwait 1.6",
       {"rewarded-video:reward"},
       true,
       true,
       false},
      {"reward, the locked storage tapped again while the chains fall",
       "all",
       "ad reward\ntap @storage:1\nwait 0.5\ntap @storage:1\nwait 1.1",
       {"rewarded-video:reward"},
       true,
       true,
       false},
      {"reward, then a tap on another storage",
       "all",
       "ad reward\ntap @storage:1\nwait 0.5\ntap @storage:3\nwait 1.1",
       {"rewarded-video:reward"},
       true,
       false,
       false},
      {"only a rewarded interstitial",
       "interstitial,rewarded-interstitial",
       "ad reward\ntap @storage:1\nwait 1.6",
       {"rewarded-interstitial:reward"},
       true,
       true,
       false},
      {"declined",
       "all",
       "ad decline\ntap @storage:1\nwait 1.6",
       {"rewarded-video:decline"},
       false,
       false,
       false},
      {"no rewarded ad ready", "none", "tap @storage:1\nwait 1.6", {}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    boot(3, c.ads);  // closet 3: storage 1 is the locked box, storage 3 the shelf
    ASSERT_TRUE(play("tap @closet\nwait 1.5"));
    Storage& locked = storage(1);
    ASSERT_EQ(locked.clickBehaviour, StorageClickBehaviour::showAd);
    const size_t ads = session_->ads().requests().size();
    const size_t sounds = soundMark();
    // In these scripts the "ad" line comes before the tap, because the answer has to be set when
    // the request is made.
    ASSERT_TRUE(play(c.script));
    EXPECT_EQ(adsSince(ads), c.requests);
    const auto clips = soundsSince(sounds);
    EXPECT_GE(std::count(clips.begin(), clips.end(), "click"), 1) << "the ad request's click";
    EXPECT_EQ(locked.clickBehaviour,
              c.unlocked ? StorageClickBehaviour::moveOut : StorageClickBehaviour::showAd);
    EXPECT_EQ(locked.chainAnimParent->activeSelf(), !c.unlocked);
    // Two conditions together mean focused: the storage is the current one and closet taps are
    // off. After 1.5 s more the camera has arrived and placement must be on as well.
    EXPECT_EQ(gm().currentStorage.get() == &locked && !gm().isClosetDetectable, c.focused);
    ASSERT_TRUE(play("wait 1.5"));
    EXPECT_EQ(gm().detectingPlacement && gm().currentStorage.get() == &locked, c.focused);
    // The toast object exists in all the cases, so its text decides whether the message was shown.
    // The text object may be missing and is tested first.
    const Toast* toast = Toast::instance.get();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->toastText && toast->toastText->text == "Ad not Available !", c.toast);
  }
}

TEST_F(LevelFlow, ATimedChallengeStorageTapOnlyPlaysTheClosetClick) {
  boot(2);
  ASSERT_TRUE(play("tap @closet\nwait 1.5"));
  Storage& timed = storage(3);  // the box of closet 2
  ASSERT_EQ(timed.clickBehaviour, StorageClickBehaviour::startTimedChallenge);
  const size_t sounds = soundMark();
  const size_t ads = session_->ads().requests().size();
  ASSERT_TRUE(play("tap @storage:3\nwait 1.5"));
  // The whole list is compared, so any further sound, such as the click of an ad request, would
  // fail the test.
  EXPECT_EQ(soundsSince(sounds), std::vector<std::string>{"closetClick"});
  EXPECT_TRUE(adsSince(ads).empty());
  EXPECT_TRUE(gm().isClosetDetectable);
  EXPECT_FALSE(gm().detectingPlacement);
  EXPECT_EQ(timed.clickBehaviour, StorageClickBehaviour::startTimedChallenge);
  EXPECT_EQ(timed.gridRoot()->childCount(), 0) << "never moved out";
}

// ---- baskets ------------------------------------------------------------------------------------

TEST_F(LevelFlow, ABasketPressSelectsOnlyWhenTheFingerMovedLessThan25Pixels) {
  // The limit is exclusive: 24 pixels still select and 25 do not. The negative move checks that
  // the distance counts and not the direction.
  struct Case {
    eng::Vec2 move;
    bool selects;
  } cases[] = {
      {{0, 0}, true}, {{24, 0}, true}, {{0, 24}, true}, {{25, 0}, false}, {{0, -25}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.move.x << "," << c.move.y);
    session_.reset();
    boot(1);
    ASSERT_TRUE(play("tap @closet\nwait 2.5"));  // the bar has slid in
    const eng::Vec2 p = target("@basket:1");
    session_->input().down(p);
    // Press, move and release fall into separate frames, so the movement is known to the level
    // before the finger lifts.
    frames(1);
    session_->input().move(p + c.move);
    frames(1);
    session_->input().up();
    frames(1);
    EXPECT_EQ(gm().currentBasket.get() == &basket(1), c.selects);
  }
}

TEST_F(LevelFlow, TappingTheSelectedBasketDeselectsItAndAnEmptyBasketKeepsTheSelection) {
  boot(1);
  // Empty the hanger basket (2: three items) onto the rail (storage 3: four cells).
  ASSERT_TRUE(
      play("tap @closet\nwait 1.5\ntap @storage:3\nwait 1.5\ntap @basket:2\nwait 0.6\n"
           "swipe @cell:3:0,0,0 @cell:3:3,0,0 0.8\nwait 1.5"));
  // The rest of the test relies on basket 2 being empty, so a swipe that placed too little stops
  // the test here.
  ASSERT_EQ(basket(2).itemCount, 0);
  EXPECT_EQ(gm().currentBasket.get(), nullptr)
      << "a basket that runs empty during a swipe is let go";

  ASSERT_TRUE(play("tap @basket:0\nwait 0.6"));
  ASSERT_EQ(gm().currentBasket.get(), &basket(0));
  const size_t sounds = soundMark();
  // The wait is kept at 0.2 s so that the basket is still up in its bounce when its height is read
  // below.
  ASSERT_TRUE(play("tap @basket:2\nwait 0.2"));
  EXPECT_EQ(gm().currentBasket.get(), &basket(0)) << "the selection stays";
  EXPECT_GT(basketNode(2).localPosition().y, 10) << "the empty basket lifts up";
  // The bounce's refusal thud; the selection sound is dropped while it plays.
  EXPECT_EQ(soundsSince(sounds), std::vector<std::string>{"refusal"});

  // Once the bounce is over, tapping the selected basket lets it go and another tap picks it
  // again, so the tap works as a switch.
  ASSERT_TRUE(play("wait 1.5\ntap @basket:0\nwait 0.6"));
  EXPECT_EQ(gm().currentBasket.get(), nullptr);
  ASSERT_TRUE(play("tap @basket:0\nwait 0.6"));
  EXPECT_EQ(gm().currentBasket.get(), &basket(0));
}

TEST_F(LevelFlow, ARefusedSwipeShakesTheBasketShowsTheHintsAndPlacesNothing) {
  // `arrows` lists the baskets that must show a hint after a refusal, in ascending order because
  // the loop below collects them by slot. An accepted swipe shows none.
  struct Case {
    const char* what;
    int closet, storage;
    int basket;  ///< -1: none selected
    bool refused;
    std::vector<int> arrows;  ///< baskets whose hint arrow shows
  } cases[] = {
      // closet 2: storages 4 and 5 are rails of height 1 and 2; basket 4 hangs at 2. The hints
      // go to every hanger basket with items, whatever its height.
      {"hanger too tall for the rail", 2, 4, 4, true, {3, 4}},
      {"the same hanger on a rail as tall", 2, 5, 4, false, {}},
      // closet 1: storage 0 is the drawer box of 3 x 2 cells; baskets 0 and 3 hold its items.
      {"no basket selected", 1, 0, -1, true, {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    boot(c.closet);
    const std::string s = std::to_string(c.storage);
    ASSERT_TRUE(play("tap @closet\nwait 1.5\ntap @storage:" + s + "\nwait 1.5"));
    if (c.basket >= 0) {
      ASSERT_TRUE(play("tap @basket:" + std::to_string(c.basket) + "\nwait 0.6"));
    }
    const int countBefore = c.basket >= 0 ? basket(c.basket).itemCount : 0;
    // The swipe covers two neighbouring cells, so an accepted one places two items: two more
    // placed, two fewer free cells and two fewer in the basket.
    ASSERT_TRUE(play("swipe @cell:" + s + ":0,0,0 @cell:" + s + ":1,0,0 0.3"));
    EXPECT_EQ(gm().placedItems, c.refused ? 0 : 2);
    EXPECT_EQ(storage(c.storage).capacity, storage(c.storage).totalCapacity - (c.refused ? 0 : 2));
    if (c.basket >= 0) {
      EXPECT_EQ(basket(c.basket).itemCount, countBefore - (c.refused ? 0 : 2));
      // The shake is a tween on the basket's node. It is looked for right after the swipe, before
      // it can run out.
      EXPECT_EQ(eng::Tweener::isTweening(basketNode(c.basket)), c.refused) << "the shake";
    }
    std::vector<int> arrows;
    for (int i = 0; i < gm().contentPanel->childCount(); ++i)
      if (basketNode(i).child(0)->child(0)->activeSelf()) arrows.push_back(i);
    EXPECT_EQ(arrows, c.arrows);
  }
}

// ---- storage view -------------------------------------------------------------------------------

TEST_F(LevelFlow, TheUndoStepIsTwoFifthsOfTheCellSpacingEvenOnASingleRow) {
  struct Case {
    const char* what;
    int storage;
    eng::IVec3 cell1;  ///< column 1 of row 1, or of row 0 on a single row
  } cases[] = {
      {"drawer box, two rows", 0, {1, 0, 1}},
      {"hanger rail, one row", 3, {1, 0, 0}},
  };
  // Both storages are visited in one session, since each round ends back in the closet view.
  boot(1);
  ASSERT_TRUE(play("tap @closet\nwait 1.5"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string s = std::to_string(c.storage);
    ASSERT_TRUE(play("tap @storage:" + s + "\nwait 1.5"));
    ASSERT_TRUE(gm().detectingPlacement);
    // Measured between the cells' centres, as seen from the storage's view.
    const auto seen = [&](eng::IVec3 at) {
      return eng::Vec2(gm().mainCamera->worldToScreenPoint(
          cellAt(*storage(c.storage).gridRoot(), at)->position()));
    };
    const eng::Vec2 q0 = seen({0, 0, 0});
    const eng::Vec2 q1 = seen(c.cell1);
    // Dividing by 2.5 is taking two fifths: cells whose centres are 100 pixels apart give a step
    // of 40.
    EXPECT_NEAR(gm().unitDistance.x, (q1.x - q0.x) / 2.5f, 1e-3);
    EXPECT_NEAR(gm().unitDistance.y, (q1.y - q0.y) / 2.5f, 1e-3);
    // Two cells seen at the same spot would satisfy the comparison above with zeros, so a real
    // sideways distance is asked for too.
    EXPECT_GT(std::abs(gm().unitDistance.x), 10) << "a real step";
    ASSERT_TRUE(play("tap @hud:back\nwait 1.5"));
  }
}

TEST_F(LevelFlow, EnteringAStorageThatHoldsItemsShowsTheUndoButtonAtOnce) {
  boot(1);
  ASSERT_TRUE(
      play("tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @basket:0\nwait 0.6\n"
           "swipe @cell:0:0,0,0 @cell:0:2,0,0 0.5\nwait 0.5\ntap @hud:back\nwait 1.5"));
  // The three items now in storage 0 are what separates the two cases; storage 3 was never filled.
  ASSERT_EQ(gm().placedItems, 3);
  struct Case {
    int storage;
    bool undo;
  } cases[] = {{0, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storage);
    // In the closet view the undo button is off, so its state below comes from entering the
    // storage and not from the round before.
    ASSERT_FALSE(shown(hud(hud_child::kUndoButton)));
    ASSERT_TRUE(play("tap @storage:" + std::to_string(c.storage)));
    // Advances one frame at a time, for at most 2 s, to stop in the very frame in which placement
    // starts. A fixed wait would hide a button that appears late.
    for (int i = 0; i < 120 && !gm().detectingPlacement; ++i) frames(1);
    ASSERT_TRUE(gm().detectingPlacement);
    // Just the clickable flag is compared here, because the slide onto the screen has not
    // finished; the full check follows half a second later.
    EXPECT_TRUE(hud(hud_child::kUndoButton).getComponent<eng::Button>()->interactable == c.undo)
        << "in the frame the view is reached";
    ASSERT_TRUE(play("wait 0.5"));
    EXPECT_EQ(shown(hud(hud_child::kUndoButton)), c.undo);
    EXPECT_TRUE(shown(hud(hud_child::kBackButton)));
    ASSERT_TRUE(play("tap @hud:back\nwait 1.5"));
  }
}

TEST_F(LevelFlow, TheBackButtonLeavesUndoModeWithOneClick) {
  struct Case {
    const char* what;
    bool undo;
  } cases[] = {{"placing", false}, {"undo mode", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    boot(1);
    ASSERT_TRUE(
        play("tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @basket:0\nwait 0.6\n"
             "swipe @cell:0:0,0,0 @cell:0:2,0,0 0.5\nwait 0.5"));
    if (c.undo) {
      ASSERT_TRUE(play("tap @hud:undo\nwait 0.3"));
    }
    ASSERT_EQ(gm().isUndoActive, c.undo);
    const size_t sounds = soundMark();
    ASSERT_TRUE(play("tap @hud:back\nwait 1.5"));
    const auto clips = soundsSince(sounds);
    // Leaving the view also ends undo mode, and that inner step must not add a click of its own.
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "click"), 1);
    EXPECT_FALSE(gm().isUndoActive);
    EXPECT_EQ(gm().currentBasket.get(), &basket(0)) << "the basket of before undo mode is back";
    EXPECT_TRUE(gm().isClosetDetectable);
    // Placing configuration again: the free cells are switched back on.
    const eng::Node& row1 = *storage(0).gridRoot()->child(0)->child(1);
    // The swipe filled row 0 alone, so the cells of row 1 are free and must all be active.
    for (const auto& cell : row1.children()) EXPECT_TRUE(cell->activeSelf());
    EXPECT_FALSE(eng::Tweener::isTweening(*storage(0).itemsContainer()->child(0)))
        << "items stop shaking";
  }
}

TEST_F(LevelFlow, UnloadingTheSceneMidBlendLeavesNoneOfTheControllersCallbacks) {
  // The blend's callbacks are reached through the class and not through a level object, so they
  // can outlive a scene. An entry left behind would later be run for a controller that no longer
  // exists.
  struct Case {
    const char* what;
    const char* script;
    const char* callback;
  } cases[] = {
      {"closet opening", "tap @closet", "AllowClosetOpen"},
      {"focusing", "tap @closet\nwait 1.5\ntap @storage:0", "StartDetectingPlacement"},
      {"going back", "tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @hud:back",
       "makeClosetDetectable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    boot(1);
    // The scripts end on the tap itself without a wait, so the scene is unloaded while the blend
    // has barely begun.
    ASSERT_TRUE(play(c.script));
    const auto has = [](const char* op) {
      const auto& list = CameraBlendController::callAfterBlend();
      return std::any_of(list.begin(), list.end(),
                         [op](const CallAfterBlend& e) { return e.operation == op; });
    };
    ASSERT_TRUE(has(c.callback)) << "the blend is under way";
    session_->engine().loadScene(2);
    frames(1);
    ASSERT_EQ(session_->engine().scene().index(), 2);
    // All three names are looked for in each case, not just the one that was pending, so a
    // callback added during the unload would be found too.
    for (const char* op : {"AllowClosetOpen", "StartDetectingPlacement", "makeClosetDetectable"})
      EXPECT_FALSE(has(op)) << op;
    ASSERT_TRUE(play("wait 1\ntap @closet\nwait 1.5")) << "the next level's blends run";
    EXPECT_TRUE(gm().isClosetOpen);
  }
}

// ---- level end ----------------------------------------------------------------------------------

TEST_F(LevelFlow, TheLevelEndsWithTheAccuracyEventTheHudOffAndTheCompletionSound) {
  // The accuracy is in tenths, cut downward: 6 of 8 is 7.5 and gives 7, 7 of 10 and 14 of 20 give
  // exactly 7, and 15 of 15 gives 10. The closet view ends a second sooner because no camera move
  // has to come first.
  struct Case {
    const char* what;
    int placedBefore, total;  ///< set before the swipe that places two items
    bool next;                ///< ended with the next-level button, else by the last item
    bool fromClosetView;
    const char* accuracy;
    long seconds;  ///< from the start of the sequence to the completion sound
  } cases[] = {
      {"last item placed", 13, 15, false, false, "10", 4},
      {"next button at 6 of 8 in a storage view", 4, 8, true, false, "7", 4},
      {"next button at 6 of 8 in the closet view", 4, 8, true, true, "7", 3},
      {"next button at 7 of 10", 5, 10, true, false, "7", 4},
      {"next button at 14 of 20", 12, 20, true, false, "7", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    boot(1);
    ASSERT_TRUE(play("tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @basket:0\nwait 0.6"));
    // The counts are set by hand and the swipe adds two, so 13 of 15 becomes 15 of 15 and ends the
    // level, while 4 of 8 becomes 6 of 8 and brings the next button.
    gm().placedItems = c.placedBefore;
    gm().totalItems = c.total;
    const size_t events = eventMark();
    const size_t sounds = soundMark();
    ASSERT_TRUE(
        play(std::string("swipe @cell:0:0,0,0 @cell:0:1,0,0 0.3") + (c.next ? "\nwait 0.6" : "")));
    ASSERT_EQ(gm().placedItems, c.placedBefore + 2);
    if (c.fromClosetView) {
      ASSERT_TRUE(play("tap @hud:back\nwait 1.5"));
    }
    long start = 0;
    if (c.next) {
      // The event must come from the button, so none may have been sent by the swipe alone.
      ASSERT_TRUE(designEventsSince(events).empty());
      ASSERT_TRUE(shown(hud(hud_child::kNextButton))) << "the next button shows from 65 %";
      ASSERT_TRUE(play("tap @hud:next"));
      start = frame() - 1;  // pressed on the tap's first frame
    } else {
      // When the last item ends the level there is no press to count from, so the frame of the
      // completion event marks the start.
      start = session_->analytics().events().back().frame;
    }
    EXPECT_EQ(designEventsSince(events),
              std::vector<std::string>{"Tidy Closet:1.0.0:Level:1Completed:1 With Accuracy " +
                                       std::string(c.accuracy)});
    EXPECT_FALSE(gm().isClosetDetectable);
    // The buttons begin at kFirstButton, after the level text; children without a Button component
    // are passed over.
    for (int i = hud_child::kFirstButton; i < gm().gameplayUI->childCount(); ++i)
      if (const auto* b = hud(i).getComponent<eng::Button>()) {
        EXPECT_FALSE(b->interactable) << hud(i).name;
      }
    EXPECT_TRUE(hud(0).activeSelf()) << "the level text stays";

    // The basket bar goes at once in the closet view, after the 1 s camera move from a storage.
    eng::Node& bar = *gm().contentPanel->parent()->parent();
    // Runs to half a second after the start, inside the camera move from a storage. The next stop
    // is at 70 frames, shortly after that move ends at 60.
    frames(start + 30 - frame());
    EXPECT_EQ(bar.activeSelf(), !c.fromClosetView);
    frames(start + 70 - frame());
    EXPECT_FALSE(bar.activeSelf());
    ASSERT_EQ(soundFrame(sounds, "levelComplete"), -1);
    ASSERT_TRUE(play("wait 4"));
    const long at = soundFrame(sounds, "levelComplete");
    ASSERT_GE(at, 0);
    EXPECT_NEAR(at - start, c.seconds * 60, 1);
    // Of the two virtual cameras the start view's must have taken over. From the closet view no
    // such change is expected, so the condition has to be false there.
    EXPECT_EQ(vcam(*gm().startCam).priority > 0 && vcam(*gm().closetCam).priority == 0,
              !c.fromClosetView)
        << "a storage view goes back to the start view";
  }
}

TEST_F(LevelFlow, TheLastItemsPlacedDuringTheEndSequenceDoNotEndTheLevelAgain) {
  boot(1);
  ASSERT_TRUE(play("tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @basket:0\nwait 0.6"));
  // After the first swipe 6 of 8 are placed. Two more would complete the closet and could set off
  // a second ending while the first one is still running.
  gm().placedItems = 4;
  gm().totalItems = 8;
  ASSERT_TRUE(play("swipe @cell:0:0,0,0 @cell:0:1,0,0 0.3\nwait 0.6"));
  ASSERT_TRUE(shown(hud(hud_child::kNextButton)));
  const size_t events = eventMark();
  const size_t sounds = soundMark();
  // The storage view stays for a second after the press: the two items left go in meanwhile.
  ASSERT_TRUE(play("tap @hud:next\nswipe @cell:0:0,0,1 @cell:0:1,0,1 0.3"));
  EXPECT_EQ(gm().placedItems, 6) << "no placement once the level is over";
  // The basket held six items and gave up two before the press; the swipe after it must not take
  // any.
  EXPECT_EQ(basket(0).itemCount, 4);
  ASSERT_TRUE(play("wait 6"));
  EXPECT_EQ(designEventsSince(events),
            std::vector<std::string>{"Tidy Closet:1.0.0:Level:1Completed:1 With Accuracy 7"});
  const auto clips = soundsSince(sounds);
  // One completion sound and one closing of the doors show that the end sequence ran a single
  // time.
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "levelComplete"), 1);
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "doorsClose"), 1);
}

TEST_F(LevelFlow, ACameraMoveUnderWayWhenTheLevelEndsDoesNotBringTheInputBack) {
  // Each case presses the next button during a blend whose callback would normally switch taps or
  // placement back on. The level's end has to win over that callback when the blend finishes.
  struct Case {
    const char* what;
    const char* before;  ///< from the storage view, with the next button shown
  } cases[] = {
      {"going back to the closet view", "tap @hud:back\nwait 0.3"},
      {"focusing a storage", "tap @hud:back\nwait 1.5\ntap @storage:3\nwait 0.3"},
      {"focusing a storage, the next button pressed at once",
       "tap @hud:back\nwait 1.5\ntap @storage:3"},
  };
  // Where a finger finds storage 2 in the closet view; the level-complete screen covers it later.
  boot(1);
  ASSERT_TRUE(play("tap @closet\nwait 1.5"));
  const eng::Vec2 storage2 = target("@storage:2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    boot(1);
    ASSERT_TRUE(play("tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @basket:0\nwait 0.6"));
    gm().placedItems = 4;
    gm().totalItems = 8;
    ASSERT_TRUE(play("swipe @cell:0:0,0,0 @cell:0:1,0,0 0.3\nwait 0.6"));
    // The two button positions are noted while the storage view shows them, since the HUD moves
    // its buttons away before they are tapped again below.
    const eng::Vec2 back = target("@hud:back"), undo = target("@hud:undo");
    ASSERT_TRUE(play(c.before));
    ASSERT_FALSE(CameraBlendController::callAfterBlend().empty()) << "a blend is under way";
    const size_t events = eventMark();
    const size_t sounds = soundMark();
    // Five seconds cover the rest of the blend and the whole end sequence, so a late callback
    // would have run by now.
    ASSERT_TRUE(play("tap @hud:next\nwait 5"));
    EXPECT_FALSE(gm().isClosetDetectable);
    EXPECT_FALSE(gm().detectingPlacement);
    for (int i = hud_child::kFirstButton; i < gm().gameplayUI->childCount(); ++i)
      if (const auto* b = hud(i).getComponent<eng::Button>()) {
        EXPECT_FALSE(b->interactable) << hud(i).name;
      }
    // A storage that was never opened has an empty grid, and one that was opened must have its
    // grid switched off again.
    for (int i = 0; i < gm().storages->childCount(); ++i) {
      const eng::Node* grid = storage(i).gridRoot();
      EXPECT_TRUE(grid->childCount() == 0 || !grid->activeSelf()) << "storage " << i << " is out";
    }
    // Taps where the storages and the HUD's buttons were change nothing any more.
    tapAt(storage2);
    ASSERT_TRUE(play("wait 1.5"));
    tapAt(undo);
    tapAt(back);
    ASSERT_TRUE(play("wait 1.5"));
    EXPECT_FALSE(gm().detectingPlacement);
    EXPECT_FALSE(gm().isUndoActive);
    EXPECT_EQ(storage(2).gridRoot()->childCount(), 0) << "never focused";
    EXPECT_EQ(designEventsSince(events).size(), 1u);
    const auto clips = soundsSince(sounds);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "levelComplete"), 1);
    // The mark was set after the storage tap of the set-up, so a closet click counted here could
    // come just from the taps after the end.
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "closetClick"), 0);
  }
}

TEST_F(LevelFlow, ARewardedSkipReportsTheAccuracyAndEndsTheLevel) {
  struct Case {
    const char* ad;
    bool skipped;
  } cases[] = {{"reward", true}, {"decline", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    session_.reset();
    boot(1);
    ASSERT_TRUE(play("tap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\ntap @basket:0\nwait 0.6"));
    // One item plus the two swiped gives 3 of 10: enough for the skip button and reported as 3 on
    // the scale of tenths.
    gm().placedItems = 1;
    gm().totalItems = 10;
    ASSERT_TRUE(play("swipe @cell:0:0,0,0 @cell:0:1,0,0 0.3\nwait 0.6"));
    ASSERT_TRUE(shown(hud(hud_child::kSkipButton)));
    const size_t events = eventMark();
    // The answer is set before the tap, and the extra frame lets the ad close, since the result
    // arrives at that point and not with the press.
    ASSERT_TRUE(play(std::string("ad ") + c.ad + "\ntap @hud:skip\nframes 1"));  // the ad closes
    EXPECT_EQ(designEventsSince(events),
              c.skipped ? std::vector<std::string>{"Tidy Closet:1.0.0:Level:1Skipped With Ad:1 "
                                                   "With Accuracy 3 Accuracy"}
                        : std::vector<std::string>{});
    EXPECT_EQ(gm().isLevelOver, c.skipped);
    // A quick swipe, before the next closet loads 0.2 s after the ad.
    ASSERT_TRUE(play("swipe @cell:0:0,0,1 @cell:0:1,0,1 0.05"));
    // The swipe takes just 0.05 s, so it fits before the next closet loads. After a declined ad
    // the level goes on and the two items count: 3 + 2 = 5.
    EXPECT_EQ(gm().placedItems, c.skipped ? 3 : 5) << "a skipped level takes no more items";
    ASSERT_TRUE(play("wait 0.2"));
    // By now more than 0.2 s have passed since the ad closed, so a skipped level has moved on to
    // closet 2 while a declined one is still in closet 1.
    EXPECT_EQ(GlobalValues::CurrentCloset(), c.skipped ? 2 : 1);
  }
}
