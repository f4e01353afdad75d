#pragma once
// The game in a browser page: boots a GameSession on the page's canvas, touch, Web Audio, local
// storage (for the stored values and the analytics), vibration, the browser's tabs for links,
// its share sheet and the desktop window's simulated ads. Each frame is stepped by the real time
// it took, as in the desktop window, and drawn only when its picture changed.
//
// While the scene moves, a frame is played before each paint (about 60 a second). While it is
// still, the page asks the browser for no frame at all: it sleeps until input comes, the page
// changes size, the context comes back, or the game's next timed step or the ad network's next
// change is due (a timer, whose step runs at once: it draws only if the picture changed).
// Delayed sounds need no frame: Web Audio starts them on its own clock. A hidden page plays
// nothing and sets no timer.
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
#include "platform/sdl/shown_frame.h"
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

  /// Makes the canvas's context, boots the game and plays its first frame; false with `error`
  /// saying why.
  bool start(std::string* error);
  GameSession& session() { return *session_; }
  const sdl::SimulatedAdNetwork& ads() const { return ads_; }

 private:
  static int onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self);
  static int onAnimationFrame(double, void* self);
  static void onTimer(void* self);

  /// One frame, then the next one asked for (or none, while still). `longest`: the longest step
  /// the clock may take (FrameClock::tick).
  void play(float longest);
  /// The canvas fitted to the page, one step, and a picture if it changed.
  void frame(float longest);
  /// Something happened that the game must see: a frame before the next paint.
  void wake();
  /// After a frame: the next one before the next paint while the scene moves; while it is
  /// still, a timer for what is due next, or nothing.
  void scheduleNext();
  /// Seconds until the game's next timed step or the ads' next change; infinity when none.
  double secondsUntilDue();
  void cancelTimer();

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
  sdl::SimulatedAdNetwork ads_{headless::AdPolicy{}, [this] { wake(); }};
  std::unique_ptr<sdl::AdTouchShield> adShield_;
  WebAnalytics analytics_;
  WebUrlOpener urls_;
  WebShareSheet share_;
  std::unique_ptr<WebScreenCapture> capture_;
  std::unique_ptr<GameSession> session_;
  sdl::ShownFrame shown_;
  bool firstFrameShown_ = false;
  bool still_ = false;       ///< after the last step: nothing moves, nothing is due next frame
  bool hidden_ = false;      ///< the page is hidden: nothing is played
  bool frameAsked_ = false;  ///< an animation frame is asked for
  long timer_ = 0;           ///< the timer set for what is due next; 0 when none
  float timerLongest_ = sdl::FrameClock::kMaxStepSeconds;  ///< how long the timer's sleep is
};

}  // namespace web
