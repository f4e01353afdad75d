// The browser build's Prefs (engine/prefs.h), chosen at build time in place of the SQLite store:
// the values live in the page's local storage through TextPrefsStore (engine/text_prefs_store.h),
// which keeps the same promises (a write the browser refuses, the storage being full, is held
// in memory, as one the database refuses is: the game still plays from what is stored). When
// the browser refuses the storage altogether, it cannot be read: one error says the saved
// progress could not be read, nothing is written to it, the game runs on memory from the
// defaults and `close` returns false. The data folder means nothing here.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/text_prefs_store.h"

// local_storage.js
extern "C" {
int closet_storage_readable(char* why, int size);
char* closet_storage_get(const char* key);
int closet_storage_set(const char* key, const char* value, char* why, int size);
void closet_storage_remove(const char* key);
int closet_storage_count();
char* closet_storage_key(int index);
}

namespace eng {
namespace {

constexpr const char* kWhere = "the browser's local storage";

/// A text the browser's side allocated, taken over and freed.
std::optional<std::string> taken(char* copy) {
  if (!copy) return std::nullopt;
  std::string text(copy);
  std::free(copy);
  return text;
}

class LocalStorage : public TextStorage {
 public:
  std::optional<std::string> get(const std::string& key) override {
    return taken(closet_storage_get(key.c_str()));
  }
  bool set(const std::string& key, const std::string& value, std::string* why) override {
    char reason[256] = "";
    if (closet_storage_set(key.c_str(), value.c_str(), reason, sizeof reason)) return true;
    if (why) *why = reason;
    return false;
  }
  void remove(const std::string& key) override { closet_storage_remove(key.c_str()); }
  std::vector<std::string> keys() override {
    std::vector<std::string> out;
    const int count = closet_storage_count();
    for (int i = 0; i < count; ++i)
      if (std::optional<std::string> key = taken(closet_storage_key(i))) out.push_back(*key);
    return out;
  }
};

LocalStorage g_local;
MemoryTextStorage g_memory;
std::unique_ptr<TextPrefsStore> g_store;

/// The saved progress could not be read: the run is no success.
bool g_unread = false;
bool g_troubleTold = false;  ///< untoldTrouble has answered since the store was opened

TextPrefsStore& store() {
  if (!g_store) {
    g_memory = {};
    g_store = TextPrefsStore::open(g_memory, "memory");
  }
  return *g_store;
}

}  // namespace

bool Prefs::open(const std::filesystem::path&) {
  close();
  g_troubleTold = false;
  char reason[256] = "";
  if (!closet_storage_readable(reason, sizeof reason)) {
    Log::error("prefs: the saved settings and progress in " + std::string(kWhere) +
               " could not be read (" + reason +
               "); nothing is written there, and the game plays from fresh ones, kept only until "
               "the page closes");
    store();
    g_unread = true;
    return false;
  }
  g_store = TextPrefsStore::open(g_local, kWhere);
  return true;
}

bool Prefs::close() {
  const bool saved = (!g_store || g_store->close()) && !g_unread;
  g_store.reset();
  g_unread = false;
  return saved;
}

// Local storage has no locks to wait for: a write is taken or refused at once.
void Prefs::setLockWait(std::chrono::milliseconds) {}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  return store().getInt(key, defaultValue);
}
// The storage keeps only integers in an int's range; any other is moved aside when it opens.
long long Prefs::GetWideInt(std::string_view key, long long defaultValue) {
  return store().getInt(key,
                        static_cast<int>(std::clamp<long long>(defaultValue, INT_MIN, INT_MAX)));
}
bool Prefs::SetInt(std::string_view key, int value) { return store().setInt(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return store().getString(key, defaultValue);
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
  return store().setString(key, value);
}
bool Prefs::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  return store().setInts(values);
}
bool Prefs::HasKey(std::string_view key) { return store().hasKey(key); }
size_t Prefs::heldCount() { return store().heldCount(); }

// A storage that is full is found at the first write it refuses, which tells the player itself;
// what opening can find is a storage that cannot be read.
Prefs::Trouble Prefs::untoldTrouble() {
  if (std::exchange(g_troubleTold, true) || !g_unread) return Trouble::None;
  return Trouble::NotRead;
}

Prefs::Transaction::Transaction() { store().beginTransaction(); }
Prefs::Transaction::~Transaction() { store().endTransaction(); }

}  // namespace eng
