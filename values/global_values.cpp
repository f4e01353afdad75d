/*
 * Maps each stored setting to a Prefs call that takes its name and default from a PrefKey. The
 * on/off settings share one pair of helpers, which read any nonzero value as on and write 1 or 0.
 */
#include "values/global_values.h"

#include "engine/prefs.h"
#include "values/pref_keys.h"

namespace {

bool readFlag(const PrefKey& key) { return eng::Prefs::GetInt(key.name, key.intDefault) != 0; }
void writeFlag(const PrefKey& key, bool on) { eng::Prefs::SetInt(key.name, on ? 1 : 0); }

}  // namespace

// Touches memory only; the stored settings and progress survive it.
void GlobalValues::resetRunValues() {
  IsPanelActive = false;
  currentSessionCount = 0;
  menuCanvas = nullptr;
}

bool GlobalValues::TutorialDone() {
  const PrefKey& key = PrefKeys::TutorialDone;
  return eng::Prefs::GetInt(key.name, key.intDefault) == 1;
}
void GlobalValues::setTutorialDone(bool done) { writeFlag(PrefKeys::TutorialDone, done); }

bool GlobalValues::IsRated() { return readFlag(PrefKeys::IsRated); }
void GlobalValues::setIsRated(bool rated) { writeFlag(PrefKeys::IsRated, rated); }

bool GlobalValues::IsSoundOn() { return readFlag(PrefKeys::IsSoundOn); }
void GlobalValues::setIsSoundOn(bool on) { writeFlag(PrefKeys::IsSoundOn, on); }

bool GlobalValues::IsBgMusicOn() { return readFlag(PrefKeys::IsBgMusicOn); }
void GlobalValues::setIsBgMusicOn(bool on) { writeFlag(PrefKeys::IsBgMusicOn, on); }

bool GlobalValues::IsVibrationOn() { return readFlag(PrefKeys::IsVibrationOn); }
void GlobalValues::setIsVibrationOn(bool on) { writeFlag(PrefKeys::IsVibrationOn, on); }

int GlobalValues::CurrentCloset() {
  return eng::Prefs::GetInt(PrefKeys::CurrentCloset.name, PrefKeys::CurrentCloset.intDefault);
}

void GlobalValues::setCurrentCloset(int closet) {
  // Wrapping comes first because the unlock key is built from the result: 75 stores closet 1 and
  // marks closetUnlocked1, while 74 is kept.
  if (closet > totalClosets) closet = 1;
  // Lives until the function returns, so both writes fall within one transaction.
  const eng::Prefs::Transaction together;
  eng::Prefs::SetInt(PrefKeys::CurrentCloset.name, closet);
  eng::Prefs::SetInt(PrefKeys::closetUnlocked.forCloset(closet), 1);
}
