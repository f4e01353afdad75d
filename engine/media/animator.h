#pragma once
// Plays keyframe clips (animation_clip.h) on its node's local transform through a small state
// machine: named states, each showing one clip; transitions from a state (or from any state) to
// another when a trigger is set; and an optional follow-on state once a non-looping clip has
// played through. Clips run in game time.
//
// The animator enters `entryState` (the first state when empty) when it wakes. play(name) jumps
// to a state at once, at its clip's start. setTrigger(name) raises a trigger; the next update
// takes the first listed transition from the current state with that trigger and uses the
// trigger up. A trigger no transition takes stays raised until one does, or until
// resetTrigger(name).
//
// Content: states are [name, clip name, next state], transitions [from, trigger, to] with ""
// as `from` meaning any state; a state without a clip ("") holds the pose it has.

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/component.h"
#include "engine/media/animation_clip.h"

namespace eng {

struct AnimatorState {
  std::string name;
  std::string clip;  ///< a clip of the animator's `clips` by name; empty: no motion
  std::string next;  ///< where it goes once a non-looping clip has finished; empty: it stays
  static constexpr auto kMembers =
      std::tuple{member("name", &AnimatorState::name), member("clip", &AnimatorState::clip),
                 member("next", &AnimatorState::next)};
};

struct AnimatorTransition {
  std::string from;  ///< empty: from any state
  std::string trigger;
  std::string to;
  static constexpr auto kMembers = std::tuple{member("from", &AnimatorTransition::from),
                                              member("trigger", &AnimatorTransition::trigger),
                                              member("to", &AnimatorTransition::to)};
};

class Animator : public ComponentOf<Animator> {
 public:
  static const TypeInfo& Type();

  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string entryState;

  /// Jumps to the state now (its clip from the start); an unknown name is reported and ignored.
  void play(std::string_view state);
  void setTrigger(std::string_view trigger);
  void resetTrigger(std::string_view trigger);
  bool isTriggerSet(std::string_view trigger) const;

  /// Empty before the animator has entered any state.
  const std::string& currentState() const { return current_; }
  /// Seconds spent in the current state.
  float stateTime() const { return time_; }
  /// The current state's clip still moves the node: it loops, or has not played to its end.
  bool isMoving() const;

 protected:
  void onEnable() override;
  void onDisable() override;
  void awake() override;
  void update() override;

 private:
  // For operations by name, which take one text.
  void Play(std::string state) { play(state); }
  void SetTrigger(std::string trigger) { setTrigger(trigger); }

  const AnimatorState* findState(std::string_view name) const;
  const AnimationClip* clipOf(const AnimatorState& state) const;
  void enter(const AnimatorState& state);
  void applyPose();

  std::string current_;
  float time_ = 0;
  std::vector<std::string> triggers_;
};

}  // namespace eng
