/*
 * Checks how the saved settings and the current closet number map to integers in the preference
 * store. The flag tests loop over one table of getters, setters and expected values, so a new flag
 * is covered by adding a row. Values go in through one side, accessor or raw store, and are mostly
 * checked on the other.
 */
#include "values/global_values.h"

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "tests/fresh_store.h"

namespace {

using eng::Prefs;
using GlobalValuesTest = FreshStore;

struct Flag {
  const char* key;
  bool (*get)();
  void (*set)(bool);
  bool freshValue;
  // Expected from get() when the raw integer is 2, and also when it is -1.
  bool readOfStored2;
};

const Flag kFlags[] = {
    {"TutorialDone", GlobalValues::TutorialDone, GlobalValues::setTutorialDone, false, false},
    {"IsRated", GlobalValues::IsRated, GlobalValues::setIsRated, false, true},
    {"IsSoundOn", GlobalValues::IsSoundOn, GlobalValues::setIsSoundOn, true, true},
    {"IsBgMusicOn", GlobalValues::IsBgMusicOn, GlobalValues::setIsBgMusicOn, true, true},
    {"IsVibrationOn", GlobalValues::IsVibrationOn, GlobalValues::setIsVibrationOn, true, true},
};

TEST_F(GlobalValuesTest, FreshInstallStartsAtTheTutorialWithEverythingOn) {
  EXPECT_EQ(GlobalValues::CurrentCloset(), 0);
  for (const Flag& f : kFlags) EXPECT_EQ(f.get(), f.freshValue) << f.key;
}

TEST_F(GlobalValuesTest, FlagsAreStoredAsOneAndZeroUnderTheirKeys) {
  for (const Flag& f : kFlags) {
    f.set(true);
    // The -1 default tells a missing key from a stored 0.
    EXPECT_EQ(Prefs::GetInt(f.key, -1), 1) << f.key;
    EXPECT_TRUE(f.get()) << f.key;
    f.set(false);
    EXPECT_EQ(Prefs::GetInt(f.key, -1), 0) << f.key;
    EXPECT_FALSE(f.get()) << f.key;
  }
}

TEST_F(GlobalValuesTest, TutorialDoneNeedsExactlyOneOtherFlagsAnyNonZero) {
  for (const Flag& f : kFlags) {
    // Written straight to the store, because the setter takes a bool and stores just 0 or 1.
    Prefs::SetInt(f.key, 2);
    EXPECT_EQ(f.get(), f.readOfStored2) << f.key << " stored as 2";
    Prefs::SetInt(f.key, -1);
    EXPECT_EQ(f.get(), f.readOfStored2) << f.key << " stored as -1";
  }
}

TEST_F(GlobalValuesTest, SettingCurrentClosetStoresItAndUnlocksIt) {
  struct Case {
    int set;
    int stored;
  };
  // 74 is kept, but 75 becomes 1 rather than being clamped to 74.
  const Case cases[] = {{0, 0}, {5, 5}, {74, 74}, {75, 1}, {1000, 1}};
  for (const Case& c : cases) {
    GlobalValues::setCurrentCloset(c.set);
    EXPECT_EQ(GlobalValues::CurrentCloset(), c.stored) << "set " << c.set;
    EXPECT_EQ(Prefs::GetInt("CurrentCloset", -1), c.stored) << "set " << c.set;
    EXPECT_EQ(Prefs::GetInt("closetUnlocked" + std::to_string(c.stored), 0), 1) << "set " << c.set;
  }
  // The unlock key must use the stored number: setting 75 unlocks closet 1 and leaves no key for
  // 75.
  EXPECT_FALSE(Prefs::HasKey("closetUnlocked75"));
  EXPECT_FALSE(Prefs::HasKey("closetUnlocked1000"));
}

}  // namespace
