/*
 * Stores integers and texts as tagged strings in a TextStorage. A write first joins the list of
 * held values, and writeHeld then pushes that list to the storage; whatever the storage refuses
 * stays held and is tried again with the next write. Reads look at the held values before the
 * storage, so the game sees its latest values either way. Several values saved together go through
 * a journal, which open finishes before it looks for unreadable values and moves them aside.
 */
#include "engine/text_prefs_store.h"

#include <charconv>
#include <climits>
#include <ctime>
#include <utility>

#include "engine/log.h"

namespace eng {
namespace {

// Both tags are two characters long, and decode relies on that when it cuts them off with
// substr(2).
constexpr std::string_view kIntTag = "i:";
constexpr std::string_view kTextTag = "t:";
std::string localStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The storage sees prefixed keys, while the held values and the set of warned keys use the game's
// bare keys.
std::string keyOf(std::string_view key) {
  return std::string(TextPrefsStore::kPrefix) + std::string(key);
}

// The journal's text: for each value its key and its stored text, each as its length in
// decimal, ":" and its bytes.
void appendField(std::string& journal, std::string_view field) {
  // The length in front lets a field contain any bytes, ':' and digits included: "ab" becomes
  // "2:ab".
  journal += std::to_string(field.size());
  journal += ':';
  journal += field;
}

/// The fields of a journal, key and text by turns; nothing for a text no journal of ours has.
std::optional<std::vector<std::string>> journalFields(std::string_view journal) {
  std::vector<std::string> fields;
  // Each turn takes one field off the front. For "2:ab3:i:7", the first turn reads size 2 and head
  // 1, keeps "ab" and drops 4 characters; the second keeps "i:7".
  while (!journal.empty()) {
    size_t size = 0;
    const auto [end, ec] = std::from_chars(journal.data(), journal.data() + journal.size(), size);
    const size_t head = static_cast<size_t>(end - journal.data());
    // The order matters: head is compared with the length before *end is read. The size is
    // compared with what remains by subtraction, because adding to a huge size could wrap around
    // and pass.
    if (ec != std::errc() || head == 0 || head >= journal.size() || *end != ':' ||
        size > journal.size() - head - 1)
      return std::nullopt;
    fields.emplace_back(journal.substr(head + 1, size));
    journal.remove_prefix(head + 1 + size);
  }
  // An odd count means a key without its text, which would make finishJournal read past the end.
  if (fields.size() % 2 != 0) return std::nullopt;
  return fields;
}

}  // namespace

// A decoded value; isInt tells which of the other two fields counts.
struct TextPrefsStore::Stored {
  bool isInt = false;
  long long number = 0;  ///< as wide as the desktop's store keeps integers
  std::string text;

  /// Nothing, with `why`, for a text that is no stored value.
  static std::optional<Stored> decode(std::string_view stored, std::string* why) {
    // Everything after the tag is kept, so "t:" alone is an empty text and not an error.
    if (stored.starts_with(kTextTag)) return Stored{false, 0, std::string(stored.substr(2))};
    if (stored.starts_with(kIntTag)) {
      const std::string_view digits = stored.substr(2);
      long long value = 0;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // The number must fill the whole text: "i:12x" stops at the x and is refused, as are "i:"
      // and a number too large for long long.
      if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty())
        return Stored{true, value, {}};
      *why = Log::quoted(stored) + " is not a whole number in the range of an integer";
      return std::nullopt;
    }
    *why = Log::quoted(stored) + " is neither an integer (\"i:\") nor a text (\"t:\")";
    return std::nullopt;
  }
};

std::optional<std::string> MemoryTextStorage::get(const std::string& key) {
  auto it = texts_.find(key);
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

// Memory takes every write, so the error text is never touched.
bool MemoryTextStorage::set(const std::string& key, const std::string& value, std::string*) {
  texts_[key] = value;
  return true;
}

std::vector<std::string> MemoryTextStorage::keys() {
  std::vector<std::string> out;
  for (const auto& [key, value] : texts_) out.push_back(key);
  return out;
}

// Unreadable values are handled as a group: all are copied under a new prefix, then all originals
// are removed. If one copy is refused, the earlier copies are undone and the originals stay.
std::unique_ptr<TextPrefsStore> TextPrefsStore::open(TextStorage& storage, std::string where) {
  struct Broken {
    std::string key;  ///< the game's key, without the prefix
    std::string text;
    std::string reason;
  };
  std::unique_ptr<TextPrefsStore> store(new TextPrefsStore(storage, std::move(where)));
  // Must precede the scan, so that it judges the values the journal completes and not the ones
  // they replace.
  store->finishJournal();
  std::vector<Broken> broken;
  for (const std::string& full : storage.keys()) {
    if (!full.starts_with(kPrefix)) continue;
    const std::optional<std::string> text = storage.get(full);
    std::string reason;
    if (text && !Stored::decode(*text, &reason))
      broken.push_back({full.substr(kPrefix.size()), *text, reason});
  }
  if (broken.empty()) return store;

  // One free folder-like prefix for all of them, so they stay together as they were found.
  const std::string stamp = std::string(kBrokenPrefix) + localStamp();
  std::string aside = stamp + "/";
  const auto taken = [&](const std::string& prefix) {
    for (const Broken& b : broken)
      if (storage.get(prefix + b.key)) return true;
    return false;
  };
  // The stamp has a resolution of one second, so a second group may meet the same name; it then
  // gets "-2/", the next "-3/".
  for (int n = 2; taken(aside); ++n) aside = stamp + "-" + std::to_string(n) + "/";

  std::string list;
  for (const Broken& b : broken) {
    list += (list.empty() ? "" : ", ") + (Log::quoted(b.key) + " (" + b.reason + ")");
  }
  for (const Broken& b : broken) {
    // The copy first: the value is never in neither place.
    std::string refused;
    if (!storage.set(aside + b.key, b.text, &refused)) {
      for (const Broken& copied : broken) {
        // Both loops walk the same vector, so equal addresses mark the copy that was refused; only
        // those before it exist.
        if (&copied == &b) break;
        storage.remove(aside + copied.key);
      }
      // Marking the keys as warned keeps read from logging each of them again.
      for (const Broken& left : broken) store->warned_.insert(left.key);  // told here, once
      Log::warn("prefs: values in " + store->where_ + " could not be read: " + list +
                "; they cannot be moved aside (" + refused +
                "), so they stay where they are, and the game starts them from their defaults");
      return store;
    }
  }
  // Runs only after every copy has succeeded. An interruption here leaves some values in both
  // places, and the next open finds the remaining originals again.
  for (const Broken& b : broken) storage.remove(keyOf(b.key));
  Log::warn("prefs: values in " + store->where_ + " could not be read: " + list +
            "; they were moved to " + aside + " and the game starts them from their defaults");
  return store;
}

std::optional<TextPrefsStore::Stored> TextPrefsStore::read(std::string_view key) {
  // A held value is newer than the stored one, which may still be the old value after a refused
  // write.
  for (const Held& h : held_) {
    std::string unused;
    if (h.key == key) return Stored::decode(h.text, &unused);
  }
  const std::optional<std::string> text = storage_.get(keyOf(key));
  if (!text) return std::nullopt;
  std::string why;
  std::optional<Stored> value = Stored::decode(*text, &why);
  // insert reports true only for a new key, so each unreadable key is logged once however often it
  // is read.
  if (!value && warned_.insert(std::string(key)).second)
    Log::warn("prefs: \"" + std::string(key) + "\" in " + where_ + " cannot be read (" + why +
              "); the game uses its default");
  return value;
}

void TextPrefsStore::finishJournal() {
  const std::optional<std::string> journal = storage_.get(std::string(kJournalKey));
  if (!journal) return;
  const std::optional<std::vector<std::string>> fields = journalFields(*journal);
  if (!fields) {
    Log::warn("prefs: " + std::string(kJournalKey) + " in " + where_ + " cannot be read (" +
              Log::quoted(*journal) + "); it is left as it is");
    return;
  }
  // Keys and texts alternate, and journalFields guarantees an even count, so i + 1 exists.
  for (size_t i = 0; i < fields->size(); i += 2) held_.push_back({(*fields)[i], (*fields)[i + 1]});
  if (!held_.empty()) saveHeld(held_.back().key);
}

// Saves all held values or keeps all of them. With two values and a refusal on the second, the
// journal names both and the first is already stored; the next try writes both again, which does
// no harm to the first.
bool TextPrefsStore::writeHeld(std::string* why) {
  if (held_.empty()) return true;
  const std::string journalKey(kJournalKey);
  // A single value needs no journal, since there is no second one it could be separated from.
  if (held_.size() > 1) {
    std::string journal;
    for (const Held& h : held_) {
      appendField(journal, h.key);
      appendField(journal, h.text);
    }
    if (!storage_.set(journalKey, journal, why)) return false;
  }
  // A refusal past this point leaves the journal, which the next try (or page) finishes.
  for (const Held& h : held_)
    if (!storage_.set(keyOf(h.key), h.text, why)) return false;
  // Removed last: without the journal, an interruption between two values would leave a mix of old
  // and new.
  if (held_.size() > 1) storage_.remove(journalKey);
  held_.clear();
  return true;
}

// Transactions nest, and only the outermost end saves. Values refused before the transaction are
// still held and go out with it.
void TextPrefsStore::endTransaction() {
  if (--transactions_ > 0) return;
  const std::string first = std::exchange(firstInTransaction_, {});
  if (!held_.empty()) saveHeld(first);
}

// Returns true inside a transaction, although the value is only held then; whether it could be
// saved shows when the transaction ends.
bool TextPrefsStore::write(std::string_view key, std::string text) {
  // The held values go first; the new one replaces a held value of its key.
  std::erase_if(held_, [&](const Held& h) { return h.key == key; });
  held_.push_back({std::string(key), std::move(text)});
  if (transactions_ == 0) return saveHeld(key);
  if (firstInTransaction_.empty()) firstInTransaction_ = key;
  return true;
}

// The key serves only the failure message. It may point into a held value, which a successful
// writeHeld has already destroyed, so it must not be used on the success path.
bool TextPrefsStore::saveHeld(std::string_view key) {
  std::string why;
  if (writeHeld(&why)) {
    if (toldHeld_)
      Log::warn("prefs: " + where_ + " takes writes again; every value held in memory is saved");
    toldHeld_ = false;
    return true;
  }
  // toldHeld_ limits a run of refusals to one error, and the first success after it logs one
  // recovery.
  if (!toldHeld_) {
    Log::error("prefs: could not save \"" + std::string(key) + "\" in " + where_ + " (" + why +
               "); the game keeps it, and what it writes next, in memory and saves them as soon "
               "as the storage takes writes again");
    toldHeld_ = true;
  }
  return false;
}

// The last attempt to save: what the storage still refuses is named in the log and dropped.
bool TextPrefsStore::close() {
  std::string why;
  if (writeHeld(&why)) return true;
  std::string keys;
  for (const Held& h : held_) keys += (keys.empty() ? "\"" : ", \"") + h.key + "\"";
  Log::error("prefs: " + std::to_string(held_.size()) + " value(s) could not be saved in " +
             where_ + " (" + why + ") and are lost: " + keys);
  held_.clear();
  return false;
}

int TextPrefsStore::getInt(std::string_view key, int defaultValue) {
  // LLONG_MIN lies outside the int range, so a missing key ends at the default below, just like a
  // stored 3000000000 that does not fit.
  const long long value = getWideInt(key, LLONG_MIN);
  return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : defaultValue;
}

long long TextPrefsStore::getWideInt(std::string_view key, long long defaultValue) {
  const std::optional<Stored> value = read(key);
  // Types are not converted: a text read as an integer gives the default, and getString does the
  // same for an integer.
  return value && value->isInt ? value->number : defaultValue;
}

std::string TextPrefsStore::getString(std::string_view key, std::string_view defaultValue) {
  const std::optional<Stored> value = read(key);
  return value && !value->isInt ? value->text : std::string(defaultValue);
}

bool TextPrefsStore::setInt(std::string_view key, int value) {
  return write(key, std::string(kIntTag) + std::to_string(value));
}

bool TextPrefsStore::setInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  beginTransaction();
  for (const auto& [key, value] : values) setInt(key, value);
  endTransaction();
  // Inside an outer transaction the values are merely held, which counts as success. Otherwise an
  // empty list means that everything was saved.
  return transactions_ > 0 || held_.empty();
}

bool TextPrefsStore::setString(std::string_view key, std::string_view value) {
  return write(key, std::string(kTextTag) + std::string(value));
}

// Goes through read, so an unreadable value counts as absent and may log its warning here.
bool TextPrefsStore::hasKey(std::string_view key) { return read(key).has_value(); }

}  // namespace eng
