// The whole app through the real `closet --headless`, as a player goes through it: the loading
// scene, level selection, closet 3 played to its last item, the reward collected, closet 4, the
// rate-us prompt of that second level start put off, the settings switched off and one back on;
// then a restart that finds the settings and the progress as they were left.

#include <string>

#include "tests/headless_run.h"

namespace {

// Closet 3: the big box and the five small ones into the drawer, then the three ice creams into
// the frozen box, whose ice breaks at the fourth tap.
constexpr const char* kPlayClosetThree = R"(wait 1.5
dump home.json
press LevelsButton
wait 0.5
press Closet3
wait 1.5
dump picked.json
tap @closet
wait 1.5
tap @storage:0
wait 1.5
tap @basket:0
swipe @cell:0:0,0,0 @cell:0:0,0,1 0.3
wait 0.3
tap @basket:1
swipe @cell:0:2,0,0 @cell:0:3,0,0 0.4
swipe @cell:0:2,0,1 @cell:0:3,0,1 0.4
wait 0.3
swipe @cell:0:2,1,0 @cell:0:2,1,0 0.2
wait 0.5
tap @hud:back
wait 1.5
tap @storage:2
wait 0.3
tap @storage:2
wait 0.3
tap @storage:2
wait 0.3
tap @storage:2
wait 0.3
tap @storage:2
wait 1.5
tap @basket:2
swipe @cell:2:0,0,0 @cell:2:2,0,0 0.5
wait 6
dump screen.json
press CollectRewardButton
wait 3
dump next.json
press LaterButton
wait 0.5
press SettingsButton
wait 0.5
press MusicButton
press SoundButton
press VibrationButton
press SoundButton
dump settings.json
)";

class AppFlow : public HeadlessRun {};

/// The settings of a dump, each as "on" / "off" with the icon shown, e.g. "off/off".
std::string setting(const nlohmann::json& d, const char* name) {
  const auto& s = d["menu"]["settings"][name];
  const std::string stored = s["on"] ? "on" : "off";
  const std::string icon = s["onIcon"] && !s["offIcon"]   ? "on"
                           : s["offIcon"] && !s["onIcon"] ? "off"
                                                          : "both or none";
  return stored + "/" + icon;
}

}  // namespace

TEST_F(AppFlow, PickCloset3FinishItCollectPlayCloset4AndKeepTheSettingsOverARestart) {
  ASSERT_EQ(run(command(kPlayClosetThree, "play.txt")), 0) << errors();

  const nlohmann::json home = dump("home.json");
  ASSERT_FALSE(home.is_discarded());
  EXPECT_EQ(home["scene"], 2) << "through the loading scene into the game";
  EXPECT_EQ(home["menu"]["levelGrid"]["stars"].size(), 75u);
  EXPECT_TRUE(home["menu"]["levelGrid"]["closed"].empty()) << "every closet open";

  const nlohmann::json picked = dump("picked.json");
  ASSERT_FALSE(picked.is_discarded());
  EXPECT_EQ(picked["level"]["closet"], 3);
  EXPECT_EQ(picked["prefs"]["closetUnlocked3"], 1);
  EXPECT_EQ(picked["menu"]["rateUs"]["levelStarts"], 1);
  bool interstitial = false;
  for (const auto& ad : picked["ads"])
    interstitial = interstitial || ad["format"] == "interstitial";
  EXPECT_TRUE(interstitial) << "the pick shows an interstitial";

  const nlohmann::json screen = dump("screen.json");
  ASSERT_FALSE(screen.is_discarded());
  EXPECT_EQ(screen["level"]["placedItems"], 9);
  EXPECT_EQ(screen["level"]["totalItems"], 9);
  EXPECT_EQ(screen["menu"]["panel"], "LevelCompletePanel");
  EXPECT_EQ(screen["menu"]["levelComplete"]["starsShown"], 3);

  const nlohmann::json next = dump("next.json");
  ASSERT_FALSE(next.is_discarded());
  EXPECT_EQ(next["level"]["closet"], 4) << "the next closet loads";
  EXPECT_EQ(next["prefs"]["Coins"], 10);
  EXPECT_EQ(next["prefs"]["StarsEarned_3"], 3);
  EXPECT_EQ(next["menu"]["levelGrid"]["stars"][3], 3) << "the grid shows the stars at once";
  EXPECT_EQ(next["menu"]["rateUs"]["levelStarts"], 2);
  EXPECT_EQ(next["menu"]["panel"], "RateUsPanel") << "the second level start of the run";

  const nlohmann::json settings = dump("settings.json");
  ASSERT_FALSE(settings.is_discarded());
  EXPECT_EQ(settings["menu"]["panel"], "SettingsPanel");
  EXPECT_EQ(setting(settings, "music"), "off/off");
  EXPECT_EQ(setting(settings, "sound"), "on/on") << "switched off and on again";
  EXPECT_EQ(setting(settings, "vibration"), "off/off");
  EXPECT_EQ(settings["prefs"]["IsBgMusicOn"], 0);
  EXPECT_EQ(settings["prefs"]["IsSoundOn"], 1);
  EXPECT_EQ(settings["prefs"]["IsVibrationOn"], 0);

  ASSERT_EQ(run(command("wait 1.5\ndump restart.json\n", "restart.txt", {})), 0) << errors();
  const nlohmann::json restart = dump("restart.json");
  ASSERT_FALSE(restart.is_discarded());
  EXPECT_EQ(restart["level"]["closet"], 4);
  EXPECT_EQ(setting(restart, "music"), "off/off");
  EXPECT_EQ(setting(restart, "sound"), "on/on");
  EXPECT_EQ(setting(restart, "vibration"), "off/off");
  EXPECT_EQ(restart["menu"]["rateUs"]["levelStarts"], 0) << "a new run counts afresh";
  EXPECT_EQ(restart["menu"]["levelGrid"]["stars"][3], 3);
  EXPECT_EQ(restart["menu"]["coins"]["shown"], 10);
}
