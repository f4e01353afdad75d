/*
 * Carries out a parsed replay script command by command. Each pointer command changes the scripted
 * input and then steps at least one frame, so the game sees every press, move and release in a
 * frame of its own. Named targets and buttons are first dragged into view, then turned into a
 * pixel point, because the dragging moves them. All stepping goes through one loop that ends early
 * on content errors or a quit, and the command loop turns content errors into a failure that names
 * the script line.
 */
#include "session/replay_runner.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/screen_capture.h"
#include "engine/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_lookup.h"
#include "engine/whole_file.h"
#include "session/game_session.h"
#include "session/replay_targets.h"
#include "session/state_dump.h"

namespace replay {

Runner::Runner(GameSession& session, FrameStep step)
    : session_(session),
      engine_(session.engine()),
      input_(session.input()),
      step_(std::move(step)) {
  // The default step captures `this`, so the Runner has to stay where it was built for as long as
  // it steps.
  if (!step_) step_ = [this] { session_.step(); };
}

void Runner::tap(eng::Vec2 p) {
  input_.down(p);
  frames(1);
  input_.up();
  frames(1);
}

void Runner::drag(const eng::FingerDrag& d) {
  input_.down(d.from);
  frames(1);
  constexpr int kMoves = 12;
  // Counting from 1 to 12 makes the last move land on `d.to`: a drag from x = 100 to x = 220 moves
  // 10 pixels a frame and takes 14 frames with the press and the release.
  for (int i = 1; i <= kMoves; ++i) {
    input_.move(d.from + (d.to - d.from) * (static_cast<float>(i) / kMoves));
    frames(1);
  }
  input_.up();
  frames(1);
}

bool Runner::bringIntoView(const eng::RectTransform& element, const std::string& name,
                           std::string* why) {
  // More drags than the longest list needs; each moves most of a view.
  constexpr int kMostDrags = 40;
  // A view that something else moves (the bar scrolling to a basket just selected) takes the
  // finger again once it has settled; one that still does not move is at its end.
  constexpr int kSettleFrames = 30;
  constexpr int kMostStalls = 2;
  // The frames stepped by a drag can destroy the element, so it is held by a handle and tested
  // again after each drag.
  eng::Handle<eng::RectTransform> watched(const_cast<eng::RectTransform*>(&element));
  for (int i = 0, stalls = 0; i < kMostDrags && watched; ++i) {
    const auto next = eng::dragIntoView(*watched, why, name);
    // No further drag means either that the element is in view or that it cannot be brought there;
    // only the second leaves a reason, so `why` must be non-null and empty on entry.
    if (!next) return why->empty();
    const eng::Vec2 before = eng::screenRect(*watched).center();
    drag(*next);
    // A drag that shifted the element by a pixel or more counts as progress and the next follows
    // at once. Otherwise it is a stall: the first two wait 30 frames each, the third gives up.
    // Stalls add up over the whole call and are not reset by progress.
    if (!watched || glm::distance(eng::screenRect(*watched).center(), before) >= 1) continue;
    if (++stalls > kMostStalls) {
      *why = name + " lies beyond the end of its scroll view";
      return false;
    }
    frames(kSettleFrames);
  }
  if (!watched) {
    *why = name + " went away while its view was dragged";
  } else {
    *why = name + " is still out of view after " + std::to_string(kMostDrags) + " drags";
  }
  return false;
}

bool Runner::resolve(const Point& p, eng::Vec2& out, std::string* why) {
  if (p.target.empty()) {
    out = p.pixels;
    return true;
  }
  // Scrolling comes before resolving, since a point taken earlier would be where the element lay
  // before the drags.
  const Targets::Reveal reveal = Targets::reveal(p.target);
  if (reveal.element && !bringIntoView(*reveal.element, reveal.name, why)) {
    *why = "target " + quotedWord(p.target) + ": " + *why;
    return false;
  }
  auto resolved = Targets::resolve(p.target, why);
  if (!resolved) return false;
  out = *resolved;
  return true;
}

namespace {
bool contentFailed() { return !eng::Resources::contentErrors().empty(); }
}  // namespace

void Runner::frames(long n) {
  // Both conditions are tested before every step, so the run stops at the frame that raised them.
  // A quit is no failure: later commands still run but step nothing.
  for (long i = 0; i < n && !contentFailed() && !engine_.quitRequested(); ++i) step_();
}

bool Runner::dump(const std::filesystem::path& file, std::string* error) {
  std::string why;
  if (eng::writeWholeFile(file, StateDump::write(engine_), &why)) return true;
  if (error) *error = "cannot write the state dump: " + why;
  return false;
}

bool Runner::run(const std::vector<Command>& commands, std::string_view fileName,
                 std::string* error) {
  for (const Command& c : commands) {
    std::string why;
    eng::Vec2 a, b;
    bool ok = true;
    switch (c.kind) {
      case Command::Wait:
        frames(replay::framesFor(c.seconds));
        break;
      case Command::Frames:
        frames(c.frames);
        break;
      case Command::Down:
      case Command::Move:
      case Command::Tap:
        ok = resolve(c.from, a, &why);
        // This leaves the switch with `ok` false before any input is sent, and the check below the
        // switch reports it.
        if (!ok) break;
        if (c.kind == Command::Move) {
          input_.move(a);
        } else {
          input_.down(a);
        }
        frames(1);
        if (c.kind == Command::Tap) {
          input_.up();
          frames(1);
        }
        break;
      case Command::Up:
        input_.up();
        frames(1);
        break;
      case Command::Swipe: {
        // Both ends are resolved before the finger goes down, because resolving may itself press
        // and drag.
        ok = resolve(c.from, a, &why) && resolve(c.to, b, &why);
        if (!ok) break;
        input_.down(a);
        frames(1);
        // At least one step keeps the division below valid and still takes the finger to `b` when
        // the duration rounds to no frames. Half a second gives 30 moves.
        const long steps = std::max(1L, replay::framesFor(c.seconds));
        for (long i = 1; i <= steps; ++i) {
          input_.move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
          frames(1);
        }
        input_.up();
        frames(1);
        break;
      }
      case Command::Focus:
        input_.focus(c.gained);
        frames(1);
        break;
      case Command::Dump:
        ok = dump(c.file, &why);
        break;
      case Command::Screenshot:
        ok = eng::captureScreenToPng(c.file, &why);
        break;
      case Command::Press: {
        const eng::Button* button = eng::findButton(c.name);
        const auto* rect = button ? button->node().getComponent<eng::RectTransform>() : nullptr;
        // A button that is not found, or has no rectangle, passes here, so that the press point
        // lookup below decides and gives the reason.
        ok = !rect || bringIntoView(*rect, "\"" + c.name + "\"", &why);
        std::optional<eng::Vec2> p;
        if (ok) p = eng::buttonPressPoint(c.name, &why);
        ok = ok && p;
        if (ok) tap(*p);
        if (!ok) why = "press " + quotedWord(c.name) + ": " + why;
        break;
      }
      case Command::Ad:
        session_.setNextAdOutcome(c.rewarded);
        break;
    }
    // The frame loop ends silently on content errors; here they become a failure, unless the
    // command already failed with a reason of its own.
    if (ok && contentFailed()) {
      why = "stopped: the content has errors (reported above)";
      ok = false;
    }
    if (!ok) {
      if (error) *error = std::string(fileName) + ":" + std::to_string(c.line) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace replay
