#pragma once
// Plays a parsed replay script on a running game: pointer commands become scripted input,
// waits step the engine at 60 Hz, dumps write the state.

#include <filesystem>
#include <string>
#include <vector>

#include "app/replay_script.h"

class GameSession;
namespace eng {
class Engine;
}
namespace headless {
class ScriptedInput;
}

namespace replay {

class Runner {
 public:
  explicit Runner(GameSession& session);

  /// Runs every command; false with `error` naming the line when one cannot be carried out or
  /// when content errors (Resources::contentErrors) have occurred: the run stops at the frame
  /// that found them.
  bool run(const std::vector<Command>& commands, std::string_view fileName, std::string* error);

  /// Writes the state dump to `file`; false with a reason.
  bool dump(const std::filesystem::path& file, std::string* error);

 private:
  bool resolve(const Point& p, eng::Vec2& out, std::string* why) const;
  /// Steps up to `n` frames, fewer once there are content errors.
  void frames(long n);

  /// Down for one frame, then up for one frame, at `p`.
  void tap(eng::Vec2 p);

  GameSession& session_;
  eng::Engine& engine_;
  headless::ScriptedInput& input_;
};

}  // namespace replay
