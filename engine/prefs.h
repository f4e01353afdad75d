#pragma once
// Prefs: the game's persistent key-value store. Everything the game remembers between runs
// (progress, settings, coins, offer clocks) is an integer or a text stored under a text key.
// The backend is chosen at build time: this SQLite store (prefs.cpp), or in the browser the
// page's local storage (platform/web/local_storage_prefs.cpp on engine/text_prefs_store.h),
// which keeps the same promises there.
//
// The store is the SQLite database `prefs.sqlite3` in the data folder. What it promises:
//  - Every write is on disk before the call returns (its own transaction, WAL journal,
//    synchronous FULL), so a value written just before the game is killed is kept.
//  - Nothing is cached: each read asks the database, so a read always sees the last write.
//  - A key holds one value of one kind. Writing an integer replaces a text under the same key
//    and the other way round; reading a key as the kind it does not hold gives the default.
//  - A database file that cannot be opened or read (not a database, corrupted, not ours) is
//    never deleted: it is moved aside to `prefs.sqlite3.broken-YYYYMMDD-HHMMSS` (with "-2", "-3"
//    ... when that name is taken) together with its -wal and -shm files, one warning says what
//    was wrong and where the file went, and a fresh store is created.
//  - Reading and writing fail apart. A store that can be read but not written (a read-only
//    file or folder, a full disk at start) is played from: its values are read into memory
//    once, one error says so, and every write is held in memory (the setters return false)
//    until `close` names them as lost. With no store there yet and none that can be made, the
//    same from the defaults.
//  - A store that cannot be read at all (no permission, a folder in its place, a broken file
//    that cannot be moved aside) is never replaced or written: one error says the saved
//    progress could not be read, the game plays on from the defaults in memory, and `close`
//    returns false, so such a run never ends as a success. No call ever fails loudly or
//    crashes.
//  - A write waits up to `lockWait` (3 s) while another program holds the database's write
//    lock. A write that still cannot be made (the lock is still held, the disk is full, ...)
//    is held in memory instead: reads see it, the player is told once (one error, until the
//    store takes writes again), and every later write first tries the held values again, all
//    in one transaction with itself, without waiting (the game would stall on every write).
//    The setters return false while their value is only held; `close` waits once more and
//    names the values that were lost.
//  - The values of one player action (a reward, and the advance to the next closet it pays
//    for) are written inside one `Prefs::Transaction` and reach the store together or not at
//    all, so a kill between them cannot leave half of them saved.
// Until `open` is called, and after `close`, calls use such an in-memory store as well.
//
// Main thread only: the game reads and writes its prefs inside frame updates and callbacks.

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

class Prefs {
 public:
  Prefs() = delete;

  static constexpr std::string_view kFileName = "prefs.sqlite3";

  /// Opens (creating if needed) the store in `dataFolder`, creating the folder too. Returns
  /// false when the game has to run on memory instead (with the saved values when they could
  /// be read); the reason has been logged.
  static bool open(const std::filesystem::path& dataFolder);
  /// Tries the held values a last time; false when some were lost (each is named in the log)
  /// or the saved progress could not be read.
  static bool close();

  /// How long a write waits for another program's lock on the database (3 s unless set).
  static void setLockWait(std::chrono::milliseconds wait);

  /// The stored integer; `defaultValue` when the key holds none, or one beyond an int's range
  /// (written by another program).
  static int GetInt(std::string_view key, int defaultValue = 0);
  /// The stored integer in the whole range the store holds, for a reader that takes a value
  /// beyond an int's range as the nearest it allows rather than as the default.
  static long long GetWideInt(std::string_view key, long long defaultValue);
  /// True once the value is in the store; false while it is only held in memory.
  static bool SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool SetString(std::string_view key, std::string_view value);
  /// Writes every value in one transaction: after a kill either all of them are in the store or
  /// none is. True once they are in the store.
  static bool SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
  /// True when the key holds a value of either kind.
  static bool HasKey(std::string_view key);
  /// How many written values are held in memory, not yet in the store.
  static size_t heldCount();

  /// What kept the store from working as it should when it was opened.
  enum class Trouble {
    None,
    NotWritable,  ///< it was read, but what the game writes is kept only in memory
    NotRead,      ///< the saved progress could not be read; the game plays from defaults
  };
  /// The trouble found when the store was opened, the first time it is asked after `open`, so
  /// that the player is told once; None after that.
  static Trouble untoldTrouble();

  /// While one is alive, writes are kept back (reads see them at once, and the setters return
  /// true); when the outermost ends, all of them are stored in one transaction, with any values
  /// still held. A transaction the store refuses is held in memory like any refused write.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
  };
};

}  // namespace eng
