#include "platform/web/web_game.h"

#include <emscripten/html5.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/engine.h"
#include "session/state_dump.h"

// page.js
extern "C" void closet_page_first_frame();

namespace web {

WebGame::~WebGame() { emscripten_set_visibilitychange_callback(nullptr, false, nullptr); }

bool WebGame::start(std::string* error) {
  canvas_ = WebCanvas::open(error);
  if (!canvas_) return false;
  renderer_ = std::make_unique<sdl::GlRenderer>();
  if (!renderer_->init(error)) return false;
  std::string why;
  audio_ = WebAudioBackend::open(&why);
  if (!audio_) std::fprintf(stderr, "closet: playing without sound: %s\n", why.c_str());
  input_ = std::make_unique<PageInput>(*canvas_, &script_);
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
  session_->engine().setScreenSize(eng::Vec2(canvas_->drawableSize()));
  session_->engine().setSafeArea(canvas_->safeArea());
  replay::StateDump::addSection("adService", [this](eng::JsonWriter& w) { ads_.writeState(w); });
  emscripten_set_visibilitychange_callback(this, false, onVisibility);
  return true;
}

void WebGame::frame() {
  canvas_->fitToPage();
  eng::Engine& engine = session_->engine();
  engine.setScreenSize(eng::Vec2(canvas_->drawableSize()));
  engine.setSafeArea(canvas_->safeArea());
  session_->step();
  if (canvas_->takeRestored()) {
    std::string error;
    if (!renderer_->init(&error))
      std::fprintf(stderr, "closet: cannot draw again: %s\n", error.c_str());
  }
  if (canvas_->lost()) return;
  renderer_->render(engine, canvas_->drawableSize());
  renderer_->drawPicture(ads_.picture(), canvas_->drawableSize());
  if (!shown_) {
    shown_ = true;
    closet_page_first_frame();
  }
}

int WebGame::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  auto* self = static_cast<WebGame*>(data);
  self->input_->focusChanged(!e->hidden);
  if (e->hidden) self->session_->step();
  return 0;
}

}  // namespace web
