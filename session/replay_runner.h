#pragma once
// Plays a parsed replay script on a running game: pointer commands become scripted input,
// waits step the engine at 60 Hz, dumps write the state. Headless, a frame is one engine step;
// the window front end passes its own frame (events, step, draw, show) so a script runs there
// at the same 1/60 s a frame.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui_lookup.h"
#include "session/replay_script.h"

class GameSession;
namespace eng {
class Engine;
class RectTransform;
class ScriptedInput;
}  // namespace eng

namespace replay {

class Runner {
 public:
  /// One frame of the front end; it must step the engine exactly once, by 1/60 s.
  using FrameStep = std::function<void()>;

  /// `step` empty: the session's own step, by its front end's clock.
  explicit Runner(GameSession& session, FrameStep step = {});

  /// Runs every command; false with `error` naming the line when one cannot be carried out or
  /// when content errors (Resources::contentErrors) have occurred: the run stops at the frame
  /// that found them.
  bool run(const std::vector<Command>& commands, std::string_view fileName, std::string* error);

  /// Writes the state dump to `file`; false with a reason.
  bool dump(const std::filesystem::path& file, std::string* error);

 private:
  /// A target is first scrolled into view (its revealer), by drags as a finger makes them.
  bool resolve(const Point& p, eng::Vec2& out, std::string* why);
  /// Drags the scroll views `element` lies in until it is in view; false with the reason when
  /// they cannot bring it there. `name` names it in the reason.
  bool bringIntoView(const eng::RectTransform& element, const std::string& name, std::string* why);
  /// Down at `drag.from` for one frame, a move every frame to `drag.to`, up for one frame.
  void drag(const eng::FingerDrag& drag);
  /// Steps up to `n` frames, fewer once there are content errors or the game has quit.
  void frames(long n);

  /// Down for one frame, then up for one frame, at `p`.
  void tap(eng::Vec2 p);

  GameSession& session_;
  eng::Engine& engine_;
  eng::ScriptedInput& input_;
  FrameStep step_;
};

}  // namespace replay
