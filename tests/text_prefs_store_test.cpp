#include "engine/text_prefs_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/log_capture.h"

namespace {

using eng::LogLevel;
using eng::TextPrefsStore;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

/// Memory that can fill up, as a browser's storage does.
class FillingStorage : public eng::MemoryTextStorage {
 public:
  bool full = false;
  bool set(const std::string& key, const std::string& value, std::string* why) override {
    if (full) {
      if (why) *why = "QuotaExceededError: the quota has been exceeded";
      return false;
    }
    return MemoryTextStorage::set(key, value, why);
  }
};

/// Memory that takes `writesLeft` more writes and then none, as a page closed in the middle of
/// its writes leaves its storage.
class DyingStorage : public eng::MemoryTextStorage {
 public:
  int writesLeft = 1 << 30;
  bool set(const std::string& key, const std::string& value, std::string* why) override {
    if (writesLeft == 0) {
      if (why) *why = "the page is gone";
      return false;
    }
    --writesLeft;
    return MemoryTextStorage::set(key, value, why);
  }
};

std::unique_ptr<TextPrefsStore> open(eng::TextStorage& storage) {
  return TextPrefsStore::open(storage, "the test storage");
}

std::vector<std::string> keysStartingWith(eng::TextStorage& storage, std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& k : storage.keys())
    if (k.starts_with(prefix)) out.push_back(k);
  return out;
}

TEST(TextPrefsStoreTest, ValuesOutliveTheStoreInTheirStorage) {
  eng::MemoryTextStorage storage;
  {
    auto store = open(storage);
    EXPECT_FALSE(store->hasKey("Coins"));
    EXPECT_EQ(store->getInt("Coins", 7), 7);
    store->setInt("Coins", 10);
    store->setInt("Coins", -42);  // replaces
    store->setString("InviteTime", "2024-05-01 10:00:00");
    store->setString("Empty", "");
  }
  // The page is loaded again: a new store on the same storage.
  auto store = open(storage);
  EXPECT_EQ(store->getInt("Coins", 0), -42);
  EXPECT_EQ(store->getString("InviteTime", ""), "2024-05-01 10:00:00");
  EXPECT_TRUE(store->hasKey("Empty"));
  EXPECT_EQ(store->getString("Empty", "default"), "");
  // What the browser tests and a person looking at the storage see.
  EXPECT_EQ(storage.get("tidy-closet/Coins"), "i:-42");
  EXPECT_EQ(storage.get("tidy-closet/InviteTime"), "t:2024-05-01 10:00:00");
}

TEST(TextPrefsStoreTest, ReadingTheOtherKindGivesTheDefault) {
  eng::MemoryTextStorage storage;
  auto store = open(storage);
  store->setInt("n", 5);
  store->setString("s", "12");
  EXPECT_EQ(store->getString("n", "none"), "none");
  EXPECT_EQ(store->getInt("s", -1), -1);
  store->setString("n", "now a text");  // a write of the other kind replaces the value
  EXPECT_EQ(store->getInt("n", -1), -1);
  EXPECT_EQ(store->getString("n", ""), "now a text");
}

TEST(TextPrefsStoreTest, StoredTextsAreReadExactlyOrNotAtAll) {
  struct Case {
    const char* stored;
    bool readable;
    int asInt;                 ///< with the default -1 when it holds no integer
    long long asWideInt = -1;  ///< the same, read wide: as the desktop's store keeps integers
  };
  const Case cases[] = {
      {"i:42", true, 42, 42},
      {"i:-7", true, -7, -7},
      {"i:2147483647", true, 2147483647, 2147483647},
      {"i:-2147483648", true, -2147483647 - 1, -2147483648LL},
      {"i:2147483648", true, -1, 2147483648LL},
      {"i:-3000000000", true, -1, -3000000000LL},
      {"i:9223372036854775807", true, -1, 9223372036854775807LL},
      {"i:9223372036854775808", false, -1},
      {"i:", false, -1},
      {"i:+5", false, -1},
      {"i: 5", false, -1},
      {"i:5x", false, -1},
      {"i:1.5", false, -1},
      {"t:", true, -1},
      {"t:i:3", true, -1},
      {"42", false, -1},
      {"", false, -1},
      {"I:42", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    LogCapture log;
    eng::MemoryTextStorage storage;
    auto store = open(storage);
    storage.set("tidy-closet/k", c.stored, nullptr);  // written by something else meanwhile
    EXPECT_EQ(store->hasKey("k"), c.readable);
    EXPECT_EQ(store->getInt("k", -1), c.asInt);
    EXPECT_EQ(store->getWideInt("k", -1), c.asWideInt);
    // Reported once however often it is read, and only when it cannot be read.
    EXPECT_THAT(log.of(LogLevel::Warn), SizeIs(c.readable ? 0 : 1));
  }
}

TEST(TextPrefsStoreTest, OpeningMovesUnreadableValuesAsideAndKeepsTheRest) {
  LogCapture log;
  eng::MemoryTextStorage storage;
  storage.set("tidy-closet/Coins", "i:lots", nullptr);
  storage.set("tidy-closet/CurrentCloset", "7", nullptr);
  storage.set("tidy-closet/IsSoundOn", "i:0", nullptr);
  storage.set("another-app/Coins", "plenty", nullptr);  // not ours: never looked at
  auto store = open(storage);

  EXPECT_EQ(store->getInt("Coins", 0), 0);
  EXPECT_EQ(store->getInt("CurrentCloset", 0), 0);
  EXPECT_EQ(store->getInt("IsSoundOn", 1), 0);
  EXPECT_EQ(storage.get("another-app/Coins"), "plenty");

  const std::vector<std::string> moved = keysStartingWith(storage, TextPrefsStore::kBrokenPrefix);
  ASSERT_THAT(moved, SizeIs(2));
  const std::string aside = moved[0].substr(0, moved[0].find('/') + 1);
  EXPECT_EQ(storage.get(aside + "Coins"), "i:lots");
  EXPECT_EQ(storage.get(aside + "CurrentCloset"), "7");
  EXPECT_EQ(storage.get("tidy-closet/Coins"), std::nullopt);
  EXPECT_THAT(log.of(LogLevel::Warn),
              ElementsAre(AllOf(HasSubstr("\"Coins\" (\"i:lots\" is not a whole number"),
                                HasSubstr("\"CurrentCloset\" (\"7\" is neither"),
                                HasSubstr("the test storage"), HasSubstr(aside))));

  // A fresh value is written and read as usual.
  store->setInt("Coins", 3);
  EXPECT_EQ(store->getInt("Coins", 0), 3);
  // Opened again, nothing is left to move and nothing is reported.
  LogCapture again;
  open(storage);
  EXPECT_THAT(keysStartingWith(storage, TextPrefsStore::kBrokenPrefix), SizeIs(2));
  EXPECT_THAT(again.of(LogLevel::Warn), IsEmpty());
}

TEST(TextPrefsStoreTest, MovingAsideNeverOverwritesAnEarlierBrokenValue) {
  LogCapture log;
  eng::MemoryTextStorage storage;
  storage.set("tidy-closet/Coins", "first", nullptr);
  open(storage);
  storage.set("tidy-closet/Coins", "second", nullptr);  // broken again within the same second
  open(storage);
  std::vector<std::string> texts;
  for (const std::string& k : keysStartingWith(storage, TextPrefsStore::kBrokenPrefix))
    texts.push_back(*storage.get(k));
  std::sort(texts.begin(), texts.end());
  EXPECT_THAT(texts, ElementsAre("first", "second"));
}

TEST(TextPrefsStoreTest, AFullStorageLosesNothingThatWasStored) {
  LogCapture log;
  FillingStorage storage;
  storage.set("tidy-closet/Coins", "i:15", nullptr);
  storage.set("tidy-closet/Broken", "junk", nullptr);
  storage.full = true;

  // The unreadable value cannot be copied aside: it stays where it is, and the rest is read as
  // the player left it, not as a fresh install.
  auto store = open(storage);
  EXPECT_EQ(store->getInt("Coins", 0), 15);
  EXPECT_EQ(store->getInt("Broken", 3), 3);
  EXPECT_EQ(storage.get("tidy-closet/Broken"), "junk");
  EXPECT_THAT(keysStartingWith(storage, TextPrefsStore::kBrokenPrefix), IsEmpty());
  EXPECT_THAT(log.of(LogLevel::Warn),
              ElementsAre(AllOf(HasSubstr("\"Broken\""), HasSubstr("QuotaExceededError"),
                                HasSubstr("stay where they are"))));
  // Writes the full storage refuses are held, as always.
  EXPECT_FALSE(store->setInt("Coins", 20));
  EXPECT_EQ(store->getInt("Coins", 0), 20);
}

TEST(TextPrefsStoreTest, RefusedWritesAreHeldUntilTheStorageTakesThem) {
  LogCapture log;
  FillingStorage storage;
  storage.set("tidy-closet/Coins", "i:15", nullptr);
  auto store = open(storage);
  storage.full = true;

  // Held in memory: the game reads what it wrote; the player is told once.
  EXPECT_FALSE(store->setInt("Coins", 20));
  EXPECT_FALSE(store->setString("InviteTime", "now"));
  EXPECT_FALSE(store->setInt("Coins", 25));  // replaces the held value
  EXPECT_EQ(store->getInt("Coins", 0), 25);
  EXPECT_TRUE(store->hasKey("InviteTime"));
  EXPECT_EQ(store->heldCount(), 2u);
  EXPECT_EQ(storage.get("tidy-closet/Coins"), "i:15");
  EXPECT_THAT(log.of(LogLevel::Error),
              ElementsAre(AllOf(HasSubstr("\"Coins\""), HasSubstr("QuotaExceededError"),
                                HasSubstr("in memory"))));

  // The next write once there is room saves everything held, and says so.
  storage.full = false;
  EXPECT_TRUE(store->setInt("CurrentCloset", 2));
  EXPECT_EQ(store->heldCount(), 0u);
  EXPECT_EQ(storage.get("tidy-closet/Coins"), "i:25");
  EXPECT_EQ(storage.get("tidy-closet/InviteTime"), "t:now");
  EXPECT_THAT(log.of(LogLevel::Warn), ElementsAre(HasSubstr("takes writes again")));

  // Held at the end and still refused: closing names what is lost.
  storage.full = true;
  store->setInt("Coins", 30);
  EXPECT_FALSE(store->close());
  EXPECT_THAT(log.of(LogLevel::Error).back(),
              AllOf(HasSubstr("1 value(s)"), HasSubstr("are lost: \"Coins\"")));
  EXPECT_EQ(store->heldCount(), 0u);
  storage.full = false;
  EXPECT_TRUE(store->close());
}

TEST(TextPrefsStoreTest, ATransactionsValuesReachTheStorageAllOrNone) {
  // The page dies after each number of writes the transaction can take: the journal, the three
  // values, the journal's removal.
  for (int writes = 0; writes <= 4; ++writes) {
    SCOPED_TRACE(writes);
    LogCapture log;
    DyingStorage storage;
    storage.set("tidy-closet/Coins", "i:40", nullptr);
    storage.set("tidy-closet/CurrentCloset", "i:1", nullptr);
    {
      auto store = open(storage);
      storage.writesLeft = writes;
      store->beginTransaction();
      EXPECT_TRUE(store->setInt("Coins", 50));
      store->beginTransaction();  // nested: only the outermost end stores
      EXPECT_TRUE(store->setInt("StarsEarned_1", 3));
      store->endTransaction();
      EXPECT_TRUE(store->setInt("CurrentCloset", 2));
      EXPECT_EQ(store->getInt("Coins", 0), 50) << "reads see the values at once";
      EXPECT_EQ(storage.get("tidy-closet/Coins"), "i:40") << "kept back until the end";
      store->endTransaction();
    }
    // The next page.
    storage.writesLeft = 1 << 30;
    auto store = open(storage);
    const bool none = writes == 0;
    EXPECT_EQ(store->getInt("Coins", 0), none ? 40 : 50);
    EXPECT_EQ(store->getInt("StarsEarned_1", 0), none ? 0 : 3);
    EXPECT_EQ(store->getInt("CurrentCloset", 0), none ? 1 : 2);
    EXPECT_EQ(storage.get(std::string(TextPrefsStore::kJournalKey)), std::nullopt);
    EXPECT_EQ(store->heldCount(), 0u);
  }
}

TEST(TextPrefsStoreTest, AJournalThatCannotBeReadIsLeftAsItIs) {
  LogCapture log;
  eng::MemoryTextStorage storage;
  storage.set(std::string(TextPrefsStore::kJournalKey), "3:Coi", nullptr);
  storage.set("tidy-closet/Coins", "i:40", nullptr);
  auto store = open(storage);
  EXPECT_EQ(store->getInt("Coins", 0), 40);
  EXPECT_EQ(storage.get(std::string(TextPrefsStore::kJournalKey)), "3:Coi");
  EXPECT_THAT(log.of(LogLevel::Warn), ElementsAre(HasSubstr("cannot be read")));
}

}  // namespace
