#pragma once
// The game in a browser page: boots a GameSession on the page's canvas, touch, Web Audio, local
// storage (for the stored values and the analytics), vibration, the browser's tabs for links,
// its share sheet and the desktop window's simulated ads, and plays one frame each time the
// browser is about to paint (about 60 times a second while the page is shown, never while it is
// hidden). Each frame is stepped by the real time it took, as in the desktop window.
//
// Hidden and shown again, the page tells the game it lost and gained focus, as a phone app is
// told when it leaves and returns to the foreground; the frame that delivers the loss is played
// at once, because no frame comes while the page is hidden.

#include <memory>
#include <string>

#include "engine/scripted_input.h"
#include "platform/headless/null_audio_backend.h"
#include "platform/sdl/ad_touch_shield.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/simulated_ad_network.h"
#include "platform/web/page_input.h"
#include "platform/web/vibration_haptics.h"
#include "platform/web/web_analytics.h"
#include "platform/web/web_audio_backend.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_screen_capture.h"
#include "platform/web/web_share_sheet.h"
#include "platform/web/web_url_opener.h"
#include "session/game_session.h"

struct EmscriptenVisibilityChangeEvent;

namespace web {

/// Where the page's data file puts the game's content.
inline constexpr const char* kContentFolder = "/content";
/// The game's data folder, in the page's memory: it holds only the pictures being shared (the
/// stored values and the analytics are in the browser's storage) and goes with the page.
inline constexpr const char* kDataFolder = "/data";

class WebGame {
 public:
  WebGame() = default;
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  /// Makes the canvas's context, boots the game; false with `error` saying why.
  bool start(std::string* error);
  /// One frame: the canvas fitted to the page, one step, one picture.
  void frame();
  GameSession& session() { return *session_; }
  const sdl::SimulatedAdNetwork& ads() const { return ads_; }

 private:
  static int onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self);

  // The platform services, made before the session and torn down after it.
  std::unique_ptr<WebCanvas> canvas_;
  std::unique_ptr<sdl::GlRenderer> renderer_;
  std::unique_ptr<WebAudioBackend> audio_;
  headless::NullAudioBackend silence_;  ///< the output when the browser has no Web Audio
  eng::ScriptedInput script_;
  std::unique_ptr<PageInput> input_;
  sdl::FrameClock clock_;
  VibrationHaptics haptics_;
  // Ads: the window's simulated network, drawn over the game and taking the touches on it.
  sdl::SimulatedAdNetwork ads_{headless::AdPolicy{}};
  std::unique_ptr<sdl::AdTouchShield> adShield_;
  WebAnalytics analytics_;
  WebUrlOpener urls_;
  WebShareSheet share_;
  std::unique_ptr<WebScreenCapture> capture_;
  std::unique_ptr<GameSession> session_;
  bool shown_ = false;  ///< the first frame has been drawn
};

}  // namespace web
