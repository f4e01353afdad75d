/*
 * Wires the platform services to a GameSession and runs the page's loop. wake() asks for an
 * animation frame and scheduleNext() may set a timer instead; both lead to play(), which steps and
 * perhaps draws one frame and then schedules the next. The flags hidden_, frameAsked_ and still_
 * decide whether anything is scheduled, so they have to be up to date before wake() or
 * scheduleNext() is called.
 */
#include "platform/web/web_game.h"

#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/engine.h"
#include "session/state_dump.h"
#include "session/stillness.h"

// page.js
extern "C" {
void closet_page_first_frame();
float closet_page_loader_share();
}

namespace web {

WebGame::~WebGame() {
  // The browser holds a raw pointer to this object, as does a pending timer; both are withdrawn
  // before the members go.
  emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
  cancelTimer();
}

bool WebGame::start(std::string* error) {
  canvas_ = WebCanvas::open([this] { wake(); }, error);
  if (!canvas_) return false;
  renderer_ = std::make_unique<sdl::GlRenderer>();
  if (!renderer_->init(error)) return false;
  std::string why;
  audio_ = WebAudioBackend::open(&why);
  if (!audio_) std::fprintf(stderr, "closet: playing without sound: %s\n", why.c_str());
  // The order matters from here: the input needs the canvas, the shield wraps the input, and the
  // capture needs both canvas and renderer.
  input_ = std::make_unique<PageInput>(*canvas_, &script_, [this] { wake(); });
  adShield_ = std::make_unique<sdl::AdTouchShield>(*input_, ads_);
  capture_ = std::make_unique<WebScreenCapture>(*canvas_, *renderer_, ads_);

  FrontEnd frontEnd;
  frontEnd.services = {.clock = &clock_,
                       .input = adShield_.get(),
                       .audio = audio_ ? static_cast<eng::AudioBackend*>(audio_.get()) : &silence_,
                       .haptics = &haptics_,
                       .ads = &ads_,
                       .analytics = &analytics_,
                       .urls = &urls_,
                       .share = &share_,
                       .capture = capture_.get()};
  frontEnd.script = &script_;
  frontEnd.nextAdOutcome = [this](bool rewarded) { ads_.setNextOutcome(rewarded); };
  BootOptions options;
  options.contentFolder = kContentFolder;
  options.dataFolder = kDataFolder;
  std::error_code ec;
  std::filesystem::create_directories(kDataFolder, ec);  // in memory: nothing can refuse it
  session_ = GameSession::boot(options, frontEnd, error);
  if (!session_) return false;
  // Size, loading bar and safe area are set before wake(), so the first step already has them.
  session_->engine().setScreenSize(eng::Vec2(canvas_->drawableSize()));
  // The loading scene's first frame shows the bar as the page's loader left it.
  session_->startLoadingBarAt(closet_page_loader_share());
  session_->engine().setSafeArea(canvas_->safeArea());
  replay::StateDump::addSection("adService", [this](eng::JsonWriter& w) { ads_.writeState(w); });
  emscripten_set_visibilitychange_callback(this, false, onVisibility);
  wake();
  return true;
}

void WebGame::play(float longest) {
  frame(longest);
  scheduleNext();
}

void WebGame::frame(float longest) {
  canvas_->fitToPage();
  eng::Engine& engine = session_->engine();
  const eng::IVec2 size = canvas_->drawableSize();
  engine.setScreenSize(eng::Vec2(size));
  engine.setSafeArea(canvas_->safeArea());
  engine.step(clock_.tick(longest));
  const bool moves = sceneMoves(engine);
  // All three are needed to sleep: a motionless scene, no step due at once, and no full-screen ad.
  still_ = !moves && engine.secondsUntilNextDue() > 0 && !ads_.fullScreenShown();
  // Handled before the drawing below, because objects made in the old context are gone and
  // rendering with them would show nothing.
  if (canvas_->takeRestored()) {
    renderer_->forgetContext();
    std::string error;
    if (!renderer_->init(&error))
      std::fprintf(stderr, "closet: cannot draw again: %s\n", error.c_str());
    shown_.forget();
  }
  if (canvas_->lost() || !shown_.needsDrawing(engine, ads_, size, moves)) return;
  renderer_->render(engine, size);
  renderer_->drawPicture(shown_.adsPicture(), size);
  shown_.drawn();
  if (!firstFrameShown_) {
    // Set once, so the page hears of the first picture actually drawn, not of the first step.
    firstFrameShown_ = true;
    closet_page_first_frame();
  }
}

double WebGame::secondsUntilDue() {
  return std::min(session_->engine().secondsUntilNextDue(), ads_.secondsUntilNextDue());
}

void WebGame::scheduleNext() {
  // A lost context is waited out: its coming back wakes the loop.
  if (hidden_ || frameAsked_ || canvas_->lost()) return;
  if (!still_) {
    wake();
    return;
  }
  cancelTimer();
  const double due = secondsUntilDue();
  // Neither the game nor the ads have anything timed, so no timer is set.
  if (std::isinf(due)) return;  // until input comes
  if (due < sdl::FrameClock::kFrameSeconds) {
    wake();
    return;
  }
  // The whole sleep counts as the step's time: the step it wakes for is then due.
  timerLongest_ = static_cast<float>(due) + sdl::FrameClock::kFrameSeconds;
  // Rounded up to whole milliseconds so that the timer does not fire before the step is due:
  // 0.2504 s gives 250.4, so 251 ms.
  timer_ = emscripten_set_timeout(onTimer, std::ceil(due * 1000), this);
}

void WebGame::wake() {
  // Several wake-ups before one paint share a single frame.
  if (hidden_ || frameAsked_) return;
  frameAsked_ = true;
  emscripten_request_animation_frame(onAnimationFrame, this);
}

void WebGame::cancelTimer() {
  if (timer_) emscripten_clear_timeout(timer_);
  timer_ = 0;
}

int WebGame::onAnimationFrame(double, void* data) {
  auto* self = static_cast<WebGame*>(data);
  // Cleared even if the page is hidden, or wake() would refuse every later request.
  self->frameAsked_ = false;
  if (self->hidden_) return 0;  // asked for before the page was hidden
  // Woken early from a timed sleep (input came), the step may still be as long as the sleep was.
  const float longest = self->timer_ ? self->timerLongest_ : sdl::FrameClock::kMaxStepSeconds;
  // Only after `longest` was chosen: cancelling zeroes timer_, which that choice reads.
  self->cancelTimer();
  self->play(longest);
  return 0;  // one frame; the next is asked for by scheduleNext()
}

void WebGame::onTimer(void* data) {
  auto* self = static_cast<WebGame*>(data);
  // The timer has fired, so its id is spent and must not be cleared later.
  self->timer_ = 0;
  if (!self->frameAsked_) self->play(self->timerLongest_);
}

int WebGame::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  auto* self = static_cast<WebGame*>(data);
  self->input_->focusChanged(!e->hidden);
  // Set before the step below, so a wake() during it asks for no frame, and before the wake() on
  // return, which would otherwise do nothing.
  self->hidden_ = e->hidden;
  if (e->hidden) {
    self->cancelTimer();
    self->session_->engine().step(self->clock_.tick());
  } else {
    self->wake();
  }
  return 0;
}

}  // namespace web
