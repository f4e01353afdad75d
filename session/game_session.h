#pragma once
// One run of the game: the engine, its input, the stored values and the content, booted into
// the loading scene. The headless runner, the window front end and the tests all start here.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/scripted_input.h"
#include "platform/headless/headless_screen_capture.h"
#include "platform/headless/null_audio_backend.h"
#include "platform/headless/recorded_analytics.h"
#include "platform/headless/scripted_ads.h"

struct BootOptions {
  std::filesystem::path dataFolder;     ///< empty: the default data folder
  std::filesystem::path contentFolder;  ///< empty: the content folder of this build
  /// Stores this closet as the current one and marks the tutorial done before the boot.
  std::optional<int> closet;
  headless::AdPolicy ads;  ///< which ads the ad service has, and when
  /// Makes the run's ad service before scene 0 loads; empty: the headless scripted one.
  std::function<std::unique_ptr<headless::ScriptedAds>(eng::Engine&, const headless::AdPolicy&)>
      makeAds = {};
};

class GameSession {
 public:
  /// Opens the store, registers the game's types, points Resources at the content folder and
  /// loads scene 0. Null with `error` when the game cannot start: no content folder, or content
  /// errors while loading scene 0 (those are written to the log as they are found).
  static std::unique_ptr<GameSession> boot(const BootOptions& options, std::string* error);
  ~GameSession();

  eng::Engine& engine() { return engine_; }
  eng::ScriptedInput& input() { return input_; }
  headless::NullAudioBackend& audio() { return audio_; }
  headless::RecordedAnalytics& analytics() { return analytics_; }
  headless::ScriptedAds& ads() { return *ads_; }

 private:
  GameSession() = default;
  eng::Engine engine_;
  eng::ScriptedInput input_;
  headless::NullAudioBackend audio_;
  headless::HeadlessScreenCapture capture_;
  headless::RecordedAnalytics analytics_;
  std::unique_ptr<headless::ScriptedAds> ads_;
};

/// The content folder this build was made with.
std::filesystem::path defaultContentFolder();
