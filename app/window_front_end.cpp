#include "app/window_front_end.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <glm/common.hpp>
#include <memory>
#include <optional>

#include "app/exit_status.h"
#include "app/freed_memory.h"
#include "app/process_stats.h"
#include "engine/audio_backend.h"
#include "engine/data_folder.h"
#include "engine/screen_capture.h"
#include "engine/scripted_input.h"
#include "platform/headless/null_audio_backend.h"
#include "platform/sdl/ad_touch_shield.h"
#include "platform/sdl/controller_haptics.h"
#include "platform/sdl/desktop_share_sheet.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/frame_recorder.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/json_lines_analytics.h"
#include "platform/sdl/mixer_audio_backend.h"
#include "platform/sdl/shown_frame.h"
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
  /// Draws the frame again, recording its draw calls into `file`; false with `error`.
  bool recordFrame(const std::filesystem::path& file, std::string* error);

 private:
  /// Seconds until something the loop does not see coming as an event is due: the game's next
  /// timed step, the ad network's next load, a delayed sound; infinity when there is none.
  double secondsUntilDue();
  /// Notes the first frame, and the level's first frame, on screen (and tells, with --report).
  void noteFrameShown();
  /// Tells the engine the screen's size and safe area, both in pixels.
  void reportScreen();
  /// Sleeps until input comes or the next timed step is due; returns the longest step the
  /// clock may take afterwards.
  float waitWhileStill();

  const Options& options_;
  // The platform services, made before the session and torn down after it.
  std::unique_ptr<sdl::Window> window_;
  std::unique_ptr<sdl::GlRenderer> renderer_;
  std::optional<sdl::AudioSubsystem> audioSubsystem_;  ///< up from the audio's open to the end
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
  bool still_ = false;  ///< after the last step: nothing moves, nothing is due in the next frame
  sdl::ShownFrame shown_;
  long framesDrawn_ = 0;
  double wallAtFirstFrame_ = -1;
  bool levelShown_ = false;  ///< a frame of the scene after the loading scene has been shown
  int sceneShown_ = -1;      ///< the scene of the last frame shown
  double cpuAtFirstFrame_ = 0;
};

bool WindowGame::start() {
  std::string error;
  const BootOptions boot{options_.dataFolder, options_.contentFolder, options_.closet};
  shareHeapsAmongThreads();
  // The loading scene's files are parsed beside the window's start-up too.
  const std::unique_ptr<eng::PrefabReadAhead> readAhead = GameSession::readAhead(boot);
  // The UI's faces are baked, and then the audio device opened, beside the window's own start-up.
  auto fonts = std::async(std::launch::async, &sdl::GlRenderer::bakeUiFonts);
  sdl::WindowOptions look;
  look.size = options_.size.value_or(look.size);
  look.fillPhoneScreen = !options_.size;
  window_ = sdl::Window::open(look, &error);
  if (!window_) {
    std::fprintf(stderr,
                 "closet: %s.\nThe game needs a display to open its window; without one, run it "
                 "with --headless --replay FILE.\n",
                 error.c_str());
    return false;
  }
  std::string why;
  auto audio = std::async(std::launch::async, [this, &why] {
    audioSubsystem_.emplace();
    return sdl::MixerAudioBackend::open(nullptr, &why);
  });
  renderer_ = std::make_unique<sdl::GlRenderer>();
  if (!renderer_->init(&error, std::move(fonts))) {
    std::fprintf(stderr, "closet: cannot draw in the window: %s\n", error.c_str());
    return false;
  }
  capture_ = std::make_unique<sdl::WindowScreenCapture>(*window_, *renderer_);
  audio_ = audio.get();
  if (!audio_)
    std::fprintf(stderr, "closet: no audio device: playing without sound (%s)\n", why.c_str());
  input_ = std::make_unique<sdl::WindowInput>(*window_, &script_);
  analytics_ = std::make_unique<sdl::JsonLinesAnalytics>(
      options_.dataFolder.empty() ? eng::defaultDataFolder() : options_.dataFolder);
  ads_ = std::make_unique<sdl::SimulatedAdNetwork>(options_.ads, &sdl::WindowInput::wake);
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
  session_ = GameSession::boot(boot, frontEnd, &error);
  if (!session_) {
    std::fprintf(stderr, "closet: %s\n", error.c_str());
    return false;
  }
  reportScreen();
  replay::StateDump::addSection("adService",
                                [ads = ads_.get()](eng::JsonWriter& w) { ads->writeState(w); });
  return true;
}

void WindowGame::reportScreen() {
  eng::Engine& engine = session_->engine();
  const eng::Vec2 drawable(window_->drawableSize());
  engine.setScreenSize(drawable);
  // --safe-area is in points, as the window's size is; a high-DPI screen has more pixels to each.
  const eng::Vec2 points(glm::max(window_->windowSize(), eng::IVec2(1)));
  engine.setSafeArea(options_.safeArea.scaled(drawable / points));
}

double WindowGame::secondsUntilDue() {
  const double game = session_->engine().secondsUntilNextDue();
  const double sound = audio_ ? audio_->secondsUntilNextStart() : game;
  return std::min({game, ads_->secondsUntilNextDue(), sound});
}

float WindowGame::waitWhileStill() {
  const double due = secondsUntilDue();
  if (due < sdl::FrameClock::kFrameSeconds) {
    input_->pump();
    return sdl::FrameClock::kMaxStepSeconds;
  }
  if (std::isinf(due)) {
    input_->waitForEvents(-1);  // a step after a long sleep is kept short: nothing was due
    return sdl::FrameClock::kMaxStepSeconds;
  }
  input_->waitForEvents(static_cast<int>(std::ceil(due * 1000)));
  return static_cast<float>(due) + sdl::FrameClock::kFrameSeconds;
}

void WindowGame::frame(bool fixedStep) {
  const bool hidden = window_->isHidden();
  eng::Engine& engine = session_->engine();
  float longest = sdl::FrameClock::kMaxStepSeconds;
  if (fixedStep) {
    input_->pump();
  } else if (hidden) {
    input_->waitForEvents(kHiddenWaitMs);
  } else if (still_) {
    longest = waitWhileStill();
  } else {
    input_->pump();
  }
  const float seconds = clock_.tick(longest);
  const eng::IVec2 drawable = window_->drawableSize();
  reportScreen();
  engine.step(fixedStep ? sdl::FrameClock::kFrameSeconds : seconds);
  if (audio_) audio_->update();
  const bool moves = sceneMoves(engine);
  still_ = !fixedStep && !moves && engine.secondsUntilNextDue() > 0 && !ads_->fullScreenShown();
  if (hidden) {
    if (fixedStep) clock_.pace();
    return;
  }
  // Unless it moves by itself, the scene is drawn only when its picture changed. A script draws
  // every frame.
  if (input_->takeRedrawNeeded()) shown_.forget();
  if (!shown_.needsDrawing(engine, *ads_, drawable, fixedStep || moves)) {
    if (!still_) clock_.pace();
    return;
  }
  renderer_->render(engine, drawable);
  renderer_->drawPicture(shown_.adsPicture(), drawable);
  window_->swap();
  ++framesDrawn_;
  shown_.drawn();
  // The frame is on screen once swapped: timed before the loop's pause to the next frame.
  noteFrameShown();
  clock_.pace();
}

bool WindowGame::recordFrame(const std::filesystem::path& file, std::string* error) {
  const eng::IVec2 drawable = window_->drawableSize();
  sdl::FrameRecorder recorder;
  renderer_->setDrawLog(&recorder);
  renderer_->render(session_->engine(), drawable);
  renderer_->drawPicture(shown_.adsPicture(), drawable);
  renderer_->setDrawLog(nullptr);
  eng::RgbaImage picture;
  if (!renderer_->readPixels(drawable, picture)) {
    *error = "cannot read the frame back to record it in " + file.string();
    return false;
  }
  return recorder.write(file, picture, error);
}

void WindowGame::noteFrameShown() {
  eng::Engine& engine = session_->engine();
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
  if (engine.scene().index() != sceneShown_) {
    // A scene's first frame is drawn: what its switch freed is not needed again soon.
    sceneShown_ = engine.scene().index();
    returnFreedMemory();
  }
}

void WindowGame::reportEnd() const {
  if (!options_.report) return;
  const long frames = session_->engine().time().frameCount;
  const double wall = stats::secondsSinceStart() - wallAtFirstFrame_;
  const double cpu = stats::cpuSeconds() - cpuAtFirstFrame_;
  std::fprintf(stderr,
               "closet: %ld frames, %ld drawn; resident memory %.1f MB, peak %.1f MB; CPU %.3f s, "
               "main thread %.3f s; since the first frame %.2f s of CPU in %.2f s (%.1f %% of a "
               "core)\n",
               frames, framesDrawn_, static_cast<double>(stats::residentKiB()) / 1024.0,
               static_cast<double>(stats::peakResidentKiB()) / 1024.0, stats::cpuSeconds(),
               stats::threadCpuSeconds(), cpu, wall, wall > 0 ? 100.0 * cpu / wall : 0.0);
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
    if (!options.recordFrame.empty() && !game.recordFrame(options.recordFrame, &error)) {
      std::fprintf(stderr, "closet: %s\n", error.c_str());
      return kBadInput;
    }
  }
  if (!script || options.stay)
    while (!game.quit()) game.frame(false);
  game.reportEnd();
  return closeStore(0);
}
