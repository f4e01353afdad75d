// The state dump's "screen" section says where the level's things are, in the same pixels a
// script taps: a storage's rectangle is where a tap focuses it, the bar says which baskets are
// in its view, a HUD control off the screen says so, and the headless runner lays the screen
// out at the --size it is given.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "session/state_dump.h"
#include "tests/session_fixture.h"
#include "tests/temp_folder.h"

namespace {

class ScreenDump : public SessionTest {
 protected:
  nlohmann::json screen() const {
    return nlohmann::json::parse(replay::StateDump::write(session_->engine()))["screen"];
  }
  nlohmann::json level() const {
    return nlohmann::json::parse(replay::StateDump::write(session_->engine()))["level"];
  }
  static std::string point(const nlohmann::json& rect) {
    return std::to_string((rect[0].get<float>() + rect[2].get<float>()) / 2) + "," +
           std::to_string((rect[1].get<float>() + rect[3].get<float>()) / 2);
  }
};

bool inside(const nlohmann::json& p, const nlohmann::json& rect) {
  return p[0] >= rect[0] && p[1] >= rect[1] && p[0] < rect[2] && p[1] < rect[3];
}

}  // namespace

TEST_F(ScreenDump, ATapInTheMiddleOfAStoragesRectangleFocusesThatStorage) {
  ASSERT_NO_FATAL_FAILURE(bootSession(3, "none"));
  ASSERT_TRUE(play("wait 1\ntap @closet\nwait 1.5"));
  const nlohmann::json storages = screen()["storages"];
  ASSERT_GE(storages.size(), 3u);
  int focused = 0;
  for (size_t i = 0; i < storages.size(); ++i) {
    if (level()["storages"][i]["clickBehaviour"] != 0) continue;  // only a free one is focused
    SCOPED_TRACE("storage " + std::to_string(i));
    ASSERT_TRUE(play("tap " + point(storages[i]) + "\nwait 1.5"));
    EXPECT_EQ(level()["currentStorage"], i);
    ASSERT_TRUE(level()["detectingPlacement"]);
    ASSERT_TRUE(play("tap @hud:back\nwait 1.5"));
    ++focused;
  }
  EXPECT_GE(focused, 2);
}

TEST_F(ScreenDump, TheBarSaysWhichBasketsAreInItsViewAndTheHudWhatIsOffTheScreen) {
  ASSERT_NO_FATAL_FAILURE(bootSession(74, "none"));
  ASSERT_TRUE(play("wait 1\ntap @closet\nwait 1.5"));
  const nlohmann::json s = screen();
  EXPECT_EQ(s["size"], nlohmann::json::array({1080, 1920}));
  const nlohmann::json view = s["basketBar"]["view"];
  ASSERT_GT(s["baskets"].size(), 4u);
  int inView = 0;
  for (const auto& b : s["baskets"]) {
    EXPECT_EQ(b["inView"], inside(b["point"], view)) << b;
    inView += b["inView"].get<bool>();
  }
  EXPECT_TRUE(s["baskets"][0]["inView"]);
  EXPECT_FALSE(s["baskets"].back()["inView"]);
  EXPECT_LT(inView, static_cast<int>(s["baskets"].size()));
  EXPECT_EQ(s["basketBar"]["scroll"], 0);
  // In the closet view the back and undo buttons wait beside the screen, on show but out of reach.
  for (const char* name : {"back", "undo"}) {
    EXPECT_TRUE(s["hud"][name]["shown"]) << name;
    EXPECT_FALSE(s["hud"][name]["onScreen"]) << name;
  }
  EXPECT_TRUE(s["hud"]["basketBar"]["onScreen"]);
  EXPECT_TRUE(s["hud"]["topBar"]["onScreen"]);
}

TEST(ScreenDumpRun, TheHeadlessRunnerLaysTheScreenOutAtTheSizeItIsGiven) {
  TempFolder folder;
  const std::filesystem::path script = folder.path() / "script.txt";
  std::ofstream(script) << "wait 1\ntap @closet\nwait 1.5\n";
  auto closetAt = [&](const std::string& size) {
    const std::filesystem::path dump = folder.path() / (size + ".json");
    const std::string cmd = std::string("'") + CLOSET_BINARY + "' --headless --closet 2 --data '" +
                            (folder.path() / size).string() + "' --replay '" + script.string() +
                            "' --dump '" + dump.string() + "' --size " + size +
                            " --safe-area 100,0,50,0";
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    std::ifstream in(dump);
    const nlohmann::json screen = nlohmann::json::parse(in, nullptr, false)["screen"];
    EXPECT_EQ(screen["safeArea"][1], 50) << size;
    EXPECT_EQ(screen["safeArea"][3], screen["size"][1].get<int>() - 100) << size;
    return std::pair(screen["size"], screen["closet"]);
  };
  const auto [tallSize, tall] = closetAt("1080x2400");
  const auto [squareSize, square] = closetAt("1536x2048");
  EXPECT_EQ(tallSize, nlohmann::json::array({1080, 2400}));
  EXPECT_EQ(squareSize, nlohmann::json::array({1536, 2048}));
  // The closet opened on each screen: the taps landed, at each screen's own layout.
  ASSERT_TRUE(tall.is_array() && square.is_array());
  EXPECT_NE(tall, square);
  EXPECT_LT(tall[3], 2400);
  EXPECT_GT(square[2], 1080);
}
