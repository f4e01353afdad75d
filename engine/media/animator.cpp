/*
 * Runs a node's clips as a state machine: the name in current_ picks the state, the state picks
 * the clip, and time_ says how far into it the pose is sampled. Every state change goes through
 * enter(), which restarts time_ and applies the first pose at once. Each update advances time_,
 * then tries the follow-on state, then the triggers, and samples the pose itself unless a trigger
 * changed the state.
 */
#include "engine/media/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/enabled_components.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/time.h"

namespace eng {
namespace {
// Frame times do not add up exactly in binary; an end reached to within rounding is reached.
constexpr float kSlack = 1e-5f;
}  // namespace

const TypeInfo& Animator::Type() {
  static const TypeInfo type = describe<Animator>("Animator")
                                   .field("clips", &Animator::clips)
                                   .field("states", &Animator::states)
                                   .field("transitions", &Animator::transitions)
                                   .field("entryState", &Animator::entryState)
                                   .op("Play", &Animator::Play)
                                   .op("SetTrigger", &Animator::SetTrigger);
  return type;
}

const AnimatorState* Animator::findState(std::string_view name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationClip* Animator::clipOf(const AnimatorState& state) const {
  if (state.clip.empty()) return nullptr;
  for (const AnimationClip& c : clips)
    if (c.name == state.clip) return &c;
  return nullptr;
}

void Animator::enter(const AnimatorState& state) {
  current_ = state.name;
  time_ = 0;
  // A state with no clip stays quiet; only a clip name that matches nothing is reported. The state
  // is entered either way.
  if (!state.clip.empty() && !clipOf(state))
    Log::warn("Animator on '" + node().name + "': state \"" + state.name + "\" names clip \"" +
              state.clip + "\", which it does not have");
  applyPose();
}

void Animator::play(std::string_view name) {
  if (const AnimatorState* s = findState(name)) return enter(*s);
  Log::warn("Animator on '" + node().name + "' has no state \"" + std::string(name) + "\"");
}

void Animator::setTrigger(std::string_view trigger) {
  if (!isTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::resetTrigger(std::string_view trigger) { std::erase(triggers_, trigger); }

bool Animator::isTriggerSet(std::string_view trigger) const {
  return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

void Animator::awake() {
  if (states.empty()) return;
  if (entryState.empty()) return enter(states.front());
  play(entryState);
}

void Animator::update() {
  const AnimatorState* state = findState(current_);
  if (!state) return;
  time_ += Time::deltaTime();
  const AnimationClip* clip = clipOf(*state);
  // Only a non-looping clip hands over to `next`. A clip of length 2 counts as finished from about
  // 1.99999 s on, and the new state starts at 0, so time past the end is dropped.
  if (clip && !clip->loop && !state->next.empty() && time_ >= clip->length() - kSlack) {
    if (const AnimatorState* next = findState(state->next)) enter(*next);
  }
  // current_ may already be the follow-on state here, so a trigger can move the animator on again
  // in the same update.
  for (const AnimatorTransition& t : transitions) {
    if ((!t.from.empty() && t.from != current_) || !isTriggerSet(t.trigger)) continue;
    const AnimatorState* to = findState(t.to);
    // Skipping before the reset keeps the trigger raised for a later transition whose target
    // exists.
    if (!to) continue;
    resetTrigger(t.trigger);
    return enter(*to);
  }
  applyPose();
}

bool Animator::isMoving() const {
  const AnimatorState* state = findState(current_);
  const AnimationClip* clip = state ? clipOf(*state) : nullptr;
  return clip && (clip->loop || time_ < clip->length());
}

void Animator::applyPose() {
  const AnimatorState* state = findState(current_);
  const AnimationClip* clip = state ? clipOf(*state) : nullptr;
  if (!clip) return;
  const float length = clip->length();
  // A looping clip wraps: at 5 s a clip of length 2 is sampled at 1 s. Length 0 is kept out of
  // fmod, which would give NaN.
  const float t = clip->loop && length > 0 ? std::fmod(time_, length) : time_;
  Node& n = node();
  if (!clip->position.empty()) n.setLocalPosition(sampleTrack(clip->position, t));
  if (!clip->rotation.empty()) n.setLocalEulerAngles(sampleTrack(clip->rotation, t));
  if (!clip->scale.empty()) n.setLocalScale(sampleTrack(clip->scale, t));
}

void Animator::onEnable() { EnabledComponents<Animator>::add(this); }
void Animator::onDisable() { EnabledComponents<Animator>::remove(this); }

}  // namespace eng
