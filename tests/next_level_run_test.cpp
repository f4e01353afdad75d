// Levels following one another through the real `closet --headless`: closet 1 played to its
// last item with scripted input, the reward collected, closet 2 loaded with the coins stored;
// and the same run killed (SIGKILL) while the coin counter is still counting up, after which the
// coins are found saved together with the stars and the advance they paid for.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/headless_run.h"

namespace {

// Closet 1: the six boxes into the drawer, the four eggs into the tray, the three hangers onto
// the rail and the two wide boxes onto the shelf's free row; the last item ends the level.
constexpr const char* kFinishClosetOne = R"(wait 1
tap @closet
wait 1.5
tap @storage:0
wait 1.5
tap @basket:0
swipe @cell:0:0,0,0 @cell:0:2,0,0 0.5
swipe @cell:0:0,0,1 @cell:0:2,0,1 0.5
wait 0.5
tap @hud:back
wait 1.5
tap @storage:1
wait 1.5
tap @basket:1
swipe @cell:1:0,0,0 @cell:1:2,0,0 0.5
swipe @cell:1:0,0,1 @cell:1:2,0,1 0.5
wait 0.5
tap @hud:back
wait 1.5
tap @storage:3
wait 1.5
tap @basket:2
swipe @cell:3:0,0,0 @cell:3:3,0,0 0.6
wait 0.5
tap @hud:back
wait 1.5
tap @storage:2
wait 1.5
tap @basket:3
swipe @cell:2:3,0,0 @cell:2:2,0,0 0.3
wait 0.3
swipe @cell:2:0,0,1 @cell:2:1,0,1 0.3
dump finished.json
# the doors close, the screen comes up and its "Get" button has grown in by 6 s
wait 6
dump screen.json
press CollectRewardButton
)";

class NextLevelRun : public HeadlessRun {};

/// The design events of a dump, in order.
std::vector<std::string> designEvents(const nlohmann::json& d) {
  std::vector<std::string> texts;
  for (const auto& e : d["analytics"])
    if (e.contains("design")) texts.push_back(e["design"]);
  return texts;
}

}  // namespace

TEST_F(NextLevelRun, AFinishedClosetPaysItsRewardAndTheNextClosetLoadsWithTheCoinsStored) {
  const std::string script = std::string(kFinishClosetOne) + "wait 3\ndump next.json\n";
  ASSERT_EQ(run(command(script, "script.txt")), 0) << errors();
  const nlohmann::json finished = dump("finished.json");
  ASSERT_FALSE(finished.is_discarded());
  EXPECT_EQ(finished["level"]["placedItems"], 15);
  EXPECT_EQ(finished["level"]["totalItems"], 15);

  const nlohmann::json screen = dump("screen.json");
  ASSERT_FALSE(screen.is_discarded());
  EXPECT_EQ(screen["menu"]["panel"], "LevelCompletePanel");
  EXPECT_EQ(screen["menu"]["IsPanelActive"], true);
  const auto& shown = screen["menu"]["levelComplete"];
  EXPECT_EQ(shown["label"], "100%");
  EXPECT_EQ(shown["itemsPlaced"], "15 of 15 items placed");
  EXPECT_EQ(shown["waterHeight"], 590);
  EXPECT_EQ(shown["starsShown"], 3);
  EXPECT_EQ(shown["baseRewardValue"], 10);
  bool getShown = false;
  for (const auto& b : screen["buttons"])
    if (b["name"] == "CollectRewardButton") {
      getShown = true;
      EXPECT_EQ(b["label"], "Get 10");
      EXPECT_EQ(b["interactable"], true);
    }
  EXPECT_TRUE(getShown);

  const nlohmann::json next = dump("next.json");
  ASSERT_FALSE(next.is_discarded());
  EXPECT_EQ(next["scene"], 2);
  EXPECT_EQ(next["level"]["closet"], 2);
  EXPECT_EQ(next["level"]["placedItems"], 0);
  EXPECT_EQ(next["prefs"]["CurrentCloset"], 2);
  EXPECT_EQ(next["prefs"]["Coins"], 10);
  EXPECT_EQ(next["prefs"]["StarsEarned_1"], 3);
  EXPECT_EQ(next["menu"]["coins"]["stored"], 10);
  EXPECT_EQ(next["menu"]["coins"]["shown"], 10);
  EXPECT_EQ(next["menu"]["panel"], nullptr);
  EXPECT_EQ(next["menu"]["levelComplete"]["shown"], false);
  const std::vector<std::string> events = designEvents(next);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "Tidy Closet:1.0.0:Level:1Completed:1 With Accuracy 10");
  EXPECT_EQ(events.back(), "Tidy Closet:1.0.0:Level:2Started");
}

TEST_F(NextLevelRun, KilledBeforeTheNextLevelLoadsTheRewardIsSavedWithTheAdvanceItPaidFor) {
  // 1.1 s after the payment the counter has taken three of its ten steps. The run then blocks
  // writing a dump into a FIFO nobody reads, and is killed there, mid-count.
  ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0644), 0);
  const std::string script = std::string(kFinishClosetOne) +
                             "frames 70\ndump counting.json\ndump " + file("fifo").string() + "\n";
  const pid_t pid = start(command(script, "script.txt"));
  nlohmann::json counting;
  for (int i = 0; i < 6000 && (counting = dump("counting.json")).is_discarded(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << errors();
  ASSERT_FALSE(counting.is_discarded()) << errors();
  EXPECT_EQ(counting["menu"]["coins"]["stored"], 10);
  EXPECT_GT(counting["menu"]["coins"]["shown"], 0);
  EXPECT_LT(counting["menu"]["coins"]["shown"], 10) << "killed while still counting";
  EXPECT_EQ(counting["prefs"]["CurrentCloset"], 2) << "stored with the coins";
  EXPECT_EQ(counting["prefs"]["StarsEarned_1"], 3);

  // The next start finds the coins and plays closet 2: closet 1 is not there to be paid again.
  ASSERT_EQ(run(command("wait 1\ndump restart.json\n", "restart.txt", {})), 0) << errors();
  const nlohmann::json restart = dump("restart.json");
  ASSERT_FALSE(restart.is_discarded());
  EXPECT_EQ(restart["prefs"]["Coins"], 10);
  EXPECT_EQ(restart["prefs"]["StarsEarned_1"], 3);
  EXPECT_EQ(restart["menu"]["coins"]["shown"], 10);
  EXPECT_EQ(restart["level"]["closet"], 2);
}
