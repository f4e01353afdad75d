// Runs the real `closet --headless` on a temporary content folder and data folder and checks that
// bad content and bad scripts stop it with status 2 and a message that says where.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/temp_folder.h"

namespace {

struct RunResult {
  int status = -1;
  std::string err;
};

class ClosetRun : public ::testing::Test {
 protected:
  ClosetRun() {
    // The game's own content, which each test then breaks in one place.
    std::filesystem::copy(std::filesystem::path(CLOSET_SOURCE_DIR) / "content", content(),
                          std::filesystem::copy_options::recursive);
  }

  std::filesystem::path content() const { return folder_.path() / "content"; }

  void write(const std::filesystem::path& file, const std::string& text) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

  /// Runs closet on `script` (written to script.txt), with `options` added, and collects its
  /// status and stderr.
  RunResult run(const std::string& script, const std::string& options = {}) const {
    const std::filesystem::path scriptFile = folder_.path() / "script.txt";
    const std::filesystem::path errFile = folder_.path() / "stderr.txt";
    write(scriptFile, script);
    const std::string cmd = std::string("'") + CLOSET_BINARY + "' --headless --data '" +
                            (folder_.path() / "data").string() + "' --content '" +
                            content().string() + "' --replay '" + scriptFile.string() + "' " +
                            options + " 2>'" + errFile.string() + "'";
    RunResult r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    r.err = text.str();
    return r;
  }

  std::string scriptName() const { return (folder_.path() / "script.txt").string(); }

 private:
  TempFolder folder_;
};

constexpr const char* kPlay = "frames 1\nwait 1\nframes 1\n";

}  // namespace

TEST_F(ClosetRun, GoodContentRunsToTheEnd) {
  const RunResult r = run(kPlay);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(ClosetRun, BadSceneFileStopsTheRunWithStatus2AndNamesFileAndField) {
  struct Case {
    const char* what;
    const char* scene;  ///< file under scenes/
    const char* json;   ///< empty: the file is removed
    const char* message;
    bool atBoot;
  };
  const Case cases[] = {
      {"broken JSON in the loading scene", "0.json",
       "{\"roots\": [\n  {\"name\": \"Loading\",}\n]}",
       "scenes/0.json: parse error at line 2, column 22", true},
      {"unknown component in the loading scene", "0.json",
       R"({"roots": [{"components": [{"type": "Lodaing"}]}]})",
       "scenes/0.json: roots/0/components/0: unknown component type \"Lodaing\"", true},
      {"bad field in the tutorial scene, found while running", "1.json",
       R"({"roots": [{"tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": "wide"}]}]})",
       "scenes/1.json: roots/0/components/0 (Camera).fieldOfView: expected a number", false},
      {"missing tutorial scene", "1.json", "", "missing resource \"scenes/1\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(content() / "scenes");
    std::filesystem::copy(std::filesystem::path(CLOSET_SOURCE_DIR) / "content" / "scenes",
                          content() / "scenes");
    if (*c.json) {
      write(content() / "scenes" / c.scene, c.json);
    } else {
      std::filesystem::remove(content() / "scenes" / c.scene);
    }
    const RunResult r = run(kPlay);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.atBoot) {
      EXPECT_NE(r.err.find("the game cannot start"), std::string::npos) << r.err;
    } else {
      EXPECT_NE(r.err.find(scriptName() + ":2: stopped: the content has errors"), std::string::npos)
          << "the wait on line 2 is where the scene switch happened\n"
          << r.err;
    }
  }
}

TEST_F(ClosetRun, MissingContentFolderStopsWithStatus2) {
  std::filesystem::remove_all(content());
  const RunResult r = run(kPlay);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the content folder " + content().string() + " does not exist"),
            std::string::npos)
      << r.err;
}

TEST_F(ClosetRun, BadScriptLineStopsWithStatus2NamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"frames 1\njump 3\n", ":2: unknown command \"jump\""},
      {"# a comment\n\nwait soon\n", ":3: \"soon\" is not a number of seconds"},
      {"frames 1\nframes 2\ntap @nowhere\n", ":3: unknown target \"@nowhere\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult r = run(c.script);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(scriptName() + c.message), std::string::npos) << r.err;
  }
}

TEST_F(ClosetRun, AnUnknownAdPolicyStopsWithStatus2NamingItAndTheGoodOnes) {
  for (const char* policy : {"sometimes", "fill=2", "video,banana"}) {
    SCOPED_TRACE(policy);
    const RunResult r = run(kPlay, std::string("--ads '") + policy + "'");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(std::string("unknown ad policy \"") + policy + "\""), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("a policy is always, never, off"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: closet"), std::string::npos) << r.err;
  }
  EXPECT_EQ(run(kPlay, "--ads fill=0.5,seed=7").status, 0);
}
