#pragma once
// Pops a cheer image (or text) in whenever its node becomes active: from scale 0 up to 1 over a
// second while it rocks between +7 and -7 degrees, and hides the node again `wait` seconds (game
// time) after the activation. Activating it again after it hid itself runs the whole pop-in
// again; an activation while a hide is pending replaces that hide.

#include "engine/component.h"

class CheerAnim : public eng::ComponentOf<CheerAnim> {
 public:
  static const eng::TypeInfo& Type();

  /// How long the node stays visible after each activation, in seconds.
  float wait = 3.1f;

 protected:
  void onEnable() override;

 private:
  eng::Sequence animateText();
  eng::Sequence hideCheerText();

  eng::SequenceHandle hideCourutine;  ///< the pending hide, or none
};
