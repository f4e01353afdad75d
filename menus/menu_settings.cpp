/*
 * Flips the stored music, sound and vibration settings and opens the publisher's pages. Each
 * toggle writes the opposite of the stored value before it plays or vibrates anything, then
 * returns the value read back from GlobalValues, so its caller shows what is stored. A page's
 * address is looked up at the press, from MostUsedMethod or from the publisher constants.
 */
#include "menus/menu_settings.h"

#include <string>

#include "engine/ui/image.h"
#include "menus/menu_sound.h"
#include "services/most_used_method.h"
#include "services/open_link.h"
#include "services/publisher.h"
#include "values/global_values.h"

namespace menu_settings {
namespace {

constexpr float kToggleHapticIntensity = 0.85f, kToggleHapticSharpness = 0.05f;

std::string address(Page page) {
  MostUsedMethod& links = MostUsedMethod::Instance();
  switch (page) {
    case Page::Facebook:
      return links.GetLink("Facebook");
    case Page::Youtube:
      return links.GetLink("Youtube");
    case Page::Instagram:
      return links.GetLink("Instagram");
    case Page::PrivacyPolicy:
      return std::string(publisher::kPrivacyPolicy);
    case Page::TermsOfUse:
      return std::string(publisher::kTermsOfUse);
    case Page::RateUs:
      return links.getRateUsLink();
  }
  // Reached only by a value outside the enum, since every enumerator returns above; the address is
  // then empty.
  return {};
}

}  // namespace

void showToggle(eng::Image* on, eng::Image* off, bool value) {
  if (on) on->setEnabled(value);
  if (off) off->setEnabled(!value);
}

bool toggleMusic() {
  GlobalValues::setIsBgMusicOn(!GlobalValues::IsBgMusicOn());
  const bool on = GlobalValues::IsBgMusicOn();
  // Without a sound manager the setting is still stored and returned.
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayBackgroundMusic(on);
  return on;
}

bool toggleSound() {
  GlobalValues::setIsSoundOn(!GlobalValues::IsSoundOn());
  menuSound(SoundType::click);  // heard only when the sound has just come on
  return GlobalValues::IsSoundOn();
}

bool toggleVibration() {
  GlobalValues::setIsVibrationOn(!GlobalValues::IsVibrationOn());
  menuVibrate(kToggleHapticIntensity, kToggleHapticSharpness);  // felt only when just on
  return GlobalValues::IsVibrationOn();
}

void openPage(Page page) {
  menuSound(SoundType::click);
  openLink(address(page));
}

}  // namespace menu_settings
