// The Hint button of the game scene: what it costs, what an ad does for it, what the dump and
// the analytics show, all through a finger's input on the shipped closet 1.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs.h"
#include "session/state_dump.h"
#include "tests/session_fixture.h"

namespace {

class LevelHint : public SessionTest {
 protected:
  nlohmann::json dump() const {
    return nlohmann::json::parse(replay::StateDump::write(session_->engine()));
  }
  /// Closet 1 opened with `coins` stored, ads as `ads`; then `script`.
  void openWith(int coins, const char* ads, const std::string& script) {
    ASSERT_NO_FATAL_FAILURE(bootSession(1, ads));
    eng::Prefs::SetInts({{"Coins", coins}, {"HintsUsed", 0}});
    ASSERT_TRUE(play("wait 1\ntap @closet\nwait 2\n" + script));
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
