#include "app/window_front_end.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/exit_status.h"
#include "app/process_stats.h"
#include "engine/audio_backend.h"
#include "engine/data_folder.h"
#include "engine/scheduler.h"
#include "engine/screen_capture.h"
#include "engine/scripted_input.h"
#include "platform/headless/null_audio_backend.h"
#include "platform/sdl/ad_touch_shield.h"
#include "platform/sdl/controller_haptics.h"
#include "platform/sdl/desktop_share_sheet.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/json_lines_analytics.h"
#include "platform/sdl/mixer_audio_backend.h"
#include "platform/sdl/simulated_ad_network.h"
#include "platform/sdl/system_url_opener.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_input.h"
#include "platform/sdl/window_screen_capture.h"
#include "session/game_session.h"
#include "session/replay_runner.h"
#include "session/state_dump.h"
#include "session/stillness.h"
#include "values/scene_index.h"

namespace {

/// How long a hidden window sleeps waiting for events before the game takes another step.
constexpr int kHiddenWaitMs = 100;
/// A still scene is drawn this often; any input wakes the loop at once.
constexpr int kStillWaitMs = 250;
/// How long the scene must have been still before the loop slows down.
constexpr double kStillAfterSeconds = 0.5;
/// An unchanged still scene is drawn again after this long all the same.
constexpr double kRedrawStillSeconds = 5;

/// Everything the window front end owns, in the order it must be torn down (last first).
class WindowGame {
 public:
  explicit WindowGame(const Options& options) : options_(options) {}

  /// Opens the window, boots the game; false after a message.
  bool start();
  /// One frame. `fixedStep`: by exactly 1/60 s (scripts); else by the real time it took.
  void frame(bool fixedStep);
  bool quit() { return session_->engine().quitRequested(); }
  GameSession& session() { return *session_; }
  void reportEnd() const;

 private:
  const Options& options_;
  // The platform services, made before the session and torn down after it.
  std::unique_ptr<sdl::Window> window_;
  std::unique_ptr<sdl::GlRenderer> renderer_;
  std::unique_ptr<sdl::MixerAudioBackend> audio_;
  headless::NullAudioBackend silence_;  ///< the output when there is no audio device
  std::unique_ptr<sdl::WindowScreenCapture> capture_;
  eng::ScriptedInput script_;
  std::unique_ptr<sdl::WindowInput> input_;
  sdl::FrameClock clock_;
  sdl::ControllerHaptics haptics_;
  std::unique_ptr<sdl::JsonLinesAnalytics> analytics_;
  sdl::SystemUrlOpener urls_;
  sdl::DesktopShareSheet share_;
  // Ads: our simulated network, drawn over the game and taking the presses that land on it.
  std::unique_ptr<sdl::SimulatedAdNetwork> ads_;
  std::unique_ptr<sdl::AdTouchShield> adShield_;
  std::unique_ptr<GameSession> session_;
  double stillSince_ = -1;            ///< real time the scene became still; below 0 while it moves
  std::uint64_t drawnActivity_ = 0;   ///< the scheduler's activity when the frame was last drawn
  std::uint64_t drawnAdChanges_ = 0;  ///< the ads' changes when the frame was last drawn
  bool drawnStill_ = false;           ///< the last frame drawn showed the scene still
  eng::IVec2 drawnSize_{0};
  double drawnAt_ = -1;
  double wallAtFirstFrame_ = -1;
  bool levelShown_ = false;  ///< a frame of the scene after the loading scene has been shown
  double cpuAtFirstFrame_ = 0;
};

bool WindowGame::start() {
  std::string error;
  window_ = sdl::Window::open({}, &error);
  if (!window_) {
    std::fprintf(stderr,
                 "closet: %s.\nThe game needs a display to open its window; without one, run it "
                 "with --headless --replay FILE.\n",
                 error.c_str());
    return false;
  }
  renderer_ = std::make_unique<sdl::GlRenderer>();
  if (!renderer_->init(&error)) {
    std::fprintf(stderr, "closet: cannot draw in the window: %s\n", error.c_str());
    return false;
  }
  capture_ = std::make_unique<sdl::WindowScreenCapture>(*window_, *renderer_);
  std::string why;
  audio_ = sdl::MixerAudioBackend::open(nullptr, &why);
  if (!audio_)
    std::fprintf(stderr, "closet: no audio device: playing without sound (%s)\n", why.c_str());
  input_ = std::make_unique<sdl::WindowInput>(*window_, &script_);
  analytics_ = std::make_unique<sdl::JsonLinesAnalytics>(
      options_.dataFolder.empty() ? eng::defaultDataFolder() : options_.dataFolder);
  ads_ = std::make_unique<sdl::SimulatedAdNetwork>(options_.ads);
  adShield_ = std::make_unique<sdl::AdTouchShield>(*input_, *ads_);

  FrontEnd frontEnd;
  frontEnd.services = {.clock = &clock_,
                       .input = adShield_.get(),
                       .audio = audio_ ? static_cast<eng::AudioBackend*>(audio_.get()) : &silence_,
                       .haptics = &haptics_,
                       .ads = ads_.get(),
                       .analytics = analytics_.get(),
                       .urls = &urls_,
                       .share = &share_,
                       .capture = capture_.get()};
  frontEnd.script = &script_;
  frontEnd.nextAdOutcome = [ads = ads_.get()](bool rewarded) { ads->setNextOutcome(rewarded); };
  session_ = GameSession::boot({options_.dataFolder, options_.contentFolder, options_.closet},
                               frontEnd, &error);
  if (!session_) {
    std::fprintf(stderr, "closet: %s\n", error.c_str());
    return false;
  }
  session_->engine().setScreenSize(eng::Vec2(window_->drawableSize()));
  replay::StateDump::addSection("adService",
                                [ads = ads_.get()](eng::JsonWriter& w) { ads->writeState(w); });
  return true;
}

void WindowGame::frame(bool fixedStep) {
  const bool hidden = window_->isHidden();
  eng::Engine& engine = session_->engine();
  const double now = engine.time().realTime;
  const bool still = !fixedStep && sceneIsStill(engine) && !ads_->fullScreenShown();
  if (!still) stillSince_ = -1;
  if (still && stillSince_ < 0) stillSince_ = now;
  const bool quiet = still && now - stillSince_ >= kStillAfterSeconds;
  if (hidden && !fixedStep) {
    input_->waitForEvents(kHiddenWaitMs);
  } else if (quiet) {
    // Sleep until the next sequence step is due (at most kStillWaitMs), or until input.
    const double due = engine.scheduler().secondsUntilNextDue() * 1000.0;
    input_->waitForEvents(
        static_cast<int>(std::clamp(due, 1.0, static_cast<double>(kStillWaitMs))));
  } else {
    input_->pump();
  }
  const float seconds = clock_.tick();
  const eng::IVec2 drawable = window_->drawableSize();
  engine.setScreenSize(eng::Vec2(drawable));
  engine.step(fixedStep ? sdl::FrameClock::kFrameSeconds : seconds);
  if (audio_) audio_->update();
  if (hidden) {
    if (fixedStep) clock_.pace();
    return;
  }
  // A quiet scene that no sequence, delayed call or touch has changed since it was last drawn
  // looks the same: the window keeps showing that frame (redrawn now and then all the same).
  const eng::PointerState& pointer = engine.pointer();
  const std::uint64_t activity = engine.scheduler().activity();
  const bool unchanged = quiet && drawnStill_ && activity == drawnActivity_ && !pointer.wentDown &&
                         !pointer.wentUp && drawable == drawnSize_ &&
                         now - drawnAt_ < kRedrawStillSeconds && ads_->changes() == drawnAdChanges_;
  if (unchanged) return;
  renderer_->render(engine, drawable);
  renderer_->drawPicture(ads_->picture(), drawable);
  window_->swap();
  drawnActivity_ = activity;
  drawnAdChanges_ = ads_->changes();
  drawnStill_ = quiet;
  drawnSize_ = drawable;
  drawnAt_ = now;
  clock_.pace();
  if (wallAtFirstFrame_ < 0) {
    wallAtFirstFrame_ = stats::secondsSinceStart();
    cpuAtFirstFrame_ = stats::cpuSeconds();
    if (options_.report)
      std::fprintf(stderr, "closet: first frame shown %.0f ms after the process started\n",
                   wallAtFirstFrame_ * 1000);
  }
  if (!levelShown_ && engine.scene().index() != kLoadingScene) {
    levelShown_ = true;
    if (options_.report)
      std::fprintf(stderr,
                   "closet: the level's first frame shown %.0f ms after the process started\n",
                   stats::secondsSinceStart() * 1000);
  }
}

void WindowGame::reportEnd() const {
  if (!options_.report) return;
  const long frames = session_->engine().time().frameCount;
  const double wall = stats::secondsSinceStart() - wallAtFirstFrame_;
  const double cpu = stats::cpuSeconds() - cpuAtFirstFrame_;
  std::fprintf(stderr,
               "closet: %ld frames; resident memory %.1f MB; since the first frame %.2f s of CPU "
               "in %.2f s (%.1f %% of a core)\n",
               frames, static_cast<double>(stats::residentKiB()) / 1024.0, cpu, wall,
               wall > 0 ? 100.0 * cpu / wall : 0.0);
}

}  // namespace

int runInWindow(const Options& options, const std::vector<replay::Command>* script) {
  WindowGame game(options);
  if (!game.start()) return kBadInput;
  if (script) {
    replay::Runner runner(game.session(), [&game] { game.frame(true); });
    std::string error;
    if (!runner.run(*script, options.replay.string(), &error)) {
      std::fprintf(stderr, "closet: %s\n", error.c_str());
      return kBadInput;
    }
    if (!options.dump.empty() && !runner.dump(options.dump, &error)) {
      std::fprintf(stderr, "closet: %s\n", error.c_str());
      return kBadInput;
    }
  }
  if (!script || options.stay)
    while (!game.quit()) game.frame(false);
  game.reportEnd();
  return closeStore(0);
}
