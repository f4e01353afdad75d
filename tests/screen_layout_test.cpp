// The game's screens at every phone shape, from the state dump's "screen" section, as a player
// would find them: the home screen, each menu panel, the rate-us prompt and the level-complete
// screen, at 9:16, 9:20, a tall 1440 x 3200, a 3:4 tablet and 9:20 under a 120 px notch. On each:
// every control a finger can reach lies inside the screen's safe area and clear of the banner's
// band, takes touches over 48 dp or more either way (a small text link over a wider hit area),
// no two of them, nor their touch areas, overlap, a control put away lies wholly off the screen
// (never half on it), and every open panel lies inside the free area; on the home screen no
// control lies over the closed closet. One game per shape plays every screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/safe_area.h"
#include "session/state_dump.h"
#include "tests/session_fixture.h"

namespace {

using nlohmann::json;

struct Box {
  float x0, y0, x1, y1;
  explicit Box(const json& r)
      : x0(r[0].get<float>()),
        y0(r[1].get<float>()),
        x1(r[2].get<float>()),
        y1(r[3].get<float>()) {}
  /// Half a pixel of rounding allowed.
  bool inside(const Box& o) const {
    return x0 >= o.x0 - 0.5f && y0 >= o.y0 - 0.5f && x1 <= o.x1 + 0.5f && y1 <= o.y1 + 0.5f;
  }
  bool overlaps(const Box& o) const {
    return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f;
  }
  Box clippedTo(const Box& o) const {
    Box c = *this;
    c.x0 = std::max(x0, o.x0), c.y0 = std::max(y0, o.y0);
    c.x1 = std::max(c.x0, std::min(x1, o.x1)), c.y1 = std::max(c.y0, std::min(y1, o.y1));
    return c;
  }
  bool offScreen(float w, float h) const {
    return x1 <= 0.5f || y1 <= 0.5f || x0 >= w - 0.5f || y0 >= h - 0.5f;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.x0 << ", " << b.y0 << ", " << b.x1 << ", " << b.y1 << "]";
}

struct Shape {
  const char* name;
  eng::Vec2 size;
  eng::SafeArea safe;
  float widthDp;  ///< how wide the screen is in density-independent points
};

const Shape kShapes[] = {
    {"9:16", {1080, 1920}, {}, 412},
    {"9:20", {1080, 2400}, {}, 412},
    {"1440x3200", {1440, 3200}, {}, 412},
    {"3:4", {1536, 2048}, {}, 768},
    {"9:20 under a notch", {1080, 2400}, {120, 0, 0, 0}, 412},
    {"9:20 with rounded sides", {1080, 2400}, {0, 40, 0, 40}, 412},
};

/// The smallest control a finger hits surely: 48 dp either way.
constexpr float kMinTouchDp = 48;

class ScreenLayout : public SessionTest, public ::testing::WithParamInterface<Shape> {
 protected:
  json screen() const {
    return json::parse(replay::StateDump::write(session_->engine()))["screen"];
  }

  /// Everything a player can see and touch on this screen, checked against the rules above;
  /// `panel`, when given, is the panel that must be open.
  void expectLaidOut(const std::string& where, const char* panel = nullptr) {
    SCOPED_TRACE(std::string(GetParam().name) + ", " + where);
    const json s = screen();
    const float w = s["size"][0], h = s["size"][1];
    const Box safe(s["safeArea"]), banner(s["banner"]);
    EXPECT_TRUE(banner.inside(safe)) << "the banner stands inside the safe area";
    struct Control {
      std::string name;
      Box rect;
    };
    std::vector<Control> reachable, touches;
    const float minTouch = kMinTouchDp * w / GetParam().widthDp;
    for (const json& b : s["buttons"]) {
      if (!b["shown"]) continue;
      const std::string name = b["name"];
      // In a scroll view (the level grid) only the part in its viewport is seen and touched;
      // the rest waits to be scrolled in.
      const bool scrolled = b["clip"].is_array();
      const Box r = scrolled ? Box(b["rect"]).clippedTo(Box(b["clip"])) : Box(b["rect"]);
      if (b["reachable"]) {
        EXPECT_TRUE(r.inside(safe)) << name << " " << r << " lies outside the safe area";
        EXPECT_FALSE(r.overlaps(banner)) << name << " " << r << " lies under the banner";
        reachable.push_back({name, r});
        const Box t(b["touch"]);
        EXPECT_GE(std::min(t.x1 - t.x0, t.y1 - t.y0), minTouch - 0.5f)
            << name << " takes touches over " << t << ", less than 48 dp a side";
        EXPECT_TRUE(r.inside(t)) << name << " takes touches over " << t << ", not all of " << r;
        if (!scrolled) touches.push_back({name, t});
      } else if (!b["onScreen"] && !scrolled) {
        EXPECT_TRUE(r.offScreen(w, h)) << name << " " << r << " is put away half on the screen";
      }
    }
    for (size_t i = 0; i < reachable.size(); ++i)
      for (size_t j = i + 1; j < reachable.size(); ++j)
        EXPECT_FALSE(reachable[i].rect.overlaps(reachable[j].rect))
            << reachable[i].name << " " << reachable[i].rect << " overlaps " << reachable[j].name
            << " " << reachable[j].rect;
    for (size_t i = 0; i < touches.size(); ++i)
      for (size_t j = i + 1; j < touches.size(); ++j)
        EXPECT_FALSE(touches[i].rect.overlaps(touches[j].rect))
            << "the touches of " << touches[i].name << " " << touches[i].rect << " and "
            << touches[j].name << " " << touches[j].rect << " overlap";
    bool open = panel == nullptr;
    for (const json& p : s["panels"]) {
      if (!p["shown"]) continue;
      const Box r(p["rect"]);
      open = open || p["name"] == panel;
      EXPECT_TRUE(r.inside(safe)) << p["name"] << " " << r;
      EXPECT_GE(r.y0, banner.y1 - 0.5f) << p["name"] << " " << r << " runs under the banner";
      // The coin counter stays above the panels, so the coins a panel pays can be seen arriving.
      if (s["coinCounter"].is_object() && s["coinCounter"]["shown"]) {
        const Box coins(s["coinCounter"]["rect"]);
        EXPECT_FALSE(r.overlaps(coins))
            << p["name"] << " " << r << " lies under the coin counter " << coins;
      }
    }
    EXPECT_TRUE(open) << panel << " is not open";
    if (s["hud"].is_object()) {
      for (const auto& [name, c] : s["hud"].items()) {
        if (!c["shown"]) continue;
        const Box r(c["rect"]);
        if (name == "basketBar") {
          // The bar's background runs from side to side; it stands above the bottom inset.
          EXPECT_GE(r.y0, safe.y0 - 0.5f) << "the basket bar " << r << " lies under the inset";
        } else if (c["onScreen"]) {
          EXPECT_TRUE(r.inside(safe))
              << "the HUD's " << name << " " << r << " lies outside the safe area";
          // The progress bar takes no touches, but a control under it would be hidden.
          for (const Control& other : reachable)
            EXPECT_TRUE(name != "progressBar" || !r.overlaps(other.rect))
                << "the progress bar " << r << " lies over " << other.name << " " << other.rect;
        } else {
          EXPECT_TRUE(r.offScreen(w, h))
              << "the HUD's " << name << " " << r << " is put away half on the screen";
        }
      }
    }
  }

  /// A message that takes no touches (the toast, the tutorial's line) is on show, wholly on the
  /// screen inside the safe area, above the banner and clear of the band along the top.
  void expectMessageShown(const std::string& where, const char* message) {
    SCOPED_TRACE(std::string(GetParam().name) + ", " + where);
    const json s = screen();
    ASSERT_TRUE(s[message].is_object()) << "the dump has no " << message;
    ASSERT_TRUE(s[message]["shown"]) << "the " << message << " is not on show";
    const Box r(s[message]["rect"]), safe(s["safeArea"]), banner(s["banner"]);
    EXPECT_TRUE(r.inside(safe)) << "the " << message << " " << r << " lies outside the safe area";
    EXPECT_GE(r.y0, banner.y1 - 0.5f) << "the " << message << " " << r << " runs under the banner";
    if (s["hud"].is_object() && s["hud"]["topBar"]["shown"]) {
      const Box top(s["hud"]["topBar"]["rect"]);
      EXPECT_FALSE(r.overlaps(top))
          << "the " << message << " " << r << " lies under the top bar " << top;
    }
  }

  void boot(std::optional<int> closet = 1, const char* ads = "always") {
    ASSERT_NO_FATAL_FAILURE(bootSession(closet, ads));
    engine().setScreenSize(GetParam().size);
    engine().setSafeArea(GetParam().safe);
  }
};

}  // namespace

TEST_P(ScreenLayout, EveryScreenLiesInsideTheSafeAreaAboveTheBannerWithNoControlOverAnother) {
  ASSERT_NO_FATAL_FAILURE(boot());
  ASSERT_TRUE(play("wait 2"));
  expectLaidOut("the home screen");
  // The closed closet, which the player taps to begin, lies clear of every control over it.
  const json home = screen();
  ASSERT_TRUE(home["closet"].is_array());
  const Box closet(home["closet"]);
  for (const json& b : home["buttons"])
    EXPECT_FALSE(b["reachable"] && Box(b["touch"]).overlaps(closet))
        << b["name"] << " takes touches over " << Box(b["touch"]) << ", on the closet " << closet;
  const struct {
    const char* open;
    const char* panel;
    const char* close;
  } panels[] = {
      {"SettingsButton", "SettingsPanel", "CloseSettingsButton"},
      {"LevelsButton", "LevelSelectionPanel", "CloseLevelsButton"},
      {"ShopButton", "ShopPanel", "CloseShopButton"},
      {"OffersButton", "OffersPanel", "CloseOffersButton"},
  };
  for (const auto& p : panels) {
    ASSERT_TRUE(play(std::string("press ") + p.open + "\nwait 1.2"));
    expectLaidOut(p.panel, p.panel);
    ASSERT_TRUE(play(std::string("press ") + p.close + "\nwait 1"));
  }
  // The rate-us prompt comes up as the second level of the run starts from level selection.
  for (int start = 0; start < 2; ++start)
    ASSERT_TRUE(play("press LevelsButton\nwait 1\npress Closet1\nwait 4"));
  expectLaidOut("the rate-us prompt", "RateUsPanel");
  ASSERT_TRUE(play("press LaterButton\nwait 1"));
  // The level played to its end: the level-complete screen, its "Get" button grown in.
  std::ifstream file(CLOSET_SOURCE_DIR "/content/replays/finish-closet-1.txt");
  std::string finish((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  finish = finish.substr(0, finish.find("press CollectRewardButton"));
  ASSERT_TRUE(play(finish));
  expectLaidOut("the level-complete screen", "LevelCompletePanel");
  // The next closet's first storage in view: the HUD's back and hint buttons are up.
  ASSERT_TRUE(
      play("wait 2\npress CollectRewardButton\nwait 3\ntap @closet\nwait 1.5\n"
           "tap @storage:0\nwait 1.5"));
  expectLaidOut("a storage in view");
}

TEST_P(ScreenLayout, TheToastAndTheTutorialsLineLieOnScreenAboveTheBannerClearOfTheTopBar) {
  // A fresh install starts in the tutorial; its first line comes up with the hand.
  ASSERT_NO_FATAL_FAILURE(boot(std::nullopt, "banner"));
  ASSERT_TRUE(play("wait 3.3"));
  expectMessageShown("the tutorial's first step", "instruction");
  ASSERT_TRUE(play("tap @closet\nwait 1.5"));
  expectMessageShown("the tutorial's storage step", "instruction");
  // With no rewarded ad to be had, the shop's offer says so on the toast, over the open shop.
  ASSERT_NO_FATAL_FAILURE(boot(1, "banner"));
  ASSERT_TRUE(play("wait 2\npress ShopButton\nwait 1.2\npress WatchAdButton\nwait 0.6"));
  expectMessageShown("the shop's offer with no ad", "toast");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });
