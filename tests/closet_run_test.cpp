// Runs the real `closet --headless` on a temporary content folder and data folder and checks that
// bad content and bad scripts stop it with status 2 and a message that says where.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/prefs.h"
#include "feedback/store_trouble_toast.h"
#include "tests/temp_folder.h"
#include "tests/unprivileged.h"

namespace {

struct RunResult {
  int status = -1;
  std::string err;
};

// Each test has its own folder holding the content, the data, the script and the captured stderr.
// The game runs as a separate process, so what a test sets up and checks passes through these
// files and the exit status. The data folder is kept between runs of one test, which is how a
// "next launch" is played.
class ClosetRun : public ::testing::Test {
 protected:
  ClosetRun() {
    // The game's own content, which each test then breaks in one place.
    std::filesystem::copy(std::filesystem::path(CLOSET_SOURCE_DIR) / "content", content(),
                          std::filesystem::copy_options::recursive);
  }

  std::filesystem::path content() const { return folder_.path() / "content"; }

  // Missing parent folders are made first. The stream closes at the end of the statement, so the
  // text is on disk before the game is started.
  void write(const std::filesystem::path& file, const std::string& text) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

  /// Runs closet on `script` (written to script.txt), with `options` added, and collects its
  /// status and stderr.
  RunResult run(const std::string& script, const std::string& options = {}) const {
    write(folder_.path() / "script.txt", script);
    return runReplay(folder_.path() / "script.txt", options);
  }

  /// Runs closet with `--replay replay` (any path) and `options`, if any.
  RunResult runReplay(const std::filesystem::path& replay, const std::string& options = {}) const {
    // Each run overwrites this file, so the result holds the messages of that run alone.
    const std::filesystem::path errFile = folder_.path() / "stderr.txt";
    // The paths are put in single quotes for the shell. The options are passed on as they are, so
    // a caller quotes the paths inside them itself.
    const std::string cmd = "'" + binary_.string() + "' --headless --data '" + data().string() +
                            "' --content '" + content().string() + "' --replay '" +
                            replay.string() + "' " + options + " 2>'" + errFile.string() + "'";
    RunResult r;
    const int raw = std::system(cmd.c_str());
    // The status is the shell's. A game killed by a signal usually shows as 128 plus the signal's
    // number, for example 139 for signal 11, and a shell that did not exit normally gives -1.
    // Neither can be mistaken for the 0, 1 and 2 the tests expect.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    r.err = text.str();
    return r;
  }

  // Script errors begin with this full path, followed by a colon and the line number.
  std::string scriptName() const { return (folder_.path() / "script.txt").string(); }
  const std::filesystem::path& folder() const { return folder_.path(); }
  /// Runs a copy of closet kept in the test's folder from now on, which a user other than the
  /// one who built it can run wherever the build is.
  void runOwnCopy() {
    // From here on, runReplay starts the copy. Call this once per test: copy_file fails when the
    // target already exists.
    binary_ = folder_.path() / "closet";
    std::filesystem::copy_file(CLOSET_BINARY, binary_);
  }
  // The fixture does not create this folder, so a test that stores nothing beforehand begins as a
  // first launch.
  std::filesystem::path data() const { return folder_.path() / "data"; }

  /// Plays `script` (kPlay unless given) with the options `more` and a dump; the dump's text.
  std::string playAndDump(const std::string& more, RunResult& r,
                          const std::string& script = "frames 1\nwait 1\nframes 1\n") const {
    write(folder_.path() / "script.txt", script);
    const std::filesystem::path dump = folder_.path() / "dump.json";
    // An earlier dump is removed, so a run that writes none gives empty text and not the dump of
    // the run before.
    std::filesystem::remove(dump);
    r = runReplay(folder_.path() / "script.txt", more + " --dump '" + dump.string() + "'");
    std::ifstream in(dump);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  /// Stores `values` in the data folder's store, as an earlier run (or a hand) would have.
  void store(std::initializer_list<std::pair<const char*, int>> values) const {
    // The store is opened in the test's own process, then closed again before the game is started
    // on the same folder.
    eng::Prefs::open(data());
    for (const auto& [key, value] : values) eng::Prefs::SetInt(key, value);
    eng::Prefs::close();
  }

 private:
  TempFolder folder_;
  std::filesystem::path binary_ = CLOSET_BINARY;
};

constexpr const char* kPlay = "frames 1\nwait 1\nframes 1\n";

}  // namespace

TEST_F(ClosetRun, GoodContentRunsToTheEnd) {
  const RunResult r = run(kPlay);
  EXPECT_EQ(r.status, 0) << r.err;
  // A clean run says nothing at all on stderr. The tests that count or compare log lines build on
  // this.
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
  // In the first case the parser stops at the closing brace after the trailing comma: two spaces,
  // the 18 characters of the name entry's opening part and the comma put that brace in column 22.
  // Scene 0 is read at start, while scene 1 is reached during the script's wait, so the two are
  // reported in different ways.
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
    // The scenes are restored from the source for each case, since the case before has broken or
    // removed one of them.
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
  // The script lies beside the content folder, not in it, so it can still be written and read and
  // the missing content is the sole trouble.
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
      // Numbers past what a script can mean, which would otherwise wrap round to nothing.
      {"wait 1e300\n", ":1: \"1e300\" is not a number of seconds from 0 to 86400"},
      {"wait -0.5\n", ":1: \"-0.5\" is not a number of seconds from 0 to 86400"},
      {"frames 6000000\n", ":1: \"6000000\" is not a whole number of frames from 0 to 5184000"},
      {"swipe 1,1 2,2 1e20\n", ":1: \"1e20\" is not a number of seconds"},
      {"tap 1e300,5\n", ":1: \"1e300,5\" is not a point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult r = run(c.script);
    EXPECT_EQ(r.status, 2) << r.err;
    // Each message starts with a colon, so joining it to the script's path also checks that path
    // and line number stand together.
    EXPECT_NE(r.err.find(scriptName() + c.message), std::string::npos) << r.err;
  }
}

TEST_F(ClosetRun, LongWordsAreQuotedCutShort) {
  // The huge word is 10 << 20, or 10485760 characters; the other has 1000. They are tried as a
  // point, a target, a command and a number of seconds, so that the different places that quote a
  // word are covered.
  const std::string huge(10 << 20, 'x'), long1000(1000, 'x');
  const std::string scripts[] = {"tap " + huge,      "tap @" + huge,     huge,
                                 "wait " + long1000, "tap @" + long1000, long1000};
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script.substr(0, 8) + "... of " + std::to_string(script.size()));
    const RunResult r = run(script + "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(scriptName() + ":1: "), std::string::npos) << r.err.substr(0, 300);
    // Searching for 39 letters before the dots fits a word quoted with its leading @ as well as
    // one without, since a longer run of letters also contains 39.
    EXPECT_NE(r.err.find(std::string(39, 'x') + "...\" ("), std::string::npos)
        << r.err.substr(0, 300);
    // The limit on the whole message shows that the long word is not repeated elsewhere in it. The
    // failure texts are cut too, or a failing run would print megabytes.
    EXPECT_LT(r.err.size(), 400u) << r.err.substr(0, 300);
  }
}

TEST_F(ClosetRun, AScriptThatCannotBeReadStopsWithStatus2) {
  // On Linux a folder can be opened for reading and fails at the read itself, so checking that the
  // open succeeded would not catch it.
  const RunResult folder = runReplay(content());
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(
      folder.err.find("cannot read the replay script " + content().string() + ": it is a folder"),
      std::string::npos)
      << folder.err;
  const RunResult missing = runReplay(content() / "no-such-script.txt");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no-such-script.txt: No such file or directory"), std::string::npos)
      << missing.err;
}

TEST_F(ClosetRun, RecordingAFrameWithNoWindowIsRefusedAndWritesNothing) {
  const std::filesystem::path frame = folder() / "frame";
  const RunResult r = run("frames 1\n", "--record-frame '" + frame.string() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--record-frame records a window's frame"), std::string::npos) << r.err;
  // The refusal has to come before the output path is created, whether as a file or as a folder.
  EXPECT_FALSE(std::filesystem::exists(frame));
}

TEST_F(ClosetRun, HostileContentValuesStopTheRunWithStatus2NotACrashOrAHang) {
  struct Case {
    const char* what;
    const char* file;  ///< under content/
    const char* from;  ///< text of the real file that is replaced
    const char* to;
    const char* message;
  };
  // 1e400 is beyond the largest double, about 1.8e308, so the parser itself refuses it. The grid
  // would hold 1000 x 1000 x 1000 cells; the range of 0 to 16 is checked per number, so the first
  // 1000 is the one named.
  const Case cases[] = {
      {"a number too large for a double in the loading scene", "scenes/0.json", "\"roots\": [",
       "\"roots\": [{\"position\": [0, 1e400, 0]}, ",
       "scenes/0.json: roots/0/position/1: number overflow parsing '1e400'"},
      {"a grid of a billion cells in the first closet", "_Fridges/1.json", "\"gridCells\":[3,1,2]",
       "\"gridCells\":[1000,1000,1000]",
       "_Fridges/1.json: children/2/children/0/components/0 (BoxStorage).gridCells: expected "
       "numbers from 0 to 16, not 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(content());
    std::filesystem::copy(std::filesystem::path(CLOSET_SOURCE_DIR) / "content", content(),
                          std::filesystem::copy_options::recursive);
    std::ifstream in(content() / c.file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // If the shipped text has changed, the test stops here, because the replacement needs a valid
    // position and an unbroken file would prove nothing.
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << "the real file has changed";
    write(content() / c.file, text.replace(at, std::strlen(c.from), c.to));
    // Closet 1 is asked for by number so that the run reaches the changed closet file.
    const RunResult r = run(kPlay, "--closet 1");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(ClosetRun, AClosetTheContentLacksIsRefusedBeforeAnythingIsStored) {
  std::filesystem::remove(content() / "_Fridges" / "7.json");  // content in the making
  RunResult r;
  playAndDump("--closet 7", r);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("there is no closet 7 in " + content().string()), std::string::npos)
      << r.err;
  // The refusal must come before the store is created. Otherwise the missing closet could be
  // remembered and trouble the next launch as well.
  EXPECT_FALSE(std::filesystem::exists(data() / "prefs.sqlite3")) << "nothing is stored";
  // No closet is asked for this time, so the stored value decides. CurrentCloset is still 0, which
  // shows that the 7 was not kept.
  const std::string dump = playAndDump("", r);
  EXPECT_EQ(r.status, 0) << "the next launch plays: " << r.err;
  EXPECT_NE(dump.find("\"CurrentCloset\": 0,"), std::string::npos) << dump.substr(0, 400);
}

TEST_F(ClosetRun, AStoredClosetTheContentLacksFallsBackWithOneLineAndKeepsTheRestOfTheSave) {
  struct Case {
    int stored;
    int played;
  };
  // Content in the making, without closets 7 and 74.
  std::filesystem::remove(content() / "_Fridges" / "7.json");
  std::filesystem::remove(content() / "_Fridges" / "74.json");
  // The closets whose files were removed fall back by one, 7 to 6 and 74 to 73, while 99 and -3 go
  // to closet 1.
  for (const Case c : {Case{99, 1}, Case{-3, 1}, Case{7, 6}, Case{74, 73}}) {
    SCOPED_TRACE(c.stored);
    // The data is cleared for each case because a run puts the stored closet right, which would
    // carry over into the next case.
    std::filesystem::remove_all(data());
    store({{"TutorialDone", 1}, {"CurrentCloset", c.stored}, {"StarsEarned_2", 3}, {"Coins", 40}});
    RunResult r;
    const std::string dump = playAndDump("", r);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string line = "the stored closet " + std::to_string(c.stored) +
                             " is not in the content; the game goes on with closet " +
                             std::to_string(c.played) + "\n";
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    // Counting line breaks shows that the fallback line is the only thing logged, not merely that
    // it is among the messages.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one log line:\n" << r.err;
    // The comma in the searched text ends the number, so closet 1 is not taken for closet 12.
    EXPECT_NE(dump.find("\"closet\": " + std::to_string(c.played) + ","), std::string::npos);
    EXPECT_NE(dump.find("\"StarsEarned_2\": 3,"), std::string::npos);
    EXPECT_NE(dump.find("\"Coins\": 40,"), std::string::npos);
    EXPECT_NE(dump.find("\"TutorialDone\": 1,"), std::string::npos);
    // Once put right, the next launch has nothing to say.
    playAndDump("", r);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(ClosetRun, WritesTheStoreCannotTakeAreNotReportedAsSuccess) {
  // Storing a value first makes the database file, which the second connection below then locks.
  store({{"Coins", 40}});
  sqlite3* other = nullptr;  // another program, holding the store's write lock
  ASSERT_EQ(sqlite3_open((data() / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, not at the first write. Other connections
  // can still read, so the game gets its saved values and fails when it tries to save.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  RunResult r;
  const std::string dump = playAndDump("--closet 3", r);
  // The lock is held until the run has ended and is released before the checks, so a failed check
  // cannot leave it in the way of the next launch.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Status 1 means the game played to the end but lost something it should have saved. Status 2 is
  // for runs stopped by bad input.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("could not save \"CurrentCloset\" (database is locked)"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("some settings or progress could not be saved"), std::string::npos) << r.err;
  EXPECT_NE(dump.find("\"closet\": 3,"), std::string::npos) << "the game played on with closet 3";
  // With the lock gone the requested closet is stored on the next launch that asks for it.
  playAndDump("--closet 3", r);
  EXPECT_EQ(r.status, 0) << r.err;
}

using StoreTroubleToast::kNotRead;
using StoreTroubleToast::kNotWritable;

/// How often the dump's toast names `message`: 2 while it is on screen and was asked for once
/// (its text and its one request).
int toastMentions(const std::string& dump, std::string_view message) {
  // The object is cut out as text, up to the first closing brace indented by two spaces, so this
  // depends on the dump's layout. A dump without a toast object gives -1, which differs from both
  // counts the tests expect.
  const size_t from = dump.find("\"toast\": {");
  const size_t to = dump.find("\n  }", from);
  if (from == std::string::npos || to == std::string::npos) return -1;
  const std::string toast = dump.substr(from, to - from);
  // The closing quote is part of the search, so a longer text that merely begins with the message
  // is not counted.
  const std::string quoted = "\"text\": \"" + std::string(message) + "\"";
  int count = 0;
  for (size_t at = toast.find(quoted); at != std::string::npos; at = toast.find(quoted, at + 1))
    ++count;
  return count;
}

TEST_F(ClosetRun, ASaveThatCannotBeWrittenIsPlayedFromAndOneThatCannotBeReadFailsTheRun) {
  store({{"TutorialDone", 1}, {"CurrentCloset", 3}, {"closetUnlocked3", 1}, {"Coins", 40}});
  // The game is started below by a user without privileges, who may not be able to reach the build
  // folder.
  runOwnCopy();
  runUnprivileged(
      [&] {
        ::chmod(data().c_str(), 0555);
        RunResult r;
        const std::string dump = playAndDump("", r);
        // Nothing had to be saved in this run, so an unwritable folder alone is not a failure. The
        // run with --closet 5 further down has a value to store and gives 1.
        EXPECT_EQ(r.status, 0) << "nothing written, nothing lost: " << r.err;
        EXPECT_NE(r.err.find("is not writable"), std::string::npos) << r.err;
        EXPECT_NE(dump.find("\"closet\": 3,"), std::string::npos) << "not the tutorial";
        EXPECT_NE(dump.find("\"Coins\": 40,"), std::string::npos);
        EXPECT_EQ(toastMentions(dump, kNotWritable), 2) << "on screen, asked for once: " << dump;
        EXPECT_EQ(toastMentions(dump, kNotRead), 0);

        // Told when the level first came up, not again when the next one does.
        const std::string later =
            playAndDump("", r, "wait 1.5\npress LevelsButton\nwait 0.5\npress Closet5\nwait 5\n");
        EXPECT_NE(later.find("\"closet\": 5,"), std::string::npos) << later;
        // The empty list means that no toast is on screen after the change of closet.
        EXPECT_NE(later.find("\"shown\": []"), std::string::npos) << later;

        playAndDump("--closet 5", r);  // a write the store cannot take
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("are lost: \"CurrentCloset\""), std::string::npos) << r.err;
      },
      {folder()});

  std::filesystem::remove(data() / "prefs.sqlite3");
  // SQLite cannot open a folder as a database, so reading the save fails whatever the user's
  // rights are.
  std::filesystem::create_directory(data() / "prefs.sqlite3");  // in the save's place
  RunResult r;
  // Saved progress cannot be read here, so the closet is given on the command line and the dump
  // can show which one was played.
  const std::string dump = playAndDump("--closet 2", r);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("could not be read"), std::string::npos) << r.err;
  EXPECT_NE(dump.find("\"closet\": 2,"), std::string::npos) << "the game played on";
  EXPECT_EQ(toastMentions(dump, kNotRead), 2) << "on screen, asked for once: " << dump;
  EXPECT_EQ(toastMentions(dump, kNotWritable), 0);
  // What stands in the save's place must not be deleted or replaced by a new store, even though
  // the run failed.
  EXPECT_TRUE(std::filesystem::is_directory(data() / "prefs.sqlite3")) << "left as it was";
}

TEST_F(ClosetRun, AnUnknownAdPolicyStopsWithStatus2NamingItAndTheGoodOnes) {
  // These are an unknown word, a fill value that is refused where 0.5 is accepted, and a list with
  // an entry that is not known. The message quotes the whole argument, not just the bad part.
  for (const char* policy : {"sometimes", "fill=2", "video,banana"}) {
    SCOPED_TRACE(policy);
    const RunResult r = run(kPlay, std::string("--ads '") + policy + "'");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(std::string("unknown ad policy \"") + policy + "\""), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("a policy is always, never, off"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: closet"), std::string::npos) << r.err;
  }
  // A well-formed policy with two settings must pass, which shows that the refusals above are not
  // aimed at the option itself.
  EXPECT_EQ(run(kPlay, "--ads fill=0.5,seed=7").status, 0);
}

TEST_F(ClosetRun, AScreenshotOrDumpThatCannotBeWrittenStopsWithStatus2) {
  // On Linux /dev/full opens normally and fails each write with "No space left on device". The
  // error can therefore be noticed only by checking the writing, not the opening.
  for (const char* line : {"screenshot /dev/full", "dump /dev/full"}) {
    SCOPED_TRACE(line);
    const RunResult r = run(std::string("frames 1\n") + line + "\n");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(scriptName() + ":2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/dev/full: could not be written whole (No space left on device)"),
              std::string::npos)
        << r.err;
  }
}

TEST_F(ClosetRun, AScreenshotNameThatIsNotAPlainFileNameIsAContentError) {
  const std::filesystem::path canvas = content() / "prefabs/MenuCanvas.json";
  std::ifstream in(canvas, std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // This text is the anchor for adding a field: the name is inserted right after the type, inside
  // the same component object.
  const std::string sharing = "\"type\": \"Sharing\"";
  ASSERT_NE(original.find(sharing), std::string::npos) << "the real file has changed";
  // The names are pasted into the JSON as they stand. "shot\\n.png" reaches the file as a
  // backslash and an n, which the JSON parser turns into a real line break, the control character
  // of the last case.
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"../outside.png", "it holds a folder separator"},
      {"/tmp/outside.png", "it holds a folder separator"},
      {"..", "it names a folder"},
      {"", "it is empty"},
      {"shot\\n.png", "it holds a control character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = original;
    // Each case edits a fresh copy of the original text, so the file holds one ScreenshotName at a
    // time.
    text.replace(text.find(sharing), sharing.size(),
                 sharing + ", \"ScreenshotName\": \"" + c.name + "\"");
    write(canvas, text);
    // The share button is pressed so that a name wrongly let through would be put to use and not
    // just loaded.
    const RunResult r = run("wait 3\npress ShareButton\nwait 1\n", "--closet 3");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("MenuCanvas.json: components/"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(Sharing).ScreenshotName: \""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    // Taken from the data folder, "../outside.png" would land in that folder's parent, so this is
    // where a stray picture would appear.
    EXPECT_FALSE(std::filesystem::exists(data().parent_path() / "outside.png"));
  }
}
