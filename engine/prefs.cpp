#include "engine/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/data_folder.h"
#include "engine/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::chrono::milliseconds g_lockWait{3000};

/// A value to write, of either kind. The game writes ints; a copy of a store keeps whatever
/// integer another program left in it.
struct Entry {
  std::string key;
  std::variant<sqlite3_int64, std::string> value;
};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Keys and values are bound without copying; this puts the statement back to rest after each
// use so that no pointer into the caller's strings stays bound and no read transaction stays
// open (an open read would hold back the WAL checkpoint).
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string inQuotes(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Why opening failed decides what happens to the file: a broken file is moved aside and
// replaced, while a file we merely cannot use right now (permissions, full disk, I/O) is left
// exactly as it is for a later run.
enum class Failure { Broken, Unusable };

struct OpenResult;

class Store {
 public:
  // `file` empty opens an in-memory store.
  static OpenResult open(const fs::path& file);
  /// An in-memory store holding every value of the store in `file`, which is only read; null
  /// with `why` when it cannot be read.
  static std::unique_ptr<Store> snapshot(const fs::path& file, std::string* why);

  // Calls `onRow` with the statement positioned on the row of `key`, if there is one, and
  // returns whether there was.
  template <typename OnRow>
  bool lookUp(std::string_view key, OnRow onRow) {
    StatementUse use(read_.get());
    bindText(read_.get(), 1, key);
    const int rc = sqlite3_step(read_.get());
    if (rc == SQLITE_ROW) {
      onRow(read_.get());
      return true;
    }
    if (rc != SQLITE_DONE) {
      Log::error("prefs: could not read " + inQuotes(key) + ": " + sqlite3_errmsg(db_.get()));
    }
    return false;
  }

  /// Writes every entry, all or none, in one transaction; false with the reason.
  bool write(const std::vector<Entry>& entries, std::string* why) {
    const bool batch = entries.size() > 1;
    auto failed = [&] {
      *why = sqlite3_errmsg(db_.get());
      if (batch) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    };
    if (batch && sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      return failed();
    for (const Entry& e : entries) {
      StatementUse use(write_.get());
      bindText(write_.get(), 1, e.key);
      if (const sqlite3_int64* i = std::get_if<sqlite3_int64>(&e.value)) {
        sqlite3_bind_int64(write_.get(), 2, *i);
      } else {
        bindText(write_.get(), 2, std::get<std::string>(e.value));
      }
      if (sqlite3_step(write_.get()) != SQLITE_DONE) return failed();
    }
    if (batch && sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      return failed();
    return true;
  }

  void setLockWait(std::chrono::milliseconds wait) {
    sqlite3_busy_timeout(db_.get(), static_cast<int>(wait.count()));
  }

 private:
  DbPtr db_;
  StmtPtr read_;
  StmtPtr write_;
};

struct OpenResult {
  std::unique_ptr<Store> store;
  Failure failure = Failure::Unusable;
  std::string reason;
};

std::string describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (const int sysErr = db ? sqlite3_system_errno(db) : 0; sysErr != 0) {
    text += std::string(" (") + std::strerror(sysErr) + ")";
  }
  return text;
}

Failure classify(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::Broken
                                                               : Failure::Unusable;
}

// True when `file` exists with bytes that do not start like any SQLite database. Such a file
// is refused before SQLite sees it: SQLite would take the -wal and -shm files next to it for
// its own and rewrite or delete them while finding out that the main file is not a database.
bool isForeignFile(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  std::ifstream in(file, std::ios::binary);
  char head[sizeof kMagic] = {};
  if (!in.read(head, sizeof head) && in.gcount() == 0) return false;  // absent or empty
  return std::memcmp(head, kMagic, sizeof kMagic) != 0;
}

OpenResult Store::open(const fs::path& file) {
  OpenResult result;
  if (!file.empty() && isForeignFile(file)) {
    result.failure = Failure::Broken;
    result.reason = "it is not an SQLite database";
    return result;
  }
  sqlite3* raw = nullptr;
  const std::string name = file.empty() ? ":memory:" : file.string();
  int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  auto fail = [&](Failure failure, std::string reason) {
    result.failure = failure;
    result.reason = std::move(reason);
    return std::move(result);
  };
  if (rc != SQLITE_OK) return fail(classify(rc), describe(db.get(), rc));
  sqlite3_extended_result_codes(db.get(), 1);
  // Without it a write made while another program holds the lock fails at once.
  sqlite3_busy_timeout(db.get(), static_cast<int>(g_lockWait.count()));
  // SQLite quietly opens a file it may not write read-only; we need to write.
  if (sqlite3_db_readonly(db.get(), "main") == 1) return fail(Failure::Unusable, "it is read-only");

  // Everything is checked before anything is written, so that a file we end up moving aside
  // is moved exactly as we found it. This first read also catches a file that is not a
  // database at all; and since a header that looks right says nothing about the pages behind
  // it, and the store is small, every page is checked now rather than met in the middle of
  // the game.
  {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check(1)", -1, &check, nullptr);
    StmtPtr owned(check);
    if (rc != SQLITE_OK) return fail(classify(rc), describe(db.get(), rc));
    rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) return fail(classify(rc), describe(db.get(), rc));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    std::string verdict = text ? text : "no answer";
    if (verdict != "ok") {
      // The first problem found is enough to tell what happened; keep it on one line.
      static constexpr std::string_view kBanner = "*** in database main ***\n";
      if (verdict.starts_with(kBanner)) verdict.erase(0, kBanner.size());
      std::replace(verdict.begin(), verdict.end(), '\n', ' ');
      return fail(Failure::Broken, "its integrity check failed: " + verdict);
    }
  }

  // `value` has no declared type, so each value keeps the kind it was written with.
  rc = sqlite3_exec(db.get(),
                    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) "
                    "WITHOUT ROWID",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(classify(rc), describe(db.get(), rc));

  auto prepare = [&](const char* sql, StmtPtr& out) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out.reset(s);
    return rc == SQLITE_OK;
  };
  auto store = std::make_unique<Store>();
  if (!prepare("SELECT value FROM prefs WHERE key = ?1", store->read_) ||
      !prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
               store->write_)) {
    // A table of that name that is not shaped like ours: some other program's database.
    const Failure failure = (rc & 0xff) == SQLITE_ERROR ? Failure::Broken : classify(rc);
    return fail(failure, "it is not a prefs store: " + describe(db.get(), rc));
  }
  // Set for every connection; WAL also sticks to the file.
  const char* pragmas = file.empty() ? "PRAGMA synchronous=FULL;"
                                     : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
  if (rc = sqlite3_exec(db.get(), pragmas, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    return fail(classify(rc), describe(db.get(), rc));
  }
  store->db_ = std::move(db);
  result.store = std::move(store);
  return result;
}

std::unique_ptr<Store> Store::snapshot(const fs::path& file, std::string* why) {
  if (isForeignFile(file)) {
    *why = "it is not an SQLite database";
    return nullptr;
  }
  // A store in WAL mode is read with its shared-memory index beside it; where that cannot be
  // made (a read-only folder, a full disk) the file is read as it stands, without its log.
  DbPtr db;
  int rc = SQLITE_OK;
  for (const bool asItStands : {false, true}) {
    sqlite3* raw = nullptr;
    const std::string name = asItStands ? "file:" + file.string() + "?immutable=1" : file.string();
    rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) continue;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check(1)", -1, &check, nullptr);
    StmtPtr owned(check);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) continue;
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (!verdict || std::string_view(verdict) != "ok") {
      *why = "its integrity check failed";
      return nullptr;
    }
    break;
  }
  if (rc != SQLITE_ROW) {
    *why = describe(db.get(), rc);
    return nullptr;
  }
  sqlite3_stmt* rows = nullptr;
  rc = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM prefs", -1, &rows, nullptr);
  StmtPtr ownedRows(rows);
  if (rc != SQLITE_OK) {
    *why = "it is not a prefs store: " + describe(db.get(), rc);
    return nullptr;
  }
  std::vector<Entry> values;
  while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    if (!key) continue;
    if (sqlite3_column_type(rows, 1) == SQLITE_INTEGER) {
      values.push_back({key, sqlite3_column_int64(rows, 1)});
    } else if (sqlite3_column_type(rows, 1) == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
      values.push_back(
          {key, std::string(text, static_cast<size_t>(sqlite3_column_bytes(rows, 1)))});
    }
  }
  if (rc != SQLITE_DONE) {
    *why = describe(db.get(), rc);
    return nullptr;
  }
  OpenResult memory = open({});
  if (!memory.store || (!values.empty() && !memory.store->write(values, why))) {
    if (!memory.store) *why = memory.reason;
    return nullptr;
  }
  return std::move(memory.store);
}

std::unique_ptr<Store> g_store;

// Written values not yet in the store (refused by it, or kept back by an open transaction),
// oldest first, one per key; whether the player has been told since the store last took a
// write; and how many transactions are open.
std::vector<Entry> g_held;
bool g_toldHeld = false;
int g_transactions = 0;
std::string g_firstInTransaction;  ///< the key a message about a refused transaction names
// Why the store cannot take writes at all (it was only read), or empty; and whether the saved
// progress could not be read, so the run plays on defaults and must not end as a success.
std::string g_writesRefused;
bool g_unread = false;
bool g_troubleTold = false;  ///< untoldTrouble has answered since the store was opened

const Entry* heldEntry(std::string_view key) {
  for (const Entry& e : g_held)
    if (e.key == key) return &e;
  return nullptr;
}

Store* store() {
  if (!g_store) {
    OpenResult memory = Store::open({});
    if (!memory.store) Log::error("prefs: cannot create an in-memory store: " + memory.reason);
    g_store = std::move(memory.store);
  }
  return g_store.get();
}

/// The saved progress cannot be read: it is left exactly as it is, and the game plays from
/// defaults in memory.
bool playUnread(const fs::path& file, const std::string& why) {
  Log::error("prefs: the saved settings and progress in " + file.string() + " could not be read (" +
             why +
             "); the file is left as it is, and the game plays from fresh ones, kept only until "
             "the game closes");
  g_store.reset();
  store();
  g_unread = true;
  g_writesRefused = "the saved progress could not be read";
  return false;
}

/// The store cannot be written (`why`): the game plays from what `file` holds, if anything,
/// and keeps every write in memory.
bool playReadOnly(const fs::path& file, const std::string& why) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  const bool nothingSaved = ec == std::errc::no_such_file_or_directory ||
                            ec == std::errc::not_a_directory || (!ec && !fs::exists(status));
  if (ec && !nothingSaved) return playUnread(file, ec.message());
  std::string unreadable;
  std::unique_ptr<Store> saved = nothingSaved ? nullptr : Store::snapshot(file, &unreadable);
  if (!nothingSaved && !saved) return playUnread(file, unreadable + "; " + why);
  g_store = std::move(saved);
  store();
  g_writesRefused = why;
  Log::error("prefs: " + why +
             (nothingSaved
                  ? "; settings and progress are kept only until the game closes"
                  : "; the game plays from the settings and progress saved in " + file.string() +
                        ", and what it changes is kept only until the "
                        "game closes"));
  return false;
}

std::string localStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

// Moves the database and its journal files to the first free time-stamped name.
std::optional<fs::path> moveAside(const fs::path& file, std::string* error) {
  static constexpr std::string_view kCompanions[] = {"-wal", "-shm"};
  const fs::path base = withSuffix(file, ".broken-" + localStamp());
  fs::path target = base;
  std::error_code ec;
  auto taken = [&](const fs::path& p) {
    if (fs::exists(fs::symlink_status(p, ec))) return true;
    for (auto c : kCompanions) {
      if (fs::exists(fs::symlink_status(withSuffix(p, c), ec))) return true;
    }
    return false;
  };
  for (int n = 2; taken(target); ++n) target = withSuffix(base, "-" + std::to_string(n));

  fs::rename(file, target, ec);
  if (ec) {
    *error = "cannot move it to " + target.string() + ": " + ec.message();
    return std::nullopt;
  }
  for (auto c : kCompanions) {
    const fs::path from = withSuffix(file, c);
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    // A journal left behind would be replayed into the fresh store, so this must succeed too.
    fs::rename(from, withSuffix(target, c), ec);
    if (ec) {
      *error = "moved it to " + target.string() + " but cannot move " + from.string() + ": " +
               ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace

bool Prefs::open(const fs::path& dataFolder) {
  close();
  g_unread = false;
  g_writesRefused.clear();
  g_troubleTold = false;
  std::string why;
  const fs::path file = dataFolder / kFileName;
  if (!ensureDataFolder(dataFolder, &why)) return playReadOnly(file, why);

  OpenResult opened = Store::open(file);
  if (!opened.store && opened.failure == Failure::Broken) {
    const std::optional<fs::path> moved = moveAside(file, &why);
    if (!moved) return playUnread(file, opened.reason + ", and it " + why);
    Log::warn("prefs: " + file.string() + " could not be read (" + opened.reason +
              "); it was moved to " + moved->string() +
              " and the game starts with fresh settings and progress");
    opened = Store::open(file);
  }
  if (!opened.store)
    return playReadOnly(file, file.string() + " cannot be written: " + opened.reason);
  g_store = std::move(opened.store);
  return true;
}

bool Prefs::close() {
  bool saved = !g_unread;
  std::string why = g_writesRefused;
  if (!g_held.empty() && g_store) g_store->setLockWait(g_lockWait);
  if (!g_held.empty() && (!g_writesRefused.empty() || !g_store || !g_store->write(g_held, &why))) {
    std::string keys;
    for (const Entry& e : g_held) keys += (keys.empty() ? "" : ", ") + inQuotes(e.key);
    Log::error("prefs: " + std::to_string(g_held.size()) + " value(s) could not be saved (" + why +
               ") and are lost: " + keys);
    saved = false;
  }
  g_held.clear();
  g_toldHeld = false;
  g_store.reset();
  g_unread = false;
  g_writesRefused.clear();
  return saved;
}

Prefs::Trouble Prefs::untoldTrouble() {
  if (std::exchange(g_troubleTold, true)) return Trouble::None;
  if (g_unread) return Trouble::NotRead;
  return g_writesRefused.empty() ? Trouble::None : Trouble::NotWritable;
}

void Prefs::setLockWait(std::chrono::milliseconds wait) {
  g_lockWait = wait;
  if (g_store) g_store->setLockWait(wait);
}

size_t Prefs::heldCount() { return g_held.size(); }

namespace {

/// Stores every held value in one transaction; `key` names the newest in the message.
bool writeHeld(std::string_view key) {
  Store* s = store();
  if (!s) return false;
  // Once a write has failed, later ones do not wait for the lock again: the game would stall
  // for the whole wait on every write. They only try, and `close` waits once more.
  s->setLockWait(g_toldHeld ? std::chrono::milliseconds(0) : g_lockWait);
  std::string why;
  if (s->write(g_held, &why)) {
    if (g_toldHeld)
      Log::warn("prefs: the store takes writes again; every value held in memory is saved");
    g_held.clear();
    g_toldHeld = false;
    return true;
  }
  if (!g_toldHeld) {
    Log::error("prefs: could not save " + inQuotes(key) + " (" + why +
               "); the game keeps it, and what it writes next, in memory and saves them as soon "
               "as the store takes writes again");
    g_toldHeld = true;
  }
  return false;
}

bool writeValue(std::string_view key, std::variant<sqlite3_int64, std::string> value) {
  // The held values go first, in one transaction with the new one, which replaces a held
  // value of its key.
  Entry fresh{std::string(key), std::move(value)};
  std::erase_if(g_held, [&](const Entry& e) { return e.key == fresh.key; });
  g_held.push_back(std::move(fresh));
  if (!g_writesRefused.empty()) return false;  // the player was told when the store opened
  if (g_transactions == 0) return writeHeld(key);
  if (g_firstInTransaction.empty()) g_firstInTransaction = key;
  return true;
}

}  // namespace

Prefs::Transaction::Transaction() { ++g_transactions; }

Prefs::Transaction::~Transaction() {
  if (--g_transactions > 0) return;
  const std::string first = std::exchange(g_firstInTransaction, {});
  if (!g_held.empty() && g_writesRefused.empty()) writeHeld(first);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  const long long value = GetWideInt(key, LLONG_MIN);
  return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : defaultValue;
}

long long Prefs::GetWideInt(std::string_view key, long long defaultValue) {
  if (const Entry* e = heldEntry(key)) {
    const sqlite3_int64* i = std::get_if<sqlite3_int64>(&e->value);
    return i ? *i : defaultValue;
  }
  long long result = defaultValue;
  if (Store* s = store()) {
    s->lookUp(key, [&](sqlite3_stmt* row) {
      if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) result = sqlite3_column_int64(row, 0);
    });
  }
  return result;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  if (const Entry* e = heldEntry(key)) {
    const std::string* text = std::get_if<std::string>(&e->value);
    return text ? *text : std::string(defaultValue);
  }
  std::string result(defaultValue);
  if (Store* s = store()) {
    s->lookUp(key, [&](sqlite3_stmt* row) {
      if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      result.assign(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    });
  }
  return result;
}

bool Prefs::HasKey(std::string_view key) {
  if (heldEntry(key)) return true;
  Store* s = store();
  return s && s->lookUp(key, [](sqlite3_stmt*) {});
}

bool Prefs::SetInt(std::string_view key, int value) { return writeValue(key, value); }

bool Prefs::SetString(std::string_view key, std::string_view value) {
  return writeValue(key, std::string(value));
}

bool Prefs::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  {
    const Transaction together;
    for (const auto& [key, value] : values) writeValue(key, value);
  }
  return g_transactions > 0 || g_held.empty();
}

}  // namespace eng
