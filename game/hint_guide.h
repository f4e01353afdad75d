#pragma once
// The hand that shows a hint's move in the game scene: the tutorial's hand, its pulse on a tap
// and its drag on a swipe, over a list of steps (tap the storage, tap the basket, swipe over the
// cells; or tap Undo and swipe over the items to take back). The steps play in turn and start
// over until the player's next touch, which hides the hand. A touch that does what the first
// step asks (a tap on its button, storage or basket) carries the guide on instead: once the game
// has taken it and the view has come to rest, the hand shows the steps left from there, so that
// a step in a view the player is not in yet (the storage, behind Back) is shown only once the
// player is there. A swipe's points are taken at the
// start of its step, so the hand follows a camera that has moved since; a tap's every frame,
// so it stays on a button that slides in. Each step's hand takes the pose (hand_pose.h) that
// leaves every other control the player may want uncovered: turned, mirrored, smaller, or its
// fingertip moved within the button it taps.
//
// The component sits on an always active node of an overlay canvas; its `pointer` child (the
// ripple, then the hand over it) is what is placed, shown and hidden, its world position being
// its screen point.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/sequence.h"
#include "game/hand_pose.h"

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
    /// Where a tap's fingertip may lie instead (the button it presses); none: on the point.
    std::function<std::optional<eng::Rect>()> area;
    /// The screen rectangles of the other controls, which the hand must leave uncovered.
    std::function<std::vector<eng::Rect>()> keepClear;
    /// Where a touch does what the step asks (its button, the storage, the basket in the bar's
    /// view); none for a swipe, which any touch ends.
    std::function<std::optional<eng::Rect>()> touchedIn;
  };
  /// How the guide goes on after a touch that does its first step: `settled` holds once the game
  /// has come to rest (no camera moving), and `steps` are those left from there.
  struct Onward {
    std::function<bool()> settled;
    std::function<std::vector<Step>()> steps;
  };
  /// Plays `steps` in turn, over and over, until the next touch; replaces a guide showing. A
  /// touch on the first step's target goes on with `onward`.
  void Show(std::vector<Step> steps, Onward onward = {});
  /// Hides the hand and ends the guide.
  void Hide();

  /// Whether the hand shows; it is hidden while the guide waits for the game to take a touch
  /// that carries it on.
  bool shown() const;
  /// What the hand points at now, empty while no guide shows.
  const std::string& pointsAt() const { return pointsAt_; }
  /// The hand's screen point now.
  eng::Vec2 screenPoint() const;
  /// The pose the hand is drawn in now, and the screen rectangle its picture covers.
  const hand_pose::Pose& pose() const { return pose_; }
  eng::Rect handRect() const;
  /// The square round the ripple's ring grown as far as the pose lets it, where the hand is now.
  eng::Rect ringRect() const;

 protected:
  void update() override;

 private:
  eng::Sequence playSteps();
  /// After a touch on the first step's target: the hand away until the game has settled, then
  /// the steps left.
  eng::Sequence goOn();
  eng::Sequence tap(Step step);
  eng::Sequence swipe(Step step, std::vector<eng::Vec2> along);
  void stopTweens();
  /// Takes the pose that shows `path` clear of the step's other controls, and puts it on.
  void takePose(const Step& step, const std::vector<eng::Vec2>& path);
  hand_pose::Picture picture() const;

  std::vector<Step> steps_;
  Onward onward_;
  bool goingOn_ = false;
  std::string pointsAt_;
  hand_pose::Pose pose_;
  /// The frame the guide began: a touch that went down then is the one that asked for it.
  long shownFrame_ = -1;
};
