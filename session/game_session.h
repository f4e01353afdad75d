#pragma once
// One run of the game: the engine on the front end's platform services, the stored values and
// the content, booted into the loading scene. Every front end (the window, the headless runner,
// the tests) starts here; the session itself knows no front end.
//
// The session puts a recorder between the game and each service whose use the state dump lists
// (sounds, haptics, analytics, ads, links opened, shares), so a dump reads the same in every
// front end.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/platform_services.h"
#include "engine/prefab_loader.h"
#include "session/session_records.h"

namespace eng {
class ScriptedInput;
}

struct BootOptions {
  std::filesystem::path dataFolder;     ///< empty: the default data folder
  std::filesystem::path contentFolder;  ///< empty: the content folder of this build
  /// Stores this closet as the current one and marks the tutorial done before the boot.
  std::optional<int> closet;
};

/// What a front end hands the session. The front end owns all of it and keeps it alive for as
/// long as the session runs.
struct FrontEnd {
  /// `clock`, `input` and `audio` are required; any other service may be missing.
  eng::PlatformServices services;
  /// Where the replay tool queues its touches; `services.input` must deliver them.
  eng::ScriptedInput* script = nullptr;
  /// The replay's `ad reward|decline`: how the next rewarded ad shown ends.
  std::function<void(bool rewarded)> nextAdOutcome;
};

class GameSession {
 public:
  /// Opens the store, registers the game's types, points Resources at the content folder and
  /// loads scene 0. Null with `error` when the game cannot start: no content folder, a front end
  /// without clock, input or audio, or content errors while loading scene 0 (those are written
  /// to the log as they are found).
  static std::unique_ptr<GameSession> boot(const BootOptions& options, const FrontEnd& frontEnd,
                                           std::string* error);
  /// Starts reading scene 0's files on another thread, for a front end to open its window
  /// meanwhile; boot() takes them from it while it lives.
  static std::unique_ptr<eng::PrefabReadAhead> readAhead(const BootOptions& options);
  ~GameSession();

  eng::Engine& engine() { return engine_; }
  /// One frame, as long as the front end's clock says.
  void step();
  /// Before the first step: the front end has shown `share` (0 to 1) of the wait already (the
  /// page's own loader, its download), so the loading scene's bar starts there, not empty.
  void startLoadingBarAt(float share);
  eng::ScriptedInput& input() { return *frontEnd_.script; }
  void setNextAdOutcome(bool rewarded) {
    if (frontEnd_.nextAdOutcome) frontEnd_.nextAdOutcome(rewarded);
  }

  const RecordingAudio& sounds() const { return audio_; }
  const RecordingHaptics& haptics() const { return haptics_; }
  const RecordingAnalytics& analytics() const { return analytics_; }
  const RecordingAds& ads() const { return ads_; }
  const RecordingLinks& links() const { return links_; }
  const RecordingShare& shares() const { return share_; }
  SessionRecords records() const { return {audio_, haptics_, analytics_, ads_, links_, share_}; }

 private:
  explicit GameSession(const FrontEnd& frontEnd);
  FrontEnd frontEnd_;
  RecordingAudio audio_;
  RecordingHaptics haptics_;
  RecordingAnalytics analytics_;
  RecordingAds ads_;
  RecordingLinks links_;
  RecordingShare share_;
  eng::Engine engine_;
};

/// The content folder this build was made with.
std::filesystem::path defaultContentFolder();
