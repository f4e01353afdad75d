// Sharing and links: the store and social links and the installed-app checks behind them, the
// launch of another app, screenshots written into the data folder and shared once they exist,
// the desktop's share sheet that keeps a share beside the picture, and the desktop's opener
// refusing what is not a plain web address.

#include "services/sharing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/app_info.h"
#include "engine/data_folder.h"
#include "engine/installed_apps.h"
#include "engine/platform_services.h"
#include "feedback/toast.h"
#include "platform/headless/headless_screen_capture.h"
#include "platform/sdl/desktop_share_sheet.h"
#include "platform/sdl/system_url_opener.h"
#include "services/app_launcher.h"
#include "services/most_used_method.h"
#include "session/product.h"
#include "session/recording_links.h"
#include "session/recording_share.h"
#include "tests/log_capture.h"
#include "tests/probe.h"
#include "tests/temp_folder.h"

namespace {

using testing::HasSubstr;

// Stands in for the device's app list, filled by each test. Listing and launching both read
// `installed`, so one assignment decides what a link check finds and what a launch can start.
class FakeApps : public eng::InstalledApps {
 public:
  std::vector<std::string> installed;
  bool broken = false;  ///< the system cannot be asked
  std::vector<std::string> launched;

  bool list(std::vector<std::string>& packages) override {
    // A failed query returns false and leaves `packages` as it was, which is a different answer
    // from true with an empty list (a device with nothing installed). `broken` affects only this
    // query; `launch` does not look at it.
    if (broken) return false;
    packages = installed;
    return true;
  }
  bool launch(std::string_view packageId) override {
    // Ids must match exactly, and only a successful launch is recorded. An id that is not
    // installed returns false and leaves `launched` as it was, so a test can tell a start from a
    // fall back to a link.
    for (const std::string& p : installed)
      if (p == packageId) return launched.emplace_back(packageId), true;
    return false;
  }
};

/// An engine whose platform has the fakes above, a data folder and the game's identity.
struct Platform : EngineFixture {
  TempFolder data;
  FakeApps apps;
  RecordingLinks links;
  RecordingShare sheet;
  headless::HeadlessScreenCapture capture;

  // The services hold plain pointers to this fixture's own members, so the fakes must stay where
  // they are for as long as the engine uses them. A test that wants another service copies
  // engine.platform(), changes one pointer and sets the copy, which keeps the rest of the fakes in
  // place.
  Platform() {
    eng::AppInfo::set(productInfo());
    eng::PlatformServices services;
    services.apps = &apps;
    services.urls = &links;
    services.share = &sheet;
    services.capture = &capture;
    engine.setPlatform(services);
    // A capture is expected to take this width: the capture test reads its picture back and looks
    // for 40.
    engine.setScreenSize({40, 60});
    eng::setPersistentDataPath(data.path());
  }
  std::filesystem::path file(const char* name) const { return data.path() / name; }
  Sharing& sharing() {
    // The component is made at the first call, which also runs one frame. In `p.sharing().X()`
    // that frame passes before X starts, so a test that counts frames after X is not put out by
    // it. Later calls return the same component and run nothing.
    if (!sharing_) {
      sharing_ = node("menu")->addComponent<Sharing>();
      frames(1);
    }
    return *sharing_;
  }

 private:
  Sharing* sharing_ = nullptr;
};

// Binary mode keeps line ends as they were written, so the result can be compared byte for byte. A
// file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(MostUsedMethod, LinksPreferTheAppThatOwnsThemWhenItIsInstalled) {
  struct Case {
    const char* what;
    std::vector<std::string> installed;
    std::string linkType, expected;
  } cases[] = {
      {"Facebook, not installed", {}, "Facebook", "https://www.facebook.com/quorvane"},
      {"Facebook installed", {"com.facebook.katana"}, "Facebook", "fb://page/quorvane"},
      {"lower case is not Youtube: Facebook", {}, "youtube", "https://www.facebook.com/quorvane"},
      {"lower case facebook is Facebook", {}, "facebook", "https://www.facebook.com/quorvane"},
      {"Youtube", {}, "Youtube", "https://www.youtube.com/@quorvane"},
      {"Youtube installed",
       {"com.google.android.youtube"},
       "Youtube",
       "vnd.youtube://www.youtube.com/@quorvane"},
      {"Instagram installed",
       {"com.instagram.android"},
       "Instagram",
       "instagram://user?username=quorvane"},
      {"another app with a longer name is not it",
       {"com.instagram.android.lite"},
       "Instagram",
       "https://www.instagram.com/quorvane"},
  };
  for (const Case& c : cases) {
    // A new platform for each case, so no installed app carries over from the row before.
    Platform p;
    p.apps.installed = c.installed;
    EXPECT_EQ(MostUsedMethod::Instance().GetLink(c.linkType), c.expected) << c.what;
  }
}

TEST(MostUsedMethod, StoreLinksGoToTheWebWithoutTheStoreAppOrWhenTheDeviceCannotBeAsked) {
  Platform p;
  MostUsedMethod& m = MostUsedMethod::Instance();
  EXPECT_EQ(m.getRateUsLink(), "https://play.google.com/store/apps/details?id=com.tidycloset.game");
  EXPECT_EQ(m.getshareUsLink(), m.getRateUsLink());
  EXPECT_EQ(m.getMoreAppLink(), "https://play.google.com/store/search?q=pub:Quorvane");
  p.apps.installed = {"com.android.vending"};
  EXPECT_EQ(m.getMoreAppLink(), "market://search?q=pub:Quorvane");
  EXPECT_EQ(m.storeDetailsLink("com.quorvane.toolbox"), "market://details?id=com.quorvane.toolbox");
  EXPECT_EQ(m.getRateUsLink(), "https://play.google.com/store/apps/details?id=com.tidycloset.game")
      << "the rating page is always the web page";
  // The store app is still in `installed` here, so the web link can only come from the failed
  // query: not being able to ask counts as not installed.
  p.apps.broken = true;
  EXPECT_EQ(m.getMoreAppLink(), "https://play.google.com/store/search?q=pub:Quorvane");
  EXPECT_FALSE(MostUsedMethod::checkPackageAppIsPresent("com.android.vending"));
}

TEST(MostUsedMethod, TheInstanceIsOneNodeOfItsOwnThatOutlivesSceneChanges) {
  Platform p;
  // The builder adds nothing to a scene, so a root named "MostUsedMethod" counted below can only
  // have come from Instance().
  p.engine.setSceneBuilder([](int, eng::Scene&) {});
  p.engine.loadSceneNow(0);
  MostUsedMethod* first = &MostUsedMethod::Instance();
  EXPECT_EQ(&MostUsedMethod::Instance(), first);
  p.engine.loadScene(2);
  p.frames(2);
  EXPECT_EQ(&MostUsedMethod::Instance(), first);
  int nodes = 0;
  // Each comparison adds 0 or 1. The count backs up the pointer checks: a second node made along
  // the way would give 2, and one that is no longer a root would give 0.
  for (const auto& root : p.engine.scene().roots()) nodes += root->name == "MostUsedMethod";
  EXPECT_EQ(nodes, 1);
}

TEST(AppLauncherBridge, StartsAnInstalledAppAndOpensTheStorePageOfAMissingOne) {
  Platform p;
  p.apps.installed = {"com.quorvane.toolbox"};
  AppLauncherBridge::launchAPP("com.quorvane.toolbox");
  AppLauncherBridge::launchAPP("com.quorvane.spicerack");
  // Both calls reach the fake, but only the installed app is recorded. The other one shows up as
  // the single opened link, in its web form because the store app is not installed either.
  EXPECT_EQ(p.apps.launched, std::vector<std::string>{"com.quorvane.toolbox"});
  ASSERT_EQ(p.links.opened().size(), 1u);
  EXPECT_EQ(p.links.opened()[0].url,
            "https://play.google.com/store/apps/details?id=com.quorvane.spicerack");
}

TEST(Sharing, ATextureIsWrittenAtOnceAndSharedWithTheStoreLink) {
  Platform p;
  auto picture = std::make_shared<eng::Texture>();
  // Two pixels of four bytes each, red and then blue, both opaque. The two differ, so a swap of
  // pixels or of colour channels would show when the file is read back.
  picture->image = {2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  p.sharing().ShareScreenshotWithText(picture);
  // No frame has run since the share was asked for, so a texture handed in does not wait for a
  // capture. The assert also guards the [0] below.
  ASSERT_EQ(p.sheet.shared().size(), 1u) << "the file is there at the first look";
  const RecordingShare::Shared& s = p.sheet.shared()[0];
  EXPECT_EQ(s.subject, "Tidy Closet");
  EXPECT_EQ(s.text,
            "Explore and release your Inner artist as did I\n"
            "https://play.google.com/store/apps/details?id=com.tidycloset.game\n");
  EXPECT_EQ(s.file, p.file("screenshot.png"));
  eng::RgbaImage written;
  std::string error;
  ASSERT_TRUE(eng::readImage(s.file, written, &error)) << error;
  EXPECT_EQ(written.pixels, picture->image.pixels);
  EXPECT_EQ(p.sharing().url, "https://play.google.com/store/apps/details?id=com.tidycloset.game");
}

TEST(Sharing, ACaptureIsSharedOnceTheFrameIsDrawnNeverThePictureBefore) {
  Platform p;
  // The stream is a temporary that closes at the end of this statement, so the stale file is
  // complete on disk before the share begins.
  std::ofstream(p.file("screenshot.png")) << "the previous share";
  p.sharing().ShareScreenshotWithText(nullptr);
  EXPECT_FALSE(std::filesystem::exists(p.file("screenshot.png"))) << "the old file goes first";
  EXPECT_TRUE(p.sheet.shared().empty()) << "nothing to share before the capture";
  p.frames(1);
  ASSERT_EQ(p.sheet.shared().size(), 1u);
  eng::RgbaImage captured;
  std::string error;
  ASSERT_TRUE(eng::readImage(p.file("screenshot.png"), captured, &error)) << error;
  EXPECT_EQ(captured.width, 40) << "the screen's picture";

  // A capture that fails leaves nothing to share: the share ends there and says why once (the
  // player is told on the toast, which this scene does not have).
  eng::PlatformServices none = p.engine.platform();
  none.capture = nullptr;
  p.engine.setPlatform(none);
  // Capturing starts only now, so the log holds just the warnings of the failing share.
  const LogCapture log;
  p.sharing().ShareScreenshotWithText(nullptr);
  p.frames(30);
  // Still the one share from before. That share left its own screenshot.png in the folder, so the
  // count also shows that a failed capture does not send the older picture, however many frames
  // pass.
  EXPECT_EQ(p.sheet.shared().size(), 1u);
  EXPECT_THAT(log.of(eng::LogLevel::Warn),
              testing::ElementsAre(HasSubstr("could not be captured")));
  // Nothing waits on: the next share's picture is shared once, by its own share.
  eng::PlatformServices back = p.engine.platform();
  back.capture = &p.capture;
  p.engine.setPlatform(back);
  p.sharing().ShareScreenshotWithText(nullptr);
  p.frames(10);
  // One share from the first capture and one from this. Had the failed share gone on waiting for
  // its file, it would have found this picture too and made the count 3.
  EXPECT_EQ(p.sheet.shared().size(), 2u);
}

/// A sheet that stays on screen for some looks and then tells what became of the share, as a
/// browser's share sheet answers once the player is done with it.
class LaterSheet : public eng::ShareService {
 public:
  int looksOpen = 0;
  std::string answer;
  int looks = 0;
  // Accepts the share at once without filling in the message; the outcome comes later through
  // stillOpen.
  bool share(std::string_view, std::string_view, const std::filesystem::path&,
             std::string*) override {
    return true;
  }
  bool stillOpen(std::string* told) override {
    // Each call is counted, the closing one too. With looksOpen at 3, looks 1 to 3 return true and
    // look 4 writes the answer and returns false.
    if (++looks <= looksOpen) return true;
    *told = answer;
    return false;
  }
};

TEST(Sharing, ASheetThatAnswersLaterIsAskedUntilItClosesAndOnlyThenTheToastSaysWhatHappened) {
  struct Case {
    const char* what;
    std::string answer;
    std::vector<std::string> toasts;
  } cases[] = {
      {"sent to an app", "Shared", {"Shared"}},
      {"closed without sharing: nothing to tell", "", {}},
  };
  for (const Case& c : cases) {
    Platform p;
    LaterSheet later;
    eng::PlatformServices services = p.engine.platform();
    services.share = &later;
    p.engine.setPlatform(services);
    Toast* toast = p.node("toast")->addComponent<Toast>();
    p.sharing().ShareScreenshotWithText(nullptr);
    // Setting this after the share call is early enough, because the sheet is not offered until
    // the next frame has been captured.
    later.looksOpen = 3;
    later.answer = c.answer;
    p.frames(1);  // captured and offered; the sheet is open
    EXPECT_TRUE(toast->shown.empty()) << c.what << ": nothing is told while the sheet is open";
    p.frames(60);  // a second: looked at every 0.05 s until it answers, then no more
    // Three looks find the sheet open and the fourth finds it closed, about 0.2 s in. The rest of
    // the second would push the count past 4 if the asking went on after the answer.
    EXPECT_EQ(later.looks, 4) << c.what;
    std::vector<std::string> toasts;
    for (const Toast::Shown& shown : toast->shown) toasts.push_back(shown.text);
    // An empty answer must give no toast at all, not a toast with empty text.
    EXPECT_EQ(toasts, c.toasts) << c.what;
  }
}

TEST(Sharing, AScreenshotIsNamedByTheLocalTimeAndClearingRemovesEveryPicture) {
  Platform p;
  p.sharing().Screenshot();
  p.frames(1);
  ASSERT_EQ(p.sheet.shared().size(), 1u);
  const RecordingShare::Shared& s = p.sheet.shared()[0];
  // The whole name has to match, but only its shape is checked: two digits, two digits and four
  // for the date, then the time, so the test does not depend on the clock.
  EXPECT_TRUE(std::regex_match(s.file.filename().string(),
                               std::regex(R"(\d\d-\d\d-\d{4}_\d\d:\d\d:\d\d_screenshot\.png)")))
      << s.file;
  EXPECT_EQ(s.subject, "Subject goes here");
  EXPECT_EQ(s.text, "Hello world!");
  std::ofstream(p.file("screenshot.png")) << "x";
  std::ofstream(p.file("screenshot.txt")) << "the note";
  p.sharing().Clear_SavedScreenShots();
  EXPECT_FALSE(std::filesystem::exists(s.file));
  EXPECT_FALSE(std::filesystem::exists(p.file("screenshot.png")));
  EXPECT_TRUE(std::filesystem::exists(p.file("screenshot.txt"))) << "only pictures go";
}

TEST(DesktopShareSheet, KeepsTheTextBesideThePictureAndSaysWhere) {
  TempFolder data;
  const std::filesystem::path picture = data.path() / "screenshot.png";
  std::ofstream(picture) << "png";
  sdl::DesktopShareSheet sheet;
  std::string told;
  ASSERT_TRUE(sheet.share("Tidy Closet", "Come and play\nhttps://example\n", picture, &told));
  // The note takes the picture's name with .txt in place of .png, and holds the subject, a blank
  // line and then the text unchanged.
  EXPECT_EQ(readFile(data.path() / "screenshot.txt"),
            "Tidy Closet\n\nCome and play\nhttps://example\n");
  EXPECT_EQ(told, "Saved to the game's folder as screenshot.png") << "no path shown to the player";

  {
    // The note cannot be written: the player is told so.
    const LogCapture log;
    std::filesystem::remove(data.path() / "screenshot.txt");
    // A folder with the note's name, itself not empty, keeps the note from being written. The note
    // of the first share has to be removed beforehand, since a folder cannot be made where a file
    // stands.
    std::filesystem::create_directories(data.path() / "screenshot.txt" / "in the way");
    told.clear();
    EXPECT_FALSE(sheet.share("Tidy Closet", "text", picture, &told));
    EXPECT_EQ(told, "The share could not be saved");
    EXPECT_THAT(log.of(eng::LogLevel::Warn), testing::ElementsAre(HasSubstr("screenshot.txt")));
  }

  const LogCapture log;
  told.clear();
  // With no picture there is nothing to keep, so no note is written and the message stays empty;
  // the reason goes to the log alone. A false result therefore comes with a message for the player
  // in one case and without in the other.
  EXPECT_FALSE(sheet.share("s", "t", data.path() / "gone.png", &told));
  EXPECT_EQ(told, "");
  EXPECT_FALSE(std::filesystem::exists(data.path() / "gone.txt"));
  EXPECT_THAT(log.of(eng::LogLevel::Warn), testing::ElementsAre(HasSubstr("gone.png")));
}

TEST(SystemUrlOpener, RefusesWhatIsNotAPlainWebAddressWithALogLine) {
  struct Case {
    const char* url;
    const char* why;
  } cases[] = {
      {"market://details?id=com.quorvane.toolbox", "not a web address"},
      {"file:///etc/passwd", "not a web address"},
      {"javascript:alert(1)", "not a web address"},
      {"https://quorvane.example/;rm -rf ~", "the shell metacharacter ';'"},
      {"https://quorvane.example/$(id)", "the shell metacharacter '$'"},
      {"https://quorvane.example/`id`", "the shell metacharacter '`'"},
      {"https://quorvane.example/a|b", "the shell metacharacter '|'"},
      {"https://quorvane.example/a b", "a space, a control character"},
      {"https://quorvane.example/\nrm", "a space, a control character"},
      {"https://", "its host is empty"},
  };
  sdl::SystemUrlOpener opener;
  // An address with more than one fault is reported by one of them: "/;rm -rf ~" has spaces as
  // well, yet the line is expected to name ';'. Each case has its own capture, so exactly one
  // error belongs to each address.
  for (const Case& c : cases) {
    const LogCapture log;
    EXPECT_FALSE(opener.open(c.url)) << c.url;
    const auto errors = log.of(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << c.url;
    EXPECT_THAT(errors[0], HasSubstr(c.why));
    EXPECT_THAT(errors[0], testing::Not(HasSubstr("\n"))) << "the address is shown on one line";
  }
}

TEST(MostUsedMethod, TakeScreenShotandSaveWritesTheScreenOnceTheFrameIsDrawn) {
  Platform p;
  MostUsedMethod::Instance().TakeScreenShotandSave();
  // The flag is set as soon as the capture is asked for, a frame before the file exists, so it
  // does not tell that the picture can be read.
  EXPECT_TRUE(MostUsedMethod::isTakenAlread);
  EXPECT_FALSE(std::filesystem::exists(p.file("screentoshare.png")));
  p.frames(1);
  EXPECT_TRUE(std::filesystem::exists(p.file("screentoshare.png")));
}
