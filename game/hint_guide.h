#pragma once
// The hand that shows a hint's move in the game scene: the tutorial's hand, its pulse on a tap
// and its drag on a swipe, over a list of steps (tap the storage, tap the basket, swipe over the
// cells; or tap Undo and swipe over the items to take back). The steps play in turn and start
// over until the player's next touch, which hides the hand. A swipe's points are taken at the
// start of its step, so the hand follows a camera that has moved since; a tap's every frame,
// so it stays on a button that slides in.
//
// The component sits on an always active node of an overlay canvas; its `pointer` child (the
// ripple, then the hand over it) is what is placed, shown and hidden, its world position being
// its screen point.

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/sequence.h"

class HintGuide : public eng::ComponentOf<HintGuide> {
 public:
  static const eng::TypeInfo& Type();

  eng::Handle<eng::Node> pointer;  ///< the hand and the ripple; hidden while no guide shows
  eng::Handle<eng::Node> hand;
  eng::Handle<eng::Node> ripple;

  struct Step {
    std::string target;  ///< what the hand points at: "storage", "basket", "undo", "cells"
    /// The screen points of the step, taken when it starts: one for a tap, more for a swipe.
    std::function<std::vector<eng::Vec2>()> points;
  };
  /// Plays `steps` in turn, over and over, until the next touch; replaces a guide showing.
  void Show(std::vector<Step> steps);
  /// Hides the hand and ends the guide.
  void Hide();

  bool shown() const;
  /// What the hand points at now, empty while no guide shows.
  const std::string& pointsAt() const { return pointsAt_; }
  /// The hand's screen point now.
  eng::Vec2 screenPoint() const;

 protected:
  void update() override;

 private:
  eng::Sequence playSteps();
  eng::Sequence tap(std::function<std::vector<eng::Vec2>()> target);
  eng::Sequence swipe(std::vector<eng::Vec2> along);
  void stopTweens();

  std::vector<Step> steps_;
  std::string pointsAt_;
  /// The frame the guide began: a touch that went down then is the one that asked for it.
  long shownFrame_ = -1;
};
