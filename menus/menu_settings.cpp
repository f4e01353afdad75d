// The settings of MainMenu: the three toggles and their icons, the rate-us prompt's rating, and
// the links to the publisher's social and legal pages.

#include <string>

#include "engine/node.h"
#include "engine/ui/image.h"
#include "menus/main_menu.h"
#include "menus/menu_sound.h"
#include "services/most_used_method.h"
#include "services/open_link.h"
#include "services/publisher.h"
#include "values/global_values.h"

namespace {

constexpr float kToggleHapticIntensity = 0.85f, kToggleHapticSharpness = 0.05f;

/// Exactly one icon of the pair is enabled.
void showPair(eng::Image* on, eng::Image* off, bool value) {
  if (on) on->setEnabled(value);
  if (off) off->setEnabled(!value);
}

}  // namespace

void MainMenu::showSettings() {
  showPair(musicOn.get(), musicOff.get(), GlobalValues::IsBgMusicOn());
  showPair(soundOn.get(), soundOff.get(), GlobalValues::IsSoundOn());
  showPair(vibrationOn.get(), vibrationOff.get(), GlobalValues::IsVibrationOn());
}

void MainMenu::OnClickBgMusicBtn() {
  GlobalValues::setIsBgMusicOn(!GlobalValues::IsBgMusicOn());
  const bool on = GlobalValues::IsBgMusicOn();
  showPair(musicOn.get(), musicOff.get(), on);
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayBackgroundMusic(on);
}

void MainMenu::OnClickSoundBtn() {
  GlobalValues::setIsSoundOn(!GlobalValues::IsSoundOn());
  showPair(soundOn.get(), soundOff.get(), GlobalValues::IsSoundOn());
  menuSound(SoundType::click);  // heard only when the sound has just come on
}

void MainMenu::OnClickVibrationBtn() {
  GlobalValues::setIsVibrationOn(!GlobalValues::IsVibrationOn());
  showPair(vibrationOn.get(), vibrationOff.get(), GlobalValues::IsVibrationOn());
  menuVibrate(kToggleHapticIntensity, kToggleHapticSharpness);  // felt only when just on
}

void MainMenu::RateUs() {
  GlobalValues::setIsRated(true);
  closePanel(rateUsPanel.get());
  menuSound(SoundType::click);
  openLink(MostUsedMethod::Instance().getRateUsLink());
}

void MainMenu::Facebook() {
  menuSound(SoundType::click);
  openLink(MostUsedMethod::Instance().GetLink("Facebook"));
}

void MainMenu::Youtube() {
  menuSound(SoundType::click);
  openLink(MostUsedMethod::Instance().GetLink("Youtube"));
}

void MainMenu::Instagram() {
  menuSound(SoundType::click);
  openLink(MostUsedMethod::Instance().GetLink("Instagram"));
}

void MainMenu::PrivacyPolicy() {
  menuSound(SoundType::click);
  openLink(publisher::kPrivacyPolicy);
}

void MainMenu::TermsOfuse() {
  menuSound(SoundType::click);
  openLink(publisher::kTermsOfUse);
}
