#pragma once
// The event system turns the primary pointer into UI presses, clicks and drags, once per frame
// at the UI events stage (before collider events and updates), after laying out every canvas.
// One per scene: the first one enabled does the work; others report themselves and wait.
//
// A press goes to the topmost touch target under the pointer (ui_raycast.h); the button it lies
// in (the target itself or its nearest ancestor with a button) becomes the pressed button.
// The selected element: a press on an interactable button selects it; a press anywhere else
// (another element, empty screen, a 3D object) clears it. The selection stays after release,
// so the game can tell that the last press went to the UI (its input step ignores frames while
// something is selected). A click is a release over the pressed button while it is
// interactable. A press inside a scroll view that moves `pixelDragThreshold` pixels or more
// becomes a drag of the scroll view and no longer clicks.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"

namespace eng {

class EventSystem : public ComponentOf<EventSystem> {
 public:
  static const TypeInfo& Type();

  int pixelDragThreshold = 10;

  /// The event system at work in the scene, or null.
  static EventSystem* current();

  /// The selected element's node, or null.
  Node* currentSelected() const;
  void setSelected(Node* node);
  /// Whether a touch target lies under the pointer now.
  bool isPointerOverUI() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void process();
  void press(Vec2 at);
  void release(Vec2 at);
  void hold(Vec2 at);

  int hook_ = 0;
  Handle<Node> selected_;
  Handle<Button> pressed_;
  Handle<ScrollRect> dragTarget_;
  bool dragging_ = false;
  Vec2 pressPosition_{0};
};

}  // namespace eng
