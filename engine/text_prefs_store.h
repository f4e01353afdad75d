#pragma once
// The stored values on a storage that holds only texts under text keys, as a browser's local
// storage does (platform/web keeps Prefs there). Each value is written under the game's key with
// a prefix of its own ("tidy-closet/Coins"), so the storage can be shared with anything else on
// the page, as its kind and its text: "i:" and the integer in decimal, or "t:" and the text.
//
// It keeps the promises of Prefs (engine/prefs.h):
//  - every write goes to the storage before the call returns; nothing is cached, so a read
//    always sees the last write, also one made by another page of the game;
//  - a key holds one value of one kind; reading it as the kind it does not hold gives the
//    default;
//  - an integer is kept as wide as the desktop's store keeps it (64 bits); one beyond an int's
//    range reads as the default, except through getWideInt;
//  - an entry that cannot be read (no known kind, an integer that is not a whole number in
//    that range) is never deleted: opening moves each such entry aside, under the prefix
//    "tidy-closet.broken-YYYYMMDD-HHMMSS/" ("-2", "-3" ... when that is taken), one warning names
//    the keys, what was wrong and where they went, and those values start from their defaults.
//    When the storage refuses the copies (it is full) they stay where they are, the warning says
//    so, and the rest is read as usual. One that turns up later (another program wrote it) reads
//    as the default, with one warning;
//  - a write the storage refuses (it is full) is held in memory instead: reads see it, the player
//    is told once (one error, until the storage takes writes again), and every later write first
//    tries the held values again. The setters return false while their value is only held;
//    `close` tries once more and names the values that were lost;
//  - the values written inside one transaction (`beginTransaction` to `endTransaction`), and the
//    held values written together, reach the storage all or none: they are first written as one
//    entry, the journal ("tidy-closet.journal"), then one by one, and the journal is removed
//    once all are in. A journal found at opening (the page was closed in between) is finished
//    first.
// Main thread only.

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Texts under text keys: the browser's local storage, or memory.
class TextStorage {
 public:
  virtual ~TextStorage() = default;
  virtual std::optional<std::string> get(const std::string& key) = 0;
  /// False with `why` (when given) when the storage refused the value (it is full, it has gone
  /// away).
  virtual bool set(const std::string& key, const std::string& value, std::string* why) = 0;
  virtual void remove(const std::string& key) = 0;
  /// Every key it holds now, in any order.
  virtual std::vector<std::string> keys() = 0;
};

/// A storage kept in memory until the game closes.
class MemoryTextStorage : public TextStorage {
 public:
  std::optional<std::string> get(const std::string& key) override;
  bool set(const std::string& key, const std::string& value, std::string* why) override;
  void remove(const std::string& key) override { texts_.erase(key); }
  std::vector<std::string> keys() override;

 private:
  std::map<std::string, std::string> texts_;
};

class TextPrefsStore {
 public:
  static constexpr std::string_view kPrefix = "tidy-closet/";
  static constexpr std::string_view kBrokenPrefix = "tidy-closet.broken-";
  static constexpr std::string_view kJournalKey = "tidy-closet.journal";

  /// The store on `storage` (which outlives it), once a journal left by an earlier page has
  /// been finished and every entry of the game's checked, the unreadable ones moved aside when
  /// the storage takes the copies. `where` names the storage in messages ("the browser's local
  /// storage").
  static std::unique_ptr<TextPrefsStore> open(TextStorage& storage, std::string where);

  int getInt(std::string_view key, int defaultValue);
  /// The stored integer, also one beyond an int's range.
  long long getWideInt(std::string_view key, long long defaultValue);
  std::string getString(std::string_view key, std::string_view defaultValue);
  /// True once the value is in the storage; false while it is only held in memory.
  bool setInt(std::string_view key, int value);
  bool setString(std::string_view key, std::string_view value);
  /// Writes each value in turn; local storage keeps what one turn of the page's loop writes
  /// together. True once all are in the storage.
  bool setInts(std::initializer_list<std::pair<std::string_view, int>> values);
  /// True when the key holds a readable value of either kind.
  bool hasKey(std::string_view key);
  /// How many written values are held in memory, not yet in the storage.
  size_t heldCount() const { return held_.size(); }
  /// Tries the held values a last time; false when some were lost (each is named in the log).
  bool close();
  /// Until the matching `endTransaction`, writes are kept back (reads see them, the setters
  /// return true); the outermost end stores them, with any held values, all or none.
  void beginTransaction() { ++transactions_; }
  void endTransaction();

 private:
  struct Stored;
  struct Held {
    std::string key;
    std::string text;
  };
  TextPrefsStore(TextStorage& storage, std::string where)
      : storage_(storage), where_(std::move(where)) {}
  /// The value under `key`, or nothing when there is none or it cannot be read.
  std::optional<Stored> read(std::string_view key);
  bool write(std::string_view key, std::string text);
  /// Writes the held values, all or none (through the journal when there are several); false
  /// with `why` when the storage refuses one, and then they are all still held.
  bool writeHeld(std::string* why);
  /// writeHeld, telling the player once when it fails (`key` names the newest value).
  bool saveHeld(std::string_view key);
  /// Finishes the writes of a journal left by an earlier page, if there is one.
  void finishJournal();

  TextStorage& storage_;
  std::string where_;
  std::set<std::string, std::less<>> warned_;  ///< unreadable keys already reported this run
  std::vector<Held> held_;                     ///< refused writes, oldest first, one per key
  bool toldHeld_ = false;           ///< the player was told since the storage last took a write
  int transactions_ = 0;            ///< how many transactions are open
  std::string firstInTransaction_;  ///< the key a message about a refused transaction names
};

}  // namespace eng
