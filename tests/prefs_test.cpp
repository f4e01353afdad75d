/*
 * Tests eng::Prefs, a key-value store in an SQLite file, from the outside: what reads give back,
 * when writes reach the file, and what happens when it is locked, broken, unreadable or the
 * process is killed. Prefs is reached through static calls, so the whole process shares one store;
 * tests open it on a temporary folder and the fixture closes it. The file is inspected through
 * separate connections or as raw bytes, and messages through LogCapture. A refused write is held
 * in memory, then saved by a later write or at close, or named as lost.
 */
#include "engine/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "tests/log_capture.h"
#include "tests/temp_folder.h"
#include "tests/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using eng::LogLevel;
using eng::Prefs;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class PrefsTest : public testing::Test {
 protected:
  // The store and its lock wait belong to the process, so a test that left the store open or the
  // wait at 50 ms would affect the next one. This runs before the members are destroyed, so the
  // store is closed while its folder still exists.
  void TearDown() override {
    Prefs::close();
    Prefs::setLockWait(std::chrono::seconds(3));
  }

  fs::path file() const { return tmp.path() / "prefs.sqlite3"; }

  TempFolder tmp;
  LogCapture log;
};

// Gives an empty string when the file cannot be opened, so a test that compares bytes has to be
// able to read the file at both moments.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary and is closed at the end of the statement, so the bytes are in the
// file on return. Earlier content is replaced.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Runs one statement on the store's file through a connection of its own.
std::string querySideways(const fs::path& file, const char* sql) {
  // A separate connection sees just what has been committed, which is how the tests tell stored
  // values from held ones. The answer is the first column of the last row, as the callback
  // overwrites it for each row. It stays empty if there is no row or the statement fails.
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  std::string answer;
  sqlite3_exec(
      db, sql,
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "NULL";
        return 0;
      },
      &answer, nullptr);
  sqlite3_close(db);
  return answer;
}

// The prefix also matches the -wal and -shm files moved along with a broken store, so one move can
// give up to three paths.
std::set<fs::path> brokenFiles(const fs::path& folder) {
  std::set<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite3.broken-")) {
      found.insert(entry.path());
    }
  }
  return found;
}

/// Another program's connection to the store, holding its write lock until released.
class WriteLockHolder {
 public:
  explicit WriteLockHolder(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    // IMMEDIATE takes the write lock right away; a plain BEGIN would put that off until the first
    // write and keep nobody out. Reading stays possible meanwhile, since the store uses a
    // write-ahead log.
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLockHolder() { release(); }
  void release() {
    // May be called by hand and again by the destructor: db_ is null after the first call, so the
    // second does nothing. The COMMIT has no changes to store and just gives up the lock.
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(PrefsTest, WritesWhileAnotherProgramHoldsTheLockAreHeldToldOnceAndSavedLater) {
  ASSERT_TRUE(Prefs::open(tmp.path()));
  // Kept short because a refused write first waits for the lock.
  Prefs::setLockWait(std::chrono::milliseconds(50));
  ASSERT_TRUE(Prefs::SetInt("CurrentCloset", 1));
  {
    WriteLockHolder other(file());
    EXPECT_FALSE(Prefs::SetInt("CurrentCloset", 3)) << "no success for a write that did not happen";
    EXPECT_FALSE(Prefs::SetString("InviteTime", "soon"));
    EXPECT_FALSE(Prefs::SetInt("CurrentCloset", 4));
    // The game plays on with what it wrote.
    EXPECT_EQ(Prefs::GetInt("CurrentCloset"), 4);
    EXPECT_EQ(Prefs::GetString("InviteTime"), "soon");
    EXPECT_EQ(Prefs::GetString("CurrentCloset", "text"), "text") << "held values keep their kind";
    EXPECT_TRUE(Prefs::HasKey("InviteTime"));
    // Three writes were refused but for two keys: 4 took the place of 3 for CurrentCloset, so just
    // the latest value of a key is held.
    EXPECT_EQ(Prefs::heldCount(), 2u);
    EXPECT_EQ(querySideways(file(), "SELECT value FROM prefs WHERE key = 'CurrentCloset'"), "1");
    const auto errors = log.of(LogLevel::Error);
    ASSERT_THAT(errors, SizeIs(1)) << "the player is told once";
    EXPECT_THAT(errors[0], HasSubstr("could not save \"CurrentCloset\" (database is locked)"));
  }
  // The next write takes the held values with it.
  EXPECT_TRUE(Prefs::SetInt("Coins", 5));
  EXPECT_EQ(Prefs::heldCount(), 0u);
  EXPECT_TRUE(Prefs::close());
  ASSERT_TRUE(Prefs::open(tmp.path()));
  // Read after reopening, so these values come from the file and not from memory.
  EXPECT_EQ(Prefs::GetInt("CurrentCloset"), 4);
  EXPECT_EQ(Prefs::GetString("InviteTime"), "soon");
  EXPECT_EQ(Prefs::GetInt("Coins"), 5);
  EXPECT_THAT(log.of(LogLevel::Error), SizeIs(1));
}

TEST_F(PrefsTest, AWriteWaitsForALockReleasedWithinTheWait) {
  ASSERT_TRUE(Prefs::open(tmp.path()));
  // Far longer than the 200 ms for which the lock is held, so a slow machine does not fail the
  // test.
  Prefs::setLockWait(std::chrono::seconds(20));
  WriteLockHolder other(file());
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other.release();
  });
  EXPECT_TRUE(Prefs::SetInt("CurrentCloset", 4));
  // Joined before the holder goes out of scope: release() does nothing to keep two threads apart,
  // so the thread and the destructor must not run it at the same time.
  releaser.join();
  EXPECT_EQ(Prefs::heldCount(), 0u);
  EXPECT_THAT(log.of(LogLevel::Error), IsEmpty());
}

TEST_F(PrefsTest, ValuesStillHeldAtCloseAreNamedAsLost) {
  ASSERT_TRUE(Prefs::open(tmp.path()));
  Prefs::setLockWait(std::chrono::milliseconds(50));
  // Lives to the end of the test, so the last attempt at close is refused as well. That gives two
  // errors: one for the refused write and one for the loss.
  WriteLockHolder other(file());
  EXPECT_FALSE(Prefs::SetInt("StarsEarned_3", 2));
  EXPECT_FALSE(Prefs::close());
  const auto errors = log.of(LogLevel::Error);
  ASSERT_THAT(errors, SizeIs(2));
  EXPECT_THAT(errors[1], HasSubstr("1 value(s) could not be saved (database is locked) and are "
                                   "lost: \"StarsEarned_3\""));
}

TEST_F(PrefsTest, KeepsIntegersAndTextsAcrossReopening) {
  ASSERT_TRUE(Prefs::open(tmp.path()));
  EXPECT_FALSE(Prefs::HasKey("Coins"));
  EXPECT_EQ(Prefs::GetInt("Coins", 7), 7);
  EXPECT_EQ(Prefs::GetString("InviteTime", "none"), "none");

  Prefs::SetInt("Coins", 10);
  Prefs::SetInt("Coins", -42);  // replaces
  Prefs::SetString("InviteTime", "some text");
  // An empty text is a stored value and not a missing one, so after reopening HasKey is true and
  // the default is not used.
  Prefs::SetString("empty", "");
  Prefs::close();

  ASSERT_TRUE(Prefs::open(tmp.path()));
  EXPECT_TRUE(Prefs::HasKey("Coins"));
  EXPECT_EQ(Prefs::GetInt("Coins", 7), -42);
  EXPECT_EQ(Prefs::GetString("InviteTime", "none"), "some text");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("empty", "none"), "");
  EXPECT_THAT(log.of(LogLevel::Warn), IsEmpty());
  EXPECT_THAT(log.of(LogLevel::Error), IsEmpty());
}

TEST_F(PrefsTest, ReadingTheOtherKindGivesTheDefault) {
  ASSERT_TRUE(Prefs::open(tmp.path()));
  Prefs::SetInt("number", 5);
  // "12" could be read as a number, but it was stored as text, so GetInt gives its default and
  // does not convert it.
  Prefs::SetString("text", "12");
  EXPECT_EQ(Prefs::GetString("number", "dflt"), "dflt");
  EXPECT_EQ(Prefs::GetInt("text", -1), -1);

  // A write of the other kind replaces the value.
  Prefs::SetString("number", "now text");
  EXPECT_EQ(Prefs::GetInt("number", -1), -1);
  EXPECT_EQ(Prefs::GetString("number"), "now text");
}

TEST_F(PrefsTest, KeysAndValuesAreNeverReadAsSql) {
  ASSERT_TRUE(Prefs::open(tmp.path()));
  // Quotes, a parameter mark and letters beyond ASCII would change or break a statement pasted
  // together from strings. Each text serves as key and as value and must come back unchanged.
  const std::string nasty[] = {
      "x'); DROP TABLE prefs; --",
      "a\" OR \"1\"=\"1",
      "?1",
      "Level 7 ✓ ünïcode",
  };
  Prefs::SetInt("Coins", 99);
  for (const std::string& s : nasty) {
    Prefs::SetString(s, s);
    Prefs::SetInt(s + "#n", 3);
  }
  for (const std::string& s : nasty) {
    EXPECT_EQ(Prefs::GetString(s), s);
    EXPECT_EQ(Prefs::GetInt(s + "#n"), 3);
  }
  EXPECT_EQ(Prefs::GetInt("Coins"), 99);
  // The first text starts with x and a quote; had the quote ended the key, a key x would exist.
  EXPECT_FALSE(Prefs::HasKey("x"));
}

TEST_F(PrefsTest, EachReadAsksTheStoreAndEachWriteReachesTheFile) {
  ASSERT_TRUE(Prefs::open(tmp.path()));
  Prefs::SetInt("Coins", 1);
  EXPECT_EQ(querySideways(file(), "SELECT value FROM prefs WHERE key = 'Coins'"), "1");
  EXPECT_EQ(querySideways(file(), "PRAGMA journal_mode"), "wal");

  // Changed without going through Prefs. Reading 2 afterwards shows that no copy of a stored value
  // is kept in memory.
  querySideways(file(), "UPDATE prefs SET value = 2 WHERE key = 'Coins'");
  EXPECT_EQ(Prefs::GetInt("Coins"), 2);
}

TEST_F(PrefsTest, WriteSurvivesTheProcessBeingKilledRightAfter) {
  // The pipe tells the parent that the child has made its writes, so the kill cannot come before
  // them. The byte also carries the child's result, w or f, for the parent to check.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    const bool opened = Prefs::open(tmp.path());
    Prefs::SetInt("Coins", 1234);
    Prefs::SetString("downloadTime", "written by the child");
    const char done = opened ? 'w' : 'f';
    (void)!::write(pipeFds[1], &done, 1);
    for (;;) ::pause();  // killed here, with no chance to close anything
  }
  ::close(pipeFds[1]);
  char done = 0;
  // Blocks until the child has written its byte. The parent has closed its own write end, so if
  // the child dies early the read returns 0 and the test fails instead of hanging.
  ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
  ::close(pipeFds[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(done, 'w') << "the child could not open the store";

  ASSERT_TRUE(Prefs::open(tmp.path()));
  EXPECT_EQ(Prefs::GetInt("Coins"), 1234);
  EXPECT_EQ(Prefs::GetString("downloadTime"), "written by the child");
}

TEST_F(PrefsTest, ATransactionsValuesReachTheFileTogetherWhenItEnds) {
  ASSERT_TRUE(Prefs::open(tmp.path()));
  Prefs::SetInt("Coins", 40);
  {
    // While a Transaction lives, values are kept back, and they go to the file together when the
    // outermost one ends. Writes inside it still return true, as nothing has been refused yet.
    const Prefs::Transaction outer;
    EXPECT_TRUE(Prefs::SetInt("Coins", 50));
    {
      const Prefs::Transaction nested;  // only the outermost end stores
      EXPECT_TRUE(Prefs::SetInt("StarsEarned_1", 3));
    }
    EXPECT_TRUE(Prefs::SetString("InviteTime", "now"));
    EXPECT_EQ(Prefs::GetInt("Coins"), 50) << "reads see the values at once";
    EXPECT_EQ(querySideways(file(), "SELECT value FROM prefs WHERE key = 'Coins'"), "40");
    // The one row is the Coins value written before the transaction began.
    EXPECT_EQ(querySideways(file(), "SELECT count(*) FROM prefs"), "1");
  }
  // Ordered by key the rows are Coins, InviteTime and StarsEarned_1, hence 50, now, 3.
  EXPECT_EQ(querySideways(file(),
                          "SELECT group_concat(value) FROM (SELECT value FROM prefs "
                          "ORDER BY key)"),
            "50,now,3");
  EXPECT_EQ(Prefs::heldCount(), 0u);

  // Refused as a whole: held, and the message names the first value of the transaction.
  Prefs::setLockWait(std::chrono::milliseconds(50));
  {
    WriteLockHolder other(file());
    {
      const Prefs::Transaction together;
      Prefs::SetInt("Coins", 60);
      Prefs::SetInt("CurrentCloset", 2);
    }
    EXPECT_EQ(Prefs::heldCount(), 2u);
    EXPECT_THAT(log.of(LogLevel::Error), ElementsAre(HasSubstr("could not save \"Coins\"")));
  }
  // The other connection has let go of the lock by now, so close can save the two held values and
  // return true.
  EXPECT_TRUE(Prefs::close());
  ASSERT_TRUE(Prefs::open(tmp.path()));
  EXPECT_EQ(Prefs::GetInt("CurrentCloset"), 2);
}

TEST_F(PrefsTest, AKillInsideATransactionStoresNoneOfIt) {
  ASSERT_TRUE(Prefs::open(tmp.path()));
  Prefs::SetInt("Coins", 40);
  // Closed before the fork because an SQLite connection must not be carried into a child process;
  // the child opens its own.
  Prefs::close();
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    Prefs::open(tmp.path());
    // Its destructor never runs, as the loop below does not end and SIGKILL unwinds nothing. The
    // two values are therefore still kept back when the child dies.
    Prefs::Transaction together;
    Prefs::SetInt("Coins", 50);
    Prefs::SetInt("CurrentCloset", 2);
    const char done = 'w';
    (void)!::write(pipeFds[1], &done, 1);
    for (;;) ::pause();  // killed with the transaction still open
  }
  ::close(pipeFds[1]);
  char done = 0;
  ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
  ::close(pipeFds[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);

  ASSERT_TRUE(Prefs::open(tmp.path()));
  EXPECT_EQ(Prefs::GetInt("Coins"), 40);
  EXPECT_FALSE(Prefs::HasKey("CurrentCloset"));
}

// Ways a file can fail to be a store we can read.
struct BrokenFile {
  const char* what;
  // A plain function pointer is enough for the table's lambdas because they capture nothing.
  void (*make)(const fs::path& file);
  const char* reason;  // part of the warning
};

// Each row gets further than the one before: the first is no SQLite file, the second looks like
// one but is damaged inside, and the third is a sound database whose prefs table has other
// columns. The table's name alone must not make a file count as a store.
const BrokenFile kBrokenFiles[] = {
    {"garbage bytes",
     [](const fs::path& f) { writeBytes(f, std::string(5000, '\x5a') + "not a database"); },
     "it is not an SQLite database"},
    {"corrupted pages",
     [](const fs::path& f) {
       // A real store with many pages, then everything after the first page overwritten.
       ASSERT_TRUE(Prefs::open(f.parent_path()));
       for (int i = 0; i < 400; ++i)
         Prefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
       Prefs::close();
       std::string bytes = readBytes(f);
       // Makes sure that there is a good deal to overwrite beyond the first 4096 bytes.
       ASSERT_GT(bytes.size(), 8192u);
       // The start of the file keeps the SQLite header, so it still looks like a database and it
       // takes the integrity check to find the damage.
       for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
       writeBytes(f, bytes);
     },
     "integrity check failed"},
    {"another program's database",
     [](const fs::path& f) {
       sqlite3* db = nullptr;
       sqlite3_open(f.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score INTEGER)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     },
     "it is not a prefs store"},
};

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndReplaced) {
  for (const BrokenFile& broken : kBrokenFiles) {
    SCOPED_TRACE(broken.what);
    TempFolder folder;
    const fs::path f = folder.path() / "prefs.sqlite3";
    broken.make(f);
    // Read after the file is made and before it is opened, to compare with the moved file. The
    // capture below also starts here, so messages from making the file are not counted.
    const std::string bytes = readBytes(f);
    LogCapture captured;

    EXPECT_TRUE(Prefs::open(folder.path()));
    EXPECT_EQ(Prefs::GetInt("Coins", 5), 5);
    // key1 was in the store that got corrupted, so it must not turn up in the fresh one.
    EXPECT_FALSE(Prefs::HasKey("key1"));

    const auto moved = brokenFiles(folder.path());
    ASSERT_THAT(moved, SizeIs(1));
    const fs::path aside = *moved.begin();
    EXPECT_TRUE(readBytes(aside) == bytes) << "the moved file was changed";
    const auto warnings = captured.of(LogLevel::Warn);
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], HasSubstr(f.string()));
    EXPECT_THAT(warnings[0], HasSubstr(broken.reason));
    EXPECT_THAT(warnings[0], HasSubstr("moved to " + aside.string()));
    EXPECT_THAT(captured.of(LogLevel::Error), IsEmpty());

    // The fresh store is a real one.
    Prefs::SetInt("Coins", 8);
    Prefs::close();
    EXPECT_TRUE(Prefs::open(folder.path()));
    EXPECT_EQ(Prefs::GetInt("Coins"), 8);
    // Still the one warning from before: the second open found a good store and moved nothing.
    EXPECT_THAT(captured.of(LogLevel::Warn), SizeIs(1));
    Prefs::close();
  }
}

// Writes a time in the form used in the names of moved files, in local time, so that the next test
// can occupy those names beforehand. The format has to stay the same as the store's.
std::string stampAt(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

TEST_F(PrefsTest, MovingAsideNeverOverwritesAnEarlierBrokenFile) {
  // Earlier broken files under every name the move could pick in the next few seconds.
  const std::time_t now = std::time(nullptr);
  std::set<fs::path> earlier;
  for (int s = 0; s < 5; ++s) {
    fs::path p = file();
    p += ".broken-" + stampAt(now + s);
    writeBytes(p, "earlier " + std::to_string(s));
    earlier.insert(p);
  }
  writeBytes(file(), "garbage, not a database, long enough to have a header.......");
  writeBytes(tmp.path() / "prefs.sqlite3-wal", "garbage journal");
  writeBytes(tmp.path() / "prefs.sqlite3-shm", "garbage index");

  EXPECT_TRUE(Prefs::open(tmp.path()));

  std::set<fs::path> added;
  for (const fs::path& p : brokenFiles(tmp.path())) {
    if (!earlier.contains(p)) added.insert(p);
  }
  ASSERT_THAT(added, SizeIs(3)) << "the file and its -wal and -shm";
  const fs::path aside = *added.begin();  // sorts before its -shm and -wal
  // Without its last two characters, "-2", the new name must be one that was already taken, which
  // shows that the number was added because the plain name was in use.
  EXPECT_TRUE(earlier.contains(fs::path(aside.string().substr(0, aside.string().size() - 2))))
      << aside;
  EXPECT_TRUE(aside.string().ends_with("-2")) << aside;
  // The endings come after the -2, so by SQLite's naming the journal and index still belong to the
  // moved file.
  EXPECT_EQ(readBytes(fs::path(aside.string() + "-wal")), "garbage journal");
  EXPECT_EQ(readBytes(fs::path(aside.string() + "-shm")), "garbage index");
  for (const fs::path& p : earlier) EXPECT_THAT(readBytes(p), HasSubstr("earlier")) << p;
  EXPECT_THAT(log.of(LogLevel::Warn), SizeIs(1));
}

// Nothing is saved yet and no store can be made in the data folder: the game goes on from the
// defaults, keeping what it writes in memory.
void expectInMemoryFallback(const LogCapture& log, const std::string& reason) {
  // The default and the missing key are checked first, since the write below puts 11 in memory and
  // both would then read differently.
  EXPECT_EQ(Prefs::GetInt("Coins", 3), 3);
  EXPECT_FALSE(Prefs::HasKey("Coins"));
  EXPECT_FALSE(Prefs::SetInt("Coins", 11)) << "no success for a write that did not happen";
  EXPECT_EQ(Prefs::GetInt("Coins", 3), 11);  // kept for the run
  const auto errors = log.of(LogLevel::Error);
  // One error covers both the failed open and the refused write.
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], HasSubstr(reason));
  EXPECT_THAT(errors[0], HasSubstr("kept only until the game closes"));
}

// The store can be read but not written: the game plays from what it saved, keeps its writes in
// memory, and the run does not end as a success when they are lost.
void expectPlayedFromTheSave(const LogCapture& log, const std::string& reason) {
  // The caller must have saved Coins as 50 before the store was made unwritable.
  EXPECT_EQ(Prefs::GetInt("Coins"), 50) << "played from the save, not as a fresh install";
  EXPECT_FALSE(Prefs::SetInt("Coins", 60));
  EXPECT_EQ(Prefs::GetInt("Coins"), 60);
  EXPECT_FALSE(Prefs::SetInt("CurrentCloset", 2));
  const auto errors = log.of(LogLevel::Error);
  ASSERT_THAT(errors, SizeIs(1)) << "the player is told once";
  EXPECT_THAT(errors[0], HasSubstr(reason));
  EXPECT_THAT(errors[0], HasSubstr("plays from the settings and progress saved in"));
  // Closing adds a further error, which repeats the reason and names both lost keys.
  EXPECT_FALSE(Prefs::close());
  EXPECT_THAT(log.of(LogLevel::Error).back(),
              AllOf(HasSubstr("2 value(s) could not be saved ("), HasSubstr(reason),
                    HasSubstr("are lost: \"Coins\", \"CurrentCloset\"")));
}

TEST_F(PrefsTest, UncreatableDataFolderFallsBackToMemory) {
  writeBytes(tmp.path() / "file", "a file where a folder should be");
  // No folder can be made below a plain file, whatever the permissions, so this case needs no run
  // without root's rights.
  const fs::path folder = tmp.path() / "file" / "tidy-closet";
  EXPECT_FALSE(Prefs::open(folder));
  expectInMemoryFallback(log, folder.string() + " cannot be created: Not a directory");
  EXPECT_FALSE(Prefs::close()) << "what it wrote is lost";
}

TEST_F(PrefsTest, ReadOnlyDataFolderFallsBackToMemoryAndKeepsTheFile) {
  // Root can write in spite of the permissions set below, so the body runs without root's rights.
  runUnprivileged(
      [&] {
        ASSERT_TRUE(Prefs::open(tmp.path()));
        Prefs::SetInt("Coins", 50);
        Prefs::close();
        const std::string bytes = readBytes(file());
        ::chmod(tmp.path().c_str(), 0555);

        EXPECT_FALSE(Prefs::open(tmp.path()));
        expectPlayedFromTheSave(log, tmp.path().string() + " is not writable: Permission denied");
        // The same bytes as before show that neither refused write touched the file.
        EXPECT_EQ(readBytes(file()), bytes);
      },
      {tmp.path()});
}

TEST_F(PrefsTest, ReadOnlyStoreFileFallsBackToMemoryAndKeepsTheFile) {
  runUnprivileged(
      [&] {
        ASSERT_TRUE(Prefs::open(tmp.path()));
        Prefs::SetInt("Coins", 50);
        Prefs::close();
        const std::string bytes = readBytes(file());
        ::chmod(file().c_str(), 0444);

        EXPECT_FALSE(Prefs::open(tmp.path()));
        expectPlayedFromTheSave(log, "read-only");
        EXPECT_EQ(readBytes(file()), bytes);
        // A read-only file is not a broken one. The folder would allow a move here, yet the file
        // has to stay under its own name.
        EXPECT_THAT(brokenFiles(tmp.path()), IsEmpty());
      },
      {tmp.path()});
}

// Ways a saved store can be there and yet not be read at all.
struct UnreadableStore {
  const char* what;
  void (*make)(const fs::path& folder, const fs::path& file);
  bool asNobody;  ///< permissions make it, which do not stop root
};

// Something different blocks each row: a folder under the file's name, the file's mode, the
// folder's mode, and broken content that a read-only folder does not let be moved aside.
const UnreadableStore kUnreadableStores[] = {
    {"a folder in its place",
     [](const fs::path&, const fs::path& f) {
       // The name has to be free, as create_directory does not replace a file. On the second call
       // this removes the empty folder made by the first.
       fs::remove(f);
       fs::create_directory(f);
     },
     false},
    {"a file nobody may read", [](const fs::path&, const fs::path& f) { ::chmod(f.c_str(), 0); },
     true},
    {"a folder nobody may enter",
     [](const fs::path& folder, const fs::path&) { ::chmod(folder.c_str(), 0); }, true},
    {"a broken file in a read-only folder",
     [](const fs::path& folder, const fs::path& f) {
       writeBytes(f, std::string(5000, '\x5a'));
       ::chmod(folder.c_str(), 0555);
     },
     true},
};

TEST_F(PrefsTest, AStoreThatCannotBeReadIsNeverReplacedAndTheRunFails) {
  for (const UnreadableStore& unreadable : kUnreadableStores) {
    SCOPED_TRACE(unreadable.what);
    TempFolder folder;
    // The store gets a folder inside the temporary one, so taking away the rights on data leaves
    // the outer folder as it was. It does not exist yet; the first open has to create it.
    const fs::path data = folder.path() / "data", f = data / "prefs.sqlite3";
    // Kept in a lambda because it is run either directly or through runUnprivileged.
    auto body = [&] {
      ASSERT_TRUE(Prefs::open(data));
      Prefs::SetInt("Coins", 50);
      Prefs::close();
      // What is there, looked at with the permissions given back (each way is made again).
      auto look = [&] {
        ::chmod(data.c_str(), 0755);
        ::chmod(f.c_str(), 0644);
        return fs::is_directory(f) ? std::string("a folder") : readBytes(f);
      };
      unreadable.make(data, f);
      const std::string before = look();
      // look() has given the permissions back, so the store is made unreadable once more before it
      // is opened.
      unreadable.make(data, f);
      LogCapture captured;

      EXPECT_FALSE(Prefs::open(data));
      EXPECT_EQ(Prefs::GetInt("Coins", 3), 3) << "the game plays on from the defaults";
      EXPECT_FALSE(Prefs::SetInt("Coins", 11));
      EXPECT_EQ(Prefs::GetInt("Coins", 3), 11);
      const auto errors = captured.of(LogLevel::Error);
      ASSERT_THAT(errors, SizeIs(1));
      EXPECT_THAT(errors[0],
                  HasSubstr("saved settings and progress in " + f.string() + " could not be read"));
      EXPECT_FALSE(Prefs::close()) << "such a run is no success";

      // Has to come before brokenFiles: look() makes the folder open to listing again, and without
      // that the directory iterator would throw.
      EXPECT_EQ(look(), before) << "never written";
      EXPECT_THAT(brokenFiles(data), IsEmpty()) << "never moved aside";
    };
    if (unreadable.asNobody) {
      runUnprivileged(body, {folder.path()});
    } else {
      body();
    }
  }
}

}  // namespace
