#pragma once
// The menu's settings and the publisher's pages, apart from the panels that show them: the three
// stored settings (music, sound effects, vibration), each flipped and stored at once, with the
// pair of icons that shows one (exactly one of the two enabled), and the social and legal pages.
// MainMenu's buttons call these; nothing here knows the menu or its panels.

namespace eng {
class Image;
}

namespace menu_settings {

/// The icons of one setting: `on` enabled when `value`, `off` when not.
void showToggle(eng::Image* on, eng::Image* off, bool value);

/// Each flips its stored setting and returns the new value. Music starts or stops with it; sound
/// effects click, heard only when they have just come on; vibration buzzes, felt only when it
/// has just come on.
bool toggleMusic();
bool toggleSound();
bool toggleVibration();

enum class Page { Facebook, Youtube, Instagram, PrivacyPolicy, TermsOfUse, RateUs };
/// The click, then the page opened in the browser or the matching app.
void openPage(Page page);

}  // namespace menu_settings
