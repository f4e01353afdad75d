// The menu on the real menu canvas: its panels (the fade, the slide, one panel in front, the
// flag that keeps touches off the closet), the three settings and their icons, the rate-us
// prompt's counts, the home icons and menu buttons of a level's start, and the links.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "feedback/sound_manager.h"
#include "feedback/toast.h"
#include "tests/menu_fixture.h"

namespace {

// Adds readers for panels, links and setting icons to the fixture. Checks on links and sounds work
// by marks: take the count just before the action, then look only at what was recorded after it,
// so earlier presses do not count.
class MainMenuTest : public MenuFixture {
 protected:
  /// Closet 1 on show with the menu buttons popped in (the last is in by 0.85 s of the level).
  void bootHome() {
    // boot only makes sure that the game scene is up; the extra half second lets the buttons
    // finish popping in before a test presses or measures them.
    boot(1);
    ASSERT_TRUE(play("wait 0.5"));
  }
  // A panel's own node carries the backdrop image, which fades; its first child is the box, which
  // grows or slides. The two are therefore measured separately.
  eng::Node& box(const eng::Handle<eng::Node>& panel) const { return *panel->child(0); }
  float backdropAlpha(const eng::Handle<eng::Node>& panel) const {
    return panel->getComponent<eng::Image>()->color.w;
  }
  std::vector<std::string> linksSince(size_t mark) const {
    std::vector<std::string> urls;
    const auto& opened = session_->links().opened();
    for (size_t i = mark; i < opened.size(); ++i) urls.push_back(opened[i].url);
    return urls;
  }
  size_t linkMark() const { return session_->links().opened().size(); }
  /// Which icon of each setting's pair is on: "on" or "off" (or "both" / "none").
  static std::string shown(const eng::Image* on, const eng::Image* off) {
    // Reads the images' enabled flags, not whether their nodes are active. "both" or "none" means
    // the pair is out of step, and shows up as such in a failed comparison.
    const bool a = on->enabled(), b = off->enabled();
    return a && b ? "both" : a ? "on" : b ? "off" : "none";
  }
  // The order is music, sound, vibration; the expected lists in the tests rely on it.
  std::vector<std::string> icons() const {
    const MainMenu& m = menu();
    return {shown(m.musicOn.get(), m.musicOff.get()), shown(m.soundOn.get(), m.soundOff.get()),
            shown(m.vibrationOn.get(), m.vibrationOff.get())};
  }
};

}  // namespace

TEST_F(MainMenuTest, APanelFadesAndGrowsInAndTheOneBeforeGoesAtOnce) {
  bootHome();
  MainMenu& m = menu();
  ASSERT_TRUE(play("press SettingsButton"));
  EXPECT_TRUE(m.settingsPanel->activeSelf());
  EXPECT_TRUE(GlobalValues::IsPanelActive);
  // Measured straight after the press, while the opening has barely begun; hence upper limits here
  // and exact values after the 0.3 s wait.
  EXPECT_LT(backdropAlpha(m.settingsPanel), 0.1f) << "the backdrop starts clear";
  EXPECT_LT(box(m.settingsPanel).localScale().x, 0.7f) << "the box grows from 0.55";
  ASSERT_TRUE(play("wait 0.3"));
  EXPECT_FLOAT_EQ(backdropAlpha(m.settingsPanel), 0.8f);
  EXPECT_EQ(box(m.settingsPanel).localScale(), eng::Vec3(1));

  // The shop opens over settings: settings is gone in the same frame, without shrinking.
  m.OpenShopPanel();
  // No frame is played between opening the shop and these checks, so the switch has to happen
  // inside the call itself.
  EXPECT_FALSE(m.settingsPanel->activeSelf());
  EXPECT_EQ(box(m.settingsPanel).localScale(), eng::Vec3(1)) << "no closing animation";
  EXPECT_EQ(m.currentPanel.get(), m.shopPanel.get());
  EXPECT_TRUE(m.shopPanel->activeSelf());
  EXPECT_LT(backdropAlpha(m.shopPanel), 0.1f) << "the shop fades in";
  EXPECT_TRUE(GlobalValues::IsPanelActive);
}

TEST_F(MainMenuTest, TouchesReachTheClosetWhileAPanelIsStillClosing) {
  bootHome();
  MainMenu& m = menu();
  // The closet's point, where a finger taps it through the panel's fading backdrop.
  const std::string closet = pointOf("@closet");
  // The same tap is tried twice. Here the open panel must stop it, so the closet stays detectable;
  // after the close call it must get through.
  ASSERT_TRUE(play("press SettingsButton\nwait 0.3\ntap " + closet + "\nwait 0.2"));
  EXPECT_TRUE(level()->isClosetDetectable) << "the closet takes no touch under a panel";
  m.CloseSettingsPanel();
  EXPECT_FALSE(GlobalValues::IsPanelActive) << "cleared as the closing starts";
  EXPECT_TRUE(m.settingsPanel->activeSelf()) << "the panel shrinks away for 0.15 s";
  ASSERT_TRUE(play("tap " + closet));
  EXPECT_FALSE(level()->isClosetDetectable) << "a tap during the closing opens the closet";
  // Completes the closing. The box stops at 0.8 and not at 1, which tells this case from a panel
  // replaced by another, whose box keeps its full size.
  ASSERT_TRUE(play("wait 0.15"));
  EXPECT_FALSE(m.settingsPanel->activeSelf());
  EXPECT_NEAR(box(m.settingsPanel).localScale().x, 0.8f, 1e-4f) << "left shrunk till next time";
  // A set currentPanel therefore does not mean that a panel is open; IsPanelActive tells that.
  EXPECT_EQ(m.currentPanel.get(), m.settingsPanel.get()) << "closing does not clear it";
}

TEST_F(MainMenuTest, LevelSelectionSlidesInFromTheRightAndBackOut) {
  bootHome();
  MainMenu& m = menu();
  // Child 0 of pointForAnimation marks where the slider rests on screen and child 1 where it waits
  // outside. Both are read as world positions, like the slider's own.
  const float rest = m.pointForAnimation->child(0)->position().x;
  const float away = m.pointForAnimation->child(1)->position().x;
  ASSERT_GT(away, session_->engine().screenSize().x) << "it waits off screen";
  ASSERT_TRUE(play("press LevelsButton"));
  eng::Node& slider = box(m.levelSelectionPanel);
  EXPECT_TRUE(GlobalValues::IsPanelActive);
  EXPECT_GT(slider.position().x, rest);
  EXPECT_FLOAT_EQ(backdropAlpha(m.levelSelectionPanel), 0.8f) << "a sliding panel does not fade";
  ASSERT_TRUE(play("wait 0.35"));
  EXPECT_NEAR(slider.position().x, rest, 0.5f);
  EXPECT_EQ(slider.localScale(), eng::Vec3(1));
  ASSERT_TRUE(play("press CloseLevelsButton"));
  EXPECT_FALSE(GlobalValues::IsPanelActive);
  // Sliding out takes longer than the 0.15 s in which the settings panel shrinks: the panel is
  // still active and on its way here, and gone 0.2 s later.
  ASSERT_TRUE(play("wait 0.15"));
  EXPECT_TRUE(m.levelSelectionPanel->activeSelf());
  EXPECT_GT(slider.position().x, rest);
  ASSERT_TRUE(play("wait 0.2"));
  EXPECT_FALSE(m.levelSelectionPanel->activeSelf());
  EXPECT_NEAR(slider.position().x, away, 0.5f);
}

TEST_F(MainMenuTest, TheRatePromptComesAtEveryCountThatLeavesTwoModuloFiveUntilRated) {
  boot(1);
  MainMenu& m = menu();
  for (bool rated : {false, true}) {
    GlobalValues::setIsRated(rated);
    std::vector<int> prompted;
    // Counts 0 to 12 cover the remainder 2 three times: 2, 7 and 12 each leave 2 when divided by
    // 5.
    for (int count = 0; count <= 12; ++count) {
      GlobalValues::currentSessionCount = count;
      m.PanelPopUps();
      if (m.rateUsPanel->activeSelf()) prompted.push_back(count);
      // The panel and the flag are reset by hand so that no closing animation has to play. A panel
      // left active would be counted again for the next number.
      m.rateUsPanel->setActive(false);
      GlobalValues::IsPanelActive = false;
    }
    const std::vector<int> expected = rated ? std::vector<int>{} : std::vector<int>{2, 7, 12};
    EXPECT_EQ(prompted, expected) << (rated ? "rated" : "not rated");
  }
}

TEST_F(MainMenuTest, TheRatePromptComesWithTheLevelStartsOfARunAndRatingOpensTheStore) {
  bootHome();
  // The first level of a run counts 0; the level-grid pick and the next level count 1 and 2.
  EXPECT_FALSE(menu().rateUsPanel->activeSelf());
  ASSERT_TRUE(play("press LevelsButton\nwait 0.4\npress Closet5\nwait 0.5"));
  EXPECT_EQ(GlobalValues::currentSessionCount, 1);
  EXPECT_FALSE(menu().rateUsPanel->activeSelf());
  menu().LoadNextLevel();
  // Gives the new level its first frames, in which the session count goes up and the prompt may
  // open.
  frames(2);
  EXPECT_EQ(GlobalValues::currentSessionCount, 2);
  EXPECT_TRUE(menu().rateUsPanel->activeSelf());
  EXPECT_TRUE(GlobalValues::IsPanelActive);

  ASSERT_TRUE(play("wait 0.3"));
  const size_t links = linkMark();
  const size_t sounds = soundMark();
  ASSERT_TRUE(play("press RateButton"));
  EXPECT_TRUE(GlobalValues::IsRated());
  EXPECT_FALSE(GlobalValues::IsPanelActive);
  EXPECT_EQ(soundFrames(sounds, "click").size(), 1u);
  EXPECT_EQ(linksSince(links),
            std::vector<std::string>{
                "https://play.google.com/store/apps/details?id=com.tidycloset.game"});
  ASSERT_TRUE(play("wait 0.2"));
  // Next comes 7, a count that does prompt while the game is unrated, so only the rating can keep
  // the panel away.
  GlobalValues::currentSessionCount = 6;
  menu().LoadNextLevel();  // count 7
  frames(2);
  EXPECT_FALSE(menu().rateUsPanel->activeSelf()) << "never again once rated";
}

TEST_F(MainMenuTest, TogglesAreStoredAtOnceAndOnlyTheOnesTurnedOnAreHeardOrFelt) {
  bootHome();
  EXPECT_EQ(icons(), (std::vector<std::string>{"on", "on", "on"})) << "a fresh install";
  MainMenu& m = menu();
  // The rows run in order on one session and each starts from the settings the row before left.
  // The expected clicks and pulses show that a press changes the setting first and gives its
  // feedback by the new value. The vibration rows expect no click although the sound is on again
  // by then.
  struct Case {
    const char* press;
    bool soundOn, vibrationOn;
    size_t clicks, pulses;
  } cases[] = {
      {"MusicButton", true, true, 0, 0},       // no click for the music switch
      {"SoundButton", false, true, 0, 0},      // sound off: its click is not heard
      {"SoundButton", true, true, 1, 0},       // sound on: one click
      {"VibrationButton", true, false, 0, 0},  // off: nothing felt
      {"VibrationButton", true, true, 0, 1},   // on: one pulse
  };
  ASSERT_TRUE(play("press SettingsButton\nwait 0.3"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    const size_t sounds = soundMark(), haptics = pulses().size();
    ASSERT_TRUE(play(std::string("press ") + c.press));
    EXPECT_EQ(GlobalValues::IsSoundOn(), c.soundOn);
    EXPECT_EQ(GlobalValues::IsVibrationOn(), c.vibrationOn);
    EXPECT_EQ(soundFrames(sounds, "click").size(), c.clicks);
    EXPECT_EQ(pulses().size() - haptics, c.pulses);
  }
  // Music was switched once and stays off; sound and vibration were switched twice and are back
  // on.
  EXPECT_FALSE(GlobalValues::IsBgMusicOn());
  EXPECT_EQ(icons(), (std::vector<std::string>{"off", "on", "on"}));
  const eng::AudioSource* music = SoundManager::instance->musicAudioSource.get();
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->isPlaying()) << "the music stops with its switch";
  m.OnClickBgMusicBtn();
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(MainMenuTest, SettingsSurviveARestartAndTheIconsShowThemAtTheNextStart) {
  bootHome();
  ASSERT_TRUE(play("press SettingsButton\nwait 0.3\npress MusicButton\npress VibrationButton"));
  // boot drops the old session first, so the values checked below have to come from the stored
  // settings. Sound was not touched and must still be on.
  boot(1);  // a new run on the same data folder
  EXPECT_FALSE(GlobalValues::IsBgMusicOn());
  EXPECT_TRUE(GlobalValues::IsSoundOn());
  EXPECT_FALSE(GlobalValues::IsVibrationOn());
  EXPECT_EQ(icons(), (std::vector<std::string>{"off", "on", "off"}));
  EXPECT_FALSE(SoundManager::instance->musicAudioSource->isPlaying());
}

TEST_F(MainMenuTest, ALevelPopsTheMenuButtonsInAndSlidesTheHomeIconsInUntilTheClosetOpens) {
  bootHome();
  MainMenu& m = menu();
  // This reference is used again after the next level has loaded, which works because the menu
  // canvas lives on across scene changes.
  eng::Node& icons = *m.homeIcons->child(1);
  ASSERT_GT(icons.childCount(), 1);
  // Icons on show sit 225 to the left of this hidden position, in local units.
  const float hidden = m.homeiconXPositionStart.x;
  for (const auto& icon : icons.children())
    EXPECT_NEAR(icon->localPosition().x, hidden - 225, 1e-3f) << icon->name << " shown";
  for (const auto& button : m.menuIcons->children())
    EXPECT_EQ(button->localScale(), eng::Vec3(1)) << button->name;

  // The next level: the buttons pop in one after another from 0.25 s, 0.3 s apart.
  menu().LoadNextLevel();
  frames(2);
  const eng::Node& first = *m.menuIcons->child(0);
  const eng::Node& second = *m.menuIcons->child(1);
  EXPECT_EQ(first.localScale(), eng::Vec3(0));
  // Two frames and 0.4 s lie between the first button's start at 0.25 s and the second's at 0.55
  // s, so just one of them has begun to grow.
  ASSERT_TRUE(play("wait 0.4"));
  EXPECT_GT(first.localScale().x, 0);
  EXPECT_EQ(second.localScale(), eng::Vec3(0)) << "waits for 0.55 s";
  ASSERT_TRUE(play("wait 0.5"));
  EXPECT_NEAR(second.localScale().x, 1, 0.05f);

  // Opening the closet slides them out one frame after another, to where they rest hidden.
  ASSERT_TRUE(play("tap @closet"));
  ASSERT_TRUE(play("wait 0.45"));
  for (const auto& icon : icons.children())
    EXPECT_NEAR(icon->localPosition().x, hidden, 1e-3f) << icon->name << " hidden";
  EXPECT_EQ(first.localScale(), eng::Vec3(1)) << "the menu buttons stay";
}

TEST_F(MainMenuTest, TheLinksOpenThePublishersPagesOnTheWebWhenNoAppIsInstalled) {
  bootHome();
  ASSERT_TRUE(play("press SettingsButton\nwait 0.3"));
  const size_t links = linkMark();
  const size_t sounds = soundMark();
  ASSERT_TRUE(
      play("press FacebookButton\npress YoutubeButton\npress InstagramButton\n"
           "press PrivacyButton\npress TermsButton"));
  // linksSince returns each link opened after the mark, so a second attempt for one press would
  // show up as an extra entry.
  EXPECT_EQ(linksSince(links), (std::vector<std::string>{
                                   "https://www.facebook.com/quorvane",
                                   "https://www.youtube.com/@quorvane",
                                   "https://www.instagram.com/quorvane",
                                   "https://quorvane.example/tidy-closet/privacy",
                                   "https://quorvane.example/tidy-closet/terms",
                               }));
  EXPECT_EQ(soundFrames(sounds, "click").size(), 5u);
  for (const auto& l : session_->links().opened()) EXPECT_FALSE(l.opened) << "headless opens none";
}

TEST_F(MainMenuTest, AShareWhosePictureCannotBeSavedSaysSoOnTheToastAndSharesNothing) {
  // Something the game cannot write over stands where the picture goes (as a full disk would).
  const std::filesystem::path picture = data_.path() / "screenshot.png";
  // A folder with something in it takes the picture's name. It cannot be written as a file, nor
  // removed by a plain delete.
  std::filesystem::create_directories(picture / "in the way");
  bootHome();
  ASSERT_TRUE(play("press ShareButton\nwait 0.5"));
  ASSERT_NE(Toast::instance.get(), nullptr);
  ASSERT_FALSE(Toast::instance->shown.empty());
  EXPECT_EQ(Toast::instance->shown.back().text, "The picture could not be saved");
  EXPECT_TRUE(session_->shares().shared().empty());
  // A share that was merely delayed would turn up during this wait.
  ASSERT_TRUE(play("wait 3"));
  EXPECT_TRUE(session_->shares().shared().empty()) << "no share waits on for the picture";

  // With the way clear, the same session shares again: the failed attempt must not block the next
  // one, and exactly one share may be recorded.
  std::filesystem::remove_all(picture);
  ASSERT_TRUE(play("press ShareButton\nwait 0.5"));
  ASSERT_EQ(session_->shares().shared().size(), 1u);
  EXPECT_EQ(session_->shares().shared()[0].file, picture);
}
