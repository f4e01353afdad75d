// Kill durability: the real `closet --headless` is killed with SIGKILL at random moments while
// it writes the save, and the save is then reopened and checked: it passes SQLite's integrity
// check, every value the run writes is either what it was before or what the run writes, and
// every other value saved earlier is still there. The game never asks for a flush, so a value
// is only safe because every write is its own durable transaction; this is what proves it.
//
// Each writer of the save is one entry of kWriters: the save an earlier run left, the options
// the run is started with, and the values it changes. A new writer (a coin payment, a level
// advance) is one more entry. The run here is bounded (kBoundedKills kills); tests/run-kills
// sets CLOSET_KILLS for a long campaign, and CLOSET_KILL_SEED repeats one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs.h"
#include "tests/log_capture.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBoundedKills = 30;

/// A stored integer, or none: the key was never written.
using Stored = std::optional<int>;
constexpr Stored kAbsent = std::nullopt;

struct Change {
  const char* key;
  Stored before;
  int after;
};

struct Writer {
  const char* what;
  /// The save as an earlier run left it.
  std::vector<std::pair<const char*, int>> saved;
  /// Options after `--headless --data DIR --replay SCRIPT`.
  std::vector<std::string> options;
  /// Every value the run writes; any other key keeps what `saved` has.
  std::vector<Change> changes;
};

const Writer kWriters[] = {
    {"first launch: the store is created and the tutorial's stand-in moves on to closet 1",
     {},
     {},
     {{"CurrentCloset", kAbsent, 1}, {"closetUnlocked1", kAbsent, 1}}},
    {"--closet 5 over a save with progress",
     {{"TutorialDone", 1},
      {"CurrentCloset", 2},
      {"closetUnlocked2", 1},
      {"StarsEarned_2", 3},
      {"Coins", 40}},
     {"--closet", "5"},
     {{"CurrentCloset", 2, 5}, {"closetUnlocked5", kAbsent, 1}, {"TutorialDone", 1, 1}}},
    {"a stored closet the content lacks is put right at boot",
     {{"TutorialDone", 1}, {"CurrentCloset", 99}, {"StarsEarned_1", 2}, {"Coins", 7}},
     {},
     {{"CurrentCloset", 99, 1}, {"closetUnlocked1", kAbsent, 1}}},
};

/// Every integer in the save's file, read through a connection of the test's own (which replays
/// the write-ahead log as the game's next launch would); "" or a reason in `problem`.
std::map<std::string, int> readSave(const fs::path& file, std::string& problem) {
  std::map<std::string, int> values;
  if (!fs::exists(file)) return values;  // killed before the store was created
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    problem = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return values;
  }
  auto rows = [&](const char* sql, auto onRow) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(s) == SQLITE_ROW) onRow(s);
    sqlite3_finalize(s);
    return true;
  };
  rows("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (std::string(text ? text : "") != "ok") problem += "integrity check: " + std::string(text);
  });
  // A file killed before its table was made has no table: nothing was saved yet.
  rows("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) values[key] = sqlite3_column_int(s, 1);
  });
  sqlite3_close(db);
  return values;
}

/// What is wrong with the save after a run of `w` (empty: nothing).
std::string check(const Writer& w, const std::map<std::string, int>& save) {
  std::map<std::string, std::vector<Stored>> legal;
  for (const auto& [key, value] : w.saved) legal[key] = {value};
  for (const Change& c : w.changes) legal[c.key] = {c.before, c.after};
  std::string wrong;
  for (const auto& [key, states] : legal) {
    const auto it = save.find(key);
    const Stored now = it == save.end() ? kAbsent : Stored(it->second);
    if (std::find(states.begin(), states.end(), now) == states.end())
      wrong += " " + key + "=" + (now ? std::to_string(*now) : "absent");
  }
  for (const auto& [key, value] : save)
    if (!legal.contains(key)) wrong += " unexpected " + key + "=" + std::to_string(value);
  return wrong;
}

/// Starts closet for `w` on `data`; its output goes nowhere.
pid_t start(const Writer& w, const fs::path& data, const fs::path& script) {
  std::vector<std::string> args = {CLOSET_BINARY, "--headless", "--data",
                                   data.string(), "--replay",   script.string()};
  args.insert(args.end(), w.options.begin(), w.options.end());
  std::vector<char*> argv;  // made before the fork: the child only redirects and executes
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void prepare(const Writer& w, const fs::path& data) {
  fs::remove_all(data);
  if (w.saved.empty()) return;
  eng::Prefs::open(data);
  for (const auto& [key, value] : w.saved) eng::Prefs::SetInt(key, value);
  eng::Prefs::close();
}

/// Whether the save holds some of the run's changes but not all (rewrites of a value as it was
/// do not count).
bool midway(const Writer& w, const std::map<std::string, int>& save) {
  int changes = 0, made = 0;
  for (const Change& c : w.changes) {
    if (c.before == Stored(c.after)) continue;
    const auto it = save.find(c.key);
    ++changes;
    made += it != save.end() && it->second == c.after;
  }
  return made > 0 && made < changes;
}

struct Tally {
  int kills = 0;     ///< killed while running
  int finished = 0;  ///< ended before the kill came
  int midway = 0;    ///< killed with some of the run's changes saved and some not
  int lost = 0;      ///< saves that failed the check
};

}  // namespace

TEST(KillDurability, SaveSurvivesSigkillAtRandomMomentsWhileTheGameWrites) {
  const char* kills = std::getenv("CLOSET_KILLS");
  const char* seedText = std::getenv("CLOSET_KILL_SEED");
  const int wanted = kills ? std::atoi(kills) : kBoundedKills;
  const auto seed = seedText ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10))
                             : std::random_device{}();
  std::mt19937 random(seed);
  TempFolder tmp;
  const fs::path data = tmp.path() / "data", script = tmp.path() / "script.txt";
  std::ofstream(script) << "frames 70\n";  // the stand-in's scene switch and a second of play

  std::map<const Writer*, Tally> tallies;
  int allKills = 0, runs = 0;
  // Runs until `wanted` kills have landed while the game ran; a run that ends before its kill
  // comes is checked too but does not count. The bound on runs only stops a broken machine.
  for (int i = 0; allKills < wanted && i < 4 * wanted; ++i, ++runs) {
    const Writer& w = kWriters[i % std::size(kWriters)];
    Tally& t = tallies[&w];
    // How long a whole run takes, measured once per writer; kills land anywhere in it.
    static std::map<const Writer*, std::chrono::microseconds> runTime;
    if (!runTime.contains(&w)) {
      prepare(w, data);
      const auto begin = std::chrono::steady_clock::now();
      int status = 0;
      waitpid(start(w, data, script), &status, 0);
      runTime[&w] = std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - begin);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << w.what << ": a whole run fails";
      std::string problem;
      ASSERT_EQ(check(w, readSave(data / "prefs.sqlite3", problem)), "") << w.what;
    }
    prepare(w, data);
    std::uniform_int_distribution<long> at(0, runTime[&w].count());
    const auto delay = std::chrono::microseconds(at(random));
    const pid_t pid = start(w, data, script);
    std::this_thread::sleep_for(delay);
    const bool running = kill(pid, SIGKILL) == 0;
    int status = 0;
    waitpid(pid, &status, 0);
    if (running && WIFSIGNALED(status)) {
      ++t.kills;
      ++allKills;
    } else {
      ++t.finished;
    }
    // The next launch opens the save as the game does: a save it cannot read is moved aside.
    {
      LogCapture quiet;
      eng::Prefs::open(data);
      eng::Prefs::close();
    }
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(data))
      movedAside |= entry.path().filename().string().find(".broken-") != std::string::npos;
    std::string problem;
    const std::map<std::string, int> save = readSave(data / "prefs.sqlite3", problem);
    const std::string wrong = check(w, save) + problem;
    t.midway += midway(w, save);
    if (!wrong.empty() || movedAside) {
      ++t.lost;
      ADD_FAILURE() << w.what << ", killed after " << delay.count() << " us (seed " << seed
                    << "):" << wrong << (movedAside ? " the save was moved aside" : "");
    }
  }
  int allLost = 0;
  for (const Writer& w : kWriters) {
    const Tally& t = tallies[&w];
    std::cout << "kills: " << w.what << ": " << t.kills << " killed (" << t.midway
              << " between its writes), " << t.finished << " ended first, " << t.lost
              << " saves lost or wrong\n";
    allLost += t.lost;
  }
  std::cout << "kills: " << allKills << " kills in " << runs << " runs, " << allLost
            << " saves lost or wrong (seed " << seed << ")\n";
  EXPECT_EQ(allKills, wanted) << "too few kills landed while the game ran";
}
