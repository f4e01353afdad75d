// Kill durability: the real `closet --headless` is killed with SIGKILL at random moments while
// it writes the save, and the save is then reopened and checked: it passes SQLite's integrity
// check, every value the run writes is either what it was before or what the run writes, and
// every other value saved earlier is still there. The game never asks for a flush, so a value
// is only safe because every write is its own durable transaction; this is what proves it.
//
// Each writer of the save is one entry of kWriters: the save an earlier run left, the options
// and script the run is started with, the values it changes, and whether they are one player
// action, which a save holds all of or none of. Today they are the boot's writes, a finished
// level (its stars, the coin payment, the advance to the next closet: also with the game gone
// in the 2 s before the next closet loads), the offers' download claim and a hint's payment; a
// new writer (a shop purchase, another offer) is one more entry. Half the kills land anywhere
// in a run, half around its writes, as timed on a whole run. The run here is bounded
// (kBoundedKills kills); tests/run-kills sets CLOSET_KILLS for a long campaign, and
// CLOSET_KILL_SEED repeats one.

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
  /// The script: a replay of content/replays (none: nothing), then `then`.
  const char* replay;
  const char* then;
  /// Every value the run writes; any other key keeps what `saved` has.
  std::vector<Change> changes;
  /// The changes are one player action: a save holds all of them or none.
  bool together = false;
};

// Boot's writes come in the first frames; a second of play after them shows that nothing
// written later undoes them.
constexpr const char* kASecond = "frames 70\n";

const Writer kWriters[] = {
    {"first launch: the store is created as the tutorial begins", {}, {}, nullptr, kASecond, {}},
    {"--closet 5 over a save with progress",
     {{"TutorialDone", 1},
      {"CurrentCloset", 2},
      {"closetUnlocked2", 1},
      {"StarsEarned_2", 3},
      {"Coins", 40}},
     {"--closet", "5"},
     nullptr,
     kASecond,
     {{"CurrentCloset", 2, 5}, {"closetUnlocked5", kAbsent, 1}, {"TutorialDone", 1, 1}}},
    {"a stored closet the content lacks is put right at boot",
     {{"TutorialDone", 1}, {"CurrentCloset", 99}, {"StarsEarned_1", 2}, {"Coins", 7}},
     {},
     nullptr,
     kASecond,
     {{"CurrentCloset", 99, 1}, {"closetUnlocked1", kAbsent, 1}}},
    {"closet 1 finished: its stars saved, its reward paid, closet 2 made the current one",
     {{"TutorialDone", 1},
      {"CurrentCloset", 1},
      {"closetUnlocked1", 1},
      {"Coins", 40},
      {"StarsEarned_2", 1}},
     {},
     "finish-closet-1",
     "wait 3\n",
     {{"StarsEarned_1", kAbsent, 3},
      {"Coins", 40, 50},
      {"CurrentCloset", 1, 2},
      {"closetUnlocked2", kAbsent, 1}},
     true},
    // The next closet loads 2 s after the payment; a game that ends (or is killed) in between
    // must not leave the reward paid and closet 1 still to be played for it again.
    {"closet 1's reward collected, the game gone before the next closet loads",
     {{"TutorialDone", 1}, {"CurrentCloset", 1}, {"closetUnlocked1", 1}, {"Coins", 40}},
     {},
     "finish-closet-1",
     "wait 1\n",
     {{"StarsEarned_1", kAbsent, 3},
      {"Coins", 40, 50},
      {"CurrentCloset", 1, 2},
      {"closetUnlocked2", kAbsent, 1}},
     true},
    {"the offers' download claimed: its coins and the next promoted app",
     {{"TutorialDone", 1}, {"CurrentCloset", 1}, {"closetUnlocked1", 1}},
     {},
     nullptr,
     "wait 1\npress OffersButton\nwait 0.4\npress DownloadButton\npress ClaimButton\nwait 0.5\n",
     {{"coinsValue", kAbsent, 250}, {"downloadOfferIdentifier", kAbsent, 2}},
     true},
    {"a hint paid for with 50 coins, stored with the count of hints",
     {{"TutorialDone", 1}, {"CurrentCloset", 1}, {"closetUnlocked1", 1}, {"Coins", 60}},
     {},
     nullptr,
     "wait 1\ntap @closet\nwait 2\npress HintButton\nwait 1\n",
     {{"Coins", 60, 10}, {"HintsUsed", kAbsent, 1}},
     true},
};

std::string scriptOf(const Writer& w) {
  std::string text;
  if (w.replay) {
    std::ifstream in(fs::path(CLOSET_SOURCE_DIR) / "content" / "replays" /
                     (w.replay + std::string(".txt")));
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << "no replay " << w.replay;
  }
  return text + w.then;
}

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
  if (w.together && midway(w, save)) wrong += " only some of one action's values were saved";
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

struct Tally {
  int kills = 0;     ///< killed while running
  int finished = 0;  ///< ended before the kill came
  int midway = 0;    ///< killed with some of the run's changes saved and some not
  int lost = 0;      ///< saves that failed the check
};

using Micros = std::chrono::microseconds;

/// When a whole run of a writer writes its save, from its start: the first and the last time
/// the write-ahead log grew (every committed write appends to it; the checkpoint at the end
/// shrinks it), and the run's end.
struct Timing {
  Micros firstWrite{0}, lastWrite{0}, end{0};
};

/// Runs `w` to its end on a prepared save, watching the log's size as it goes (a look costs a
/// stat, so the run keeps its pace).
Timing timeWholeRun(const Writer& w, const fs::path& data, const fs::path& script, int& status) {
  auto look = [&] {
    std::error_code ec;
    const auto size = fs::file_size(data / "prefs.sqlite3-wal", ec);
    return ec ? 0 : size;
  };
  Timing t;
  const auto begin = std::chrono::steady_clock::now();
  auto since = [&] {
    return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - begin);
  };
  const pid_t pid = start(w, data, script);
  auto seen = look();
  bool wrote = false;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    const auto now = look();
    if (now > seen) {
      if (!wrote) t.firstWrite = since();
      t.lastWrite = since();
      wrote = true;
    }
    seen = now;
    std::this_thread::sleep_for(Micros(100));
  }
  t.end = since();
  return t;
}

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

  std::map<const Writer*, Tally> tallies;
  int allKills = 0, runs = 0;
  // Runs until `wanted` kills have landed while the game ran; a run that ends before its kill
  // comes is checked too but does not count. The bound on runs only stops a broken machine.
  for (int i = 0; allKills < wanted && i < 4 * wanted; ++i, ++runs) {
    const Writer& w = kWriters[i % std::size(kWriters)];
    Tally& t = tallies[&w];
    std::ofstream(script, std::ios::trunc) << scriptOf(w);
    // A whole run, timed once per writer: half the kills land anywhere in a run, half where it
    // writes (from a little before its first write to a little after its last).
    static std::map<const Writer*, Timing> timing;
    if (!timing.contains(&w)) {
      prepare(w, data);
      int status = 0;
      timing[&w] = timeWholeRun(w, data, script, status);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << w.what << ": a whole run fails";
      std::string problem;
      const std::map<std::string, int> save = readSave(data / "prefs.sqlite3", problem);
      ASSERT_EQ(check(w, save) + problem, "") << w.what;
      for (const Change& c : w.changes)
        ASSERT_EQ(save.contains(c.key) ? Stored(save.at(c.key)) : kAbsent, Stored(c.after))
            << w.what << ": a whole run leaves " << c.key << " as the entry says";
    }
    const Timing& when = timing[&w];
    const Micros margin(2000);
    std::uniform_int_distribution<long> anywhere(0, when.end.count()),
        writing(std::max(0L, (when.firstWrite - margin).count()),
                (when.lastWrite + margin).count());
    const Micros delay(i / std::size(kWriters) % 2 ? writing(random) : anywhere(random));
    prepare(w, data);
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
