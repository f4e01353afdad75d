// The tutorial played whole through the real `closet --headless`, as a first-time player follows
// the hand: from a fresh install (and again from closet 0 picked later in the level selection)
// through every guided step, the level played out, its reward collected, to closet 1 in the game
// scene. The dumps written on the way show each step.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

#include "tests/temp_folder.h"
#include "tests/tutorial_path.h"

namespace {

/// Each step and the instruction it shows.
constexpr std::pair<const char*, const char*> kSteps[] = {
    {"ClickFridge", "Tap to Open the Fridge"},
    {"ClickStorage", "Tap to Move out the Box"},
    {"ClickBasket", "Tap to Select the Basket"},
    {"PlaceItem", "Swipe on Box to Place Items"},
    {"ClickBackBtn", "Click the Tick Button to Put Box Back in"},
    {"ClickStorage2", "Tap to Move out the Box"},
    {"ClickBasket2", "Tap to Select the basket"},
    {"Placeitem2", "Swipe to Place Items"},
    {"ClickUndoBtn", "Click the Undo Button"},
    {"SwipeUndo", "Swipe to Undo the misplaced Items"},
    {"ClickBasket2Again", "Select Basket Again"},
    {"placeItems2Again", "Swipe to Place Items Again"},
    {"TutorialOver", "Swipe to Place Items Again"},
};

class TutorialRun : public ::testing::Test {
 protected:
  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

  /// Runs the whole tutorial with `options`; the exit status.
  int run(const std::string& options) const {
    std::ofstream(file("script.txt")) << kWholeTutorial;
    const std::string cmd = "cd '" + folder_.path().string() +
                            "' && '" CLOSET_BINARY
                            "' --headless --data data --content '" CLOSET_SOURCE_DIR
                            "/content' --replay script.txt " +
                            options + " 2>stderr.txt";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  std::string read(const std::string& name) const {
    std::stringstream text;
    text << std::ifstream(file(name)).rdbuf();
    return text.str();
  }
  nlohmann::json dump(const std::string& name) const {
    return nlohmann::json::parse(read(name), nullptr, false);
  }

  TempFolder folder_;
};

}  // namespace

TEST_F(TutorialRun, TheWholeTutorialLeadsToClosetOneInTheGameSceneWithTheTutorialStored) {
  struct Case {
    const char* what;
    const char* options;
    int tutorialDoneBefore;
  } cases[] = {{"a fresh install", "", 0},
               {"closet 0 picked again in the level selection", "--closet 0", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(file("data"));
    ASSERT_EQ(run(c.options), 0) << read("stderr.txt");

    for (size_t i = 0; i < std::size(kSteps); ++i) {
      const auto& [step, instruction] = kSteps[i];
      SCOPED_TRACE(step);
      const nlohmann::json d = dump(std::string(step) + ".json");
      ASSERT_FALSE(d.is_discarded());
      const bool over = std::string(step) == "TutorialOver";
      EXPECT_EQ(d["scene"], 1);
      EXPECT_EQ(d["level"]["closet"], 0);
      EXPECT_EQ(d["tutorial"]["step"], step);
      EXPECT_EQ(d["tutorial"]["instruction"]["text"], instruction);
      // Stage one up to the back button, stage two from there, none once it is over.
      EXPECT_EQ(d["tutorial"]["allowedStorage"], over ? -1 : i < 5 ? 0 : 1);
      EXPECT_EQ(d["tutorial"]["basketBarScrolls"], over);
      if (over) {
        EXPECT_EQ(d["tutorial"]["hand"]["shown"], false);
        EXPECT_EQ(d["tutorial"]["instruction"]["shown"], false);
      }
      EXPECT_EQ(d["prefs"]["TutorialDone"], c.tutorialDoneBefore) << "stored only at the end";
    }
    // The back and undo buttons' guides show the hand mirrored.
    EXPECT_EQ(dump("ClickBackBtn.json")["tutorial"]["hand"]["flipped"], true);
    EXPECT_EQ(dump("ClickUndoBtn.json")["tutorial"]["hand"]["flipped"], true);

    const nlohmann::json finished = dump("finished.json");
    ASSERT_FALSE(finished.is_discarded());
    EXPECT_EQ(finished["level"]["placedItems"], 8);
    EXPECT_EQ(finished["level"]["totalItems"], 8);
    EXPECT_EQ(finished["level"]["isLevelOver"], true);
    EXPECT_EQ(finished["prefs"]["TutorialDone"], 1);

    const nlohmann::json next = dump("next.json");
    ASSERT_FALSE(next.is_discarded());
    EXPECT_EQ(next["scene"], 2) << "the game scene, not the tutorial again";
    EXPECT_EQ(next["level"]["closet"], 1);
    EXPECT_EQ(next["tutorial"], nullptr);
    EXPECT_EQ(next["prefs"]["CurrentCloset"], 1);
    EXPECT_EQ(next["prefs"]["TutorialDone"], 1);
    EXPECT_EQ(next["prefs"]["StarsEarned_0"], 3);
    EXPECT_GT(next["prefs"]["Coins"], 0);
  }
}
