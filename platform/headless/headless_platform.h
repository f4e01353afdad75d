#pragma once
// The front end with no window: exactly 1/60 s a frame, input only from the script, silent audio
// that keeps real voices' time, ads ready as the policy says, a plain picture for screenshots.
// No haptics, analytics, links or share sheet: the session records what the game asked of them.

#include "engine/scripted_input.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_screen_capture.h"
#include "platform/headless/null_audio_backend.h"
#include "platform/headless/scripted_ads.h"
#include "session/game_session.h"

namespace headless {

class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(AdPolicy ads = {}) : ads_(ads) {}
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  /// The bundle for GameSession::boot; this platform must outlive the session.
  FrontEnd frontEnd() {
    FrontEnd f;
    f.services.clock = &clock_;
    f.services.input = &input_;
    f.services.audio = &audio_;
    f.services.ads = &ads_;
    f.services.capture = &capture_;
    f.script = &input_;
    f.nextAdOutcome = [this](bool rewarded) { ads_.setNextOutcome(rewarded); };
    return f;
  }

  NullAudioBackend& audio() { return audio_; }
  ScriptedAds& ads() { return ads_; }

 private:
  HeadlessClock clock_;
  eng::ScriptedInput input_;
  NullAudioBackend audio_;
  ScriptedAds ads_;
  HeadlessScreenCapture capture_;
};

}  // namespace headless

namespace headless {

/// A game session on a headless platform of its own: how the headless runner, the tests and the
/// benchmarks boot the game. Reads like a pointer to its session.
class HeadlessGame {
 public:
  HeadlessGame() = default;
  explicit operator bool() const { return session_ != nullptr; }
  GameSession* operator->() const { return session_.get(); }
  GameSession& operator*() const { return *session_; }
  HeadlessPlatform& platform() const { return *platform_; }
  /// Ends the session, then its platform.
  void reset() {
    session_.reset();
    platform_.reset();
  }

 private:
  friend HeadlessGame boot(const BootOptions&, AdPolicy, std::string*);
  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<GameSession> session_;  // declared last: it goes before its platform
};

/// Boots the game headless; empty, with `error`, when it cannot start (GameSession::boot).
HeadlessGame boot(const BootOptions& options, AdPolicy ads, std::string* error);

}  // namespace headless
