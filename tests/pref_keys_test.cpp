/*
 * Checks the table of stored preference keys against a second list kept here, so that a key
 * renamed, dropped, added or given another default on one side alone fails a test. designedKeys()
 * builds that list, the first test strikes off each key it meets, and the second checks how a
 * family's name and a closet number are joined.
 */
#include "values/pref_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Kind = PrefKey::Kind;

struct Expected {
  Kind kind;
  int intDefault;
};

// The stored keys as the game's design lists them.
std::map<std::string, Expected> designedKeys() {
  std::map<std::string, Expected> keys = {
      {"TutorialDone", {Kind::Int, 0}},
      {"CurrentCloset", {Kind::Int, 0}},
      {"IsRated", {Kind::Int, 0}},
      {"IsSoundOn", {Kind::Int, 1}},
      {"IsBgMusicOn", {Kind::Int, 1}},
      {"IsVibrationOn", {Kind::Int, 1}},
      {"Coins", {Kind::Int, 0}},
      {"coinsValue", {Kind::Int, 200}},
      {"InviteTime", {Kind::DateTime, 0}},
      {"facebookInviteTime", {Kind::DateTime, 0}},
      {"downloadTime", {Kind::DateTime, 0}},
      {"downloadOfferIdentifier", {Kind::Int, 1}},
      {"currentAd", {Kind::Int, 0}},
      {"HintsUsed", {Kind::Int, 0}},
  };
  // Both ends count: closets 0 to 74 are 75, which gives 150 keys beside the 14 written out above.
  for (int n = 0; n <= 74; ++n) {
    keys["closetUnlocked" + std::to_string(n)] = {Kind::Int, 0};
    keys["StarsEarned_" + std::to_string(n)] = {Kind::Int, 0};
  }
  return keys;
}

TEST(PrefKeys, ListsEveryStoredKeyOnceWithItsDefault) {
  std::map<std::string, Expected> expected = designedKeys();
  for (const PrefKey& key : PrefKeys::all()) {
    // A matched key is erased below, so a second copy of it is not found here and fails as
    // repeated; whatever is left after the loop is missing.
    const auto it = expected.find(std::string(key.name));
    ASSERT_NE(it, expected.end()) << "unexpected or repeated key " << key.name;
    EXPECT_EQ(key.kind, it->second.kind) << key.name;
    if (key.kind == Kind::Int) {
      EXPECT_EQ(key.intDefault, it->second.intDefault) << key.name;
    }
    expected.erase(it);
  }
  for (const auto& [name, _] : expected) ADD_FAILURE() << "missing key " << name;
  EXPECT_THAT(PrefKeys::fixed(), testing::SizeIs(14));
}

TEST(PrefKeys, FamiliesNameTheClosetInPlainDecimal) {
  EXPECT_EQ(PrefKeys::StarsEarned.forCloset(7), "StarsEarned_7");
  EXPECT_EQ(PrefKeys::closetUnlocked.forCloset(74), "closetUnlocked74");
  EXPECT_EQ(PrefKeys::closetUnlocked.forCloset(0), "closetUnlocked0");
}

}  // namespace
