#include "app/window_front_end.h"

#include <cstdio>
#include <memory>

#include "app/game_session.h"
#include "app/process_stats.h"
#include "app/replay_runner.h"
#include "engine/audio_backend.h"
#include "engine/screen_capture.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/mixer_audio_backend.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_input.h"
#include "platform/sdl/window_screen_capture.h"

namespace {

constexpr int kBadInput = 2;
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

 private:
  const Options& options_;
  std::unique_ptr<sdl::Window> window_;
  std::unique_ptr<sdl::GlRenderer> renderer_;
  std::unique_ptr<sdl::MixerAudioBackend> audio_;
  std::unique_ptr<sdl::WindowScreenCapture> capture_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<sdl::WindowInput> input_;
  sdl::FrameClock clock_;
  double wallAtFirstFrame_ = -1;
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
  session_ = GameSession::boot(
      {options_.dataFolder, options_.contentFolder, options_.closet, options_.ads}, &error);
  if (!session_) {
    std::fprintf(stderr, "closet: %s\n", error.c_str());
    return false;
  }
  eng::Engine& engine = session_->engine();
  capture_ = std::make_unique<sdl::WindowScreenCapture>(*window_, *renderer_);
  eng::installScreenCapture(capture_.get());
  // The session's silent backend stays installed when there is no device; with one, it still
  // records every sound for the state dump.
  std::string why;
  audio_ = sdl::MixerAudioBackend::open(&session_->audio(), &why);
  if (audio_) {
    eng::installAudioBackend(audio_.get());
  } else {
    std::fprintf(stderr, "closet: no audio device: playing without sound (%s)\n", why.c_str());
  }
  input_ = std::make_unique<sdl::WindowInput>(*window_, &session_->input());
  engine.setInputSource(input_.get());
  engine.setScreenSize(eng::Vec2(window_->drawableSize()));
  return true;
}

void WindowGame::frame(bool fixedStep) {
  const bool hidden = window_->isHidden();
  if (hidden && !fixedStep) {
    input_->waitForEvents(kHiddenWaitMs);
  } else {
    input_->pump();
  }
  const float seconds = clock_.tick();
  eng::Engine& engine = session_->engine();
  const eng::IVec2 drawable = window_->drawableSize();
  engine.setScreenSize(eng::Vec2(drawable));
  engine.step(fixedStep ? sdl::FrameClock::kFrameSeconds : seconds);
  if (audio_) audio_->update();
  if (hidden) {
    if (fixedStep) clock_.pace();
    return;
  }
  renderer_->render(engine, drawable);
  window_->swap();
  clock_.pace();
  if (wallAtFirstFrame_ < 0) {
    wallAtFirstFrame_ = stats::secondsSinceStart();
    cpuAtFirstFrame_ = stats::cpuSeconds();
    if (options_.report)
      std::fprintf(stderr, "closet: first frame shown %.0f ms after the process started\n",
                   wallAtFirstFrame_ * 1000);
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
  return 0;
}
