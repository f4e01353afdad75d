// Runs the real `closet` in a window on a virtual display: replays with screenshots, a click
// from outside through xdotool, the simulated ads over the game, and the messages for a missing
// display or audio device.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/media/image_file.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_targets.h"
#include "tests/system_library_leaks.h"
#include "tests/temp_folder.h"
#include "tests/xvfb_display.h"

namespace {

struct RunResult {
  int status = -1;
  std::string err;
};

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(display_.name().empty()) << "Xvfb did not start"; }

  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

  /// Runs closet in the window on `script` with `env` ("VAR=value ..." before the command).
  RunResult run(const std::string& script, const std::string& env = {},
                const std::string& extra = {}) const {
    std::ofstream(file("script.txt"), std::ios::binary | std::ios::trunc) << script;
    const std::string cmd = "env -u WAYLAND_DISPLAY DISPLAY=" + display_.name() + " " +
                            kWindowGameEnv + env + " timeout 120 '" + CLOSET_BINARY + "' --data '" +
                            file("data").string() + "' --closet 1 --replay '" +
                            file("script.txt").string() + "' " + extra + " 2>'" +
                            file("stderr.txt").string() + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(file("stderr.txt"))};
  }

  /// Plays `script` in the window and, once the script has written before.json, clicks the real
  /// window at `p` (the game's screen points) from outside, as a player would; returns when the
  /// script has ended.
  void clickWhilePlaying(const std::string& script, eng::Vec2 p);

  XvfbDisplay display_;
  TempFolder folder_;
};

/// Where @closet is on a screen of `size` once closet 1 is on show: the level is played
/// headless in this process, at the window's size, and asked.
eng::Vec2 closetPoint(eng::Vec2 size, const std::filesystem::path& data) {
  registerLevelTargets();
  std::string error;
  auto session = headless::boot({data, CLOSET_SOURCE_DIR "/content", 1}, {}, &error);
  EXPECT_TRUE(session) << error;
  if (!session) return {};
  session->engine().setScreenSize(size);
  headless::stepFrames(session->engine(), 60);
  auto p = replay::Targets::resolve("@closet", &error);
  EXPECT_TRUE(p) << error;
  return p.value_or(eng::Vec2{});
}

/// The colour at `x`, `y` (from the top left) of a screenshot.
std::array<int, 3> colourAt(const eng::RgbaImage& shot, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(shot.width) + x) * 4;
  return {shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]};
}

std::string shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

void WindowRun::clickWhilePlaying(const std::string& script, eng::Vec2 p) {
  std::thread game([&] { run(script); });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(file("before.json")) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string env = "DISPLAY=" + display_.name() + " ";
  const std::string window = shell(env + "xdotool search --name 'Tidy Closet' | head -n1");
  EXPECT_FALSE(window.empty()) << "no window named Tidy Closet";
  // Window coordinates have their origin top-left; the game's screen bottom-left.
  const std::string click = env + "xdotool mousemove --window " +
                            window.substr(0, window.find('\n')) + " " +
                            std::to_string(static_cast<int>(p.x)) + " " +
                            std::to_string(static_cast<int>(960 - p.y)) + " click 1";
  EXPECT_EQ(std::system(click.c_str()), 0) << click;
  game.join();
}

}  // namespace

TEST_F(WindowRun, ScreenshotIsTheWindowAndTheGameEndsWithTheScript) {
  const RunResult r = run("wait 1\nscreenshot " + file("shot.png").string() + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  eng::RgbaImage shot;
  std::string error;
  ASSERT_TRUE(eng::readImage(file("shot.png"), shot, &error)) << error;
  EXPECT_EQ(shot.width, 540);
  EXPECT_EQ(shot.height, 960);
  bool anyLight = false;
  for (size_t i = 0; i < shot.pixels.size() && !anyLight; i += 4)
    anyLight = shot.pixels[i] | shot.pixels[i + 1] | shot.pixels[i + 2];
  EXPECT_TRUE(anyLight) << "the screenshot is black";
}

TEST_F(WindowRun, ClickInTheRealWindowOpensTheCloset) {
  const eng::Vec2 p = closetPoint({540, 960}, file("probe-data"));
  // The game waits while the click comes from outside, dumping the state before and after.
  clickWhilePlaying("wait 1.5\ndump " + file("before.json").string() + "\nwait 4\ndump " +
                        file("after.json").string() + "\n",
                    p);
  const std::string before = readFile(file("before.json"));
  const std::string after = readFile(file("after.json"));
  EXPECT_NE(before.find("\"isClosetOpen\": false"), std::string::npos) << before.substr(0, 2000);
  EXPECT_NE(after.find("\"isClosetOpen\": true"), std::string::npos)
      << readFile(file("stderr.txt"));
}

TEST_F(WindowRun, NoDisplayStopsWithStatus2AndPointsAtHeadless) {
  for (const char* display : {"", ":9999", "not-a-display"}) {
    SCOPED_TRACE(std::string("DISPLAY=") + display);
    const std::string cmd = std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=") +
                            display + " timeout 60 '" + CLOSET_BINARY + "' --data '" +
                            file("data").string() + "' 2>'" + file("stderr.txt").string() + "'";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::string err = readFile(file("stderr.txt"));
    EXPECT_NE(err.find("display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  }
}

// After its script (two seconds, by when the home icons have slid in) the game plays on, standing
// still: the level's ad timer wakes it every second and it steps, but with nothing changed on
// screen it draws nothing. The script ends on a dump, and the game is stopped 3.5 s after that
// dump appears, so however slowly a sanitizer build on a busy machine starts, it has the same
// still seconds after its script.
TEST_F(WindowRun, AStillSceneIsNotDrawnAgain) {
  const std::string ended = file("script-ended.json").string();
  std::ofstream(file("script.txt"), std::ios::binary | std::ios::trunc)
      << "wait 2\ndump " << ended << "\n";
  const std::string game =
      "env -u WAYLAND_DISPLAY DISPLAY=" + display_.name() + " " + kWindowGameEnv + " '" +
      CLOSET_BINARY + "' --data '" + file("data").string() + "' --closet 1 --replay '" +
      file("script.txt").string() + "' --stay --report 2>'" + file("stderr.txt").string() + "'";
  std::ofstream(file("run.sh"), std::ios::binary | std::ios::trunc)
      << game << " &\ngame=$!\nwhile [ ! -f '" << ended
      << "' ] && kill -0 $game 2>/dev/null; do sleep 0.1; done\nsleep 3.5\nkill -TERM $game\nwait "
         "$game\n";
  const std::string cmd = "timeout 120 sh '" + file("run.sh").string() + "'";
  std::system(cmd.c_str());
  const std::string err = readFile(file("stderr.txt"));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(err, m, std::regex("closet: ([0-9]+) frames, ([0-9]+) drawn")))
      << err;
  const int stepped = std::stoi(m[1]), drawn = std::stoi(m[2]);
  // The script's 120 frames, and the first frame after it (the loop's own).
  EXPECT_LE(drawn, 121) << err;
  EXPECT_GE(stepped - drawn, 2) << "the ad timer's steps were not drawn:\n" << err;
}

TEST_F(WindowRun, NoAudioDevicePlaysSilentlyAndSaysSoOnce) {
  const RunResult r =
      run("wait 1\ntap @closet\nwait 1.5\ndump " + file("dump.json").string() + "\n",
          "SDL_AUDIODRIVER=no-such-driver");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count(r.err, "no audio device: playing without sound ("), 1) << r.err;
  // The silent backend still keeps time and records: the closet's sounds are in the dump.
  const std::string dump = readFile(file("dump.json"));
  EXPECT_NE(dump.find("sounds/doorsOpen"), std::string::npos) << dump.substr(0, 3000);
  EXPECT_NE(dump.find("\"isClosetOpen\": true"), std::string::npos);
}

TEST_F(WindowRun, AdsAreDrawnOverTheGameAndCloseWithTheirButton) {
  // The banner along the bottom, an app-open ad over everything on the return to the
  // foreground, its close button (top right) clicked once its count is over, the game again.
  const RunResult r =
      run("wait 1\nscreenshot " + file("banner.png").string() +
          "\nfocus lost\nfocus gained\nframes 2\nscreenshot " + file("ad.png").string() +
          "\nwait 3.1\ntap 492,912\nframes 2\nscreenshot " + file("after.png").string() +
          "\ndump " + file("dump.json").string() + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  eng::RgbaImage banner, ad, after;
  std::string error;
  ASSERT_TRUE(eng::readImage(file("banner.png"), banner, &error)) << error;
  ASSERT_TRUE(eng::readImage(file("ad.png"), ad, &error)) << error;
  ASSERT_TRUE(eng::readImage(file("after.png"), after, &error)) << error;
  const std::array<int, 3> strip{247, 247, 245}, backdrop{18, 20, 28};
  EXPECT_EQ(colourAt(banner, 5, 930), strip) << "the banner's strip at the bottom";
  EXPECT_NE(colourAt(banner, 5, 850), strip) << "the game above it";
  EXPECT_EQ(colourAt(ad, 5, 480), backdrop) << "the ad covers the game";
  EXPECT_EQ(colourAt(ad, 5, 930), backdrop) << "and the banner";
  EXPECT_EQ(colourAt(after, 5, 480), colourAt(banner, 5, 480)) << "the game is back";
  EXPECT_EQ(colourAt(after, 5, 930), strip);
  const nlohmann::json dump = nlohmann::json::parse(readFile(file("dump.json")));
  ASSERT_EQ(dump["ads"].size(), 2u);
  EXPECT_EQ(dump["ads"][1]["format"], "app-open");
  EXPECT_TRUE(dump["ads"][1].contains("closed")) << dump["ads"];
  EXPECT_TRUE(dump["adService"]["showing"].is_null());
}

TEST_F(WindowRun, AClickOnAnAdNeverReachesTheGameBeneath) {
  const eng::Vec2 p = closetPoint({540, 960}, file("probe-data"));
  clickWhilePlaying("wait 1\nfocus lost\nfocus gained\nframes 2\ndump " +
                        file("before.json").string() + "\nwait 2\ndump " +
                        file("after.json").string() + "\n",
                    p);
  const std::string before = readFile(file("before.json"));
  const std::string after = readFile(file("after.json"));
  EXPECT_NE(before.find("\"showing\": \"app-open\""), std::string::npos) << before.substr(0, 500);
  EXPECT_NE(after.find("\"showing\": \"app-open\""), std::string::npos)
      << "the ad waits for its close button";
  EXPECT_NE(after.find("\"isClosetOpen\": false"), std::string::npos)
      << readFile(file("stderr.txt"));
}
