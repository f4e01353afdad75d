#pragma once
// A UI button. A press that starts on the button (or on an element inside it, such as its
// label) and is released over the same button is a click, unless the press turned into a drag
// of a scroll view first. A click runs the `onClick` bindings in order: each names a target
// component, one of its declared operations and an optional argument, and is called by name
// through the type system, so content can wire a button to any component. A binding whose
// target is gone is skipped.
//
// A button is itself a touch target over its rectangle (with or without an image) and is the
// selectable the event system selects on a press. It takes presses only while interactable:
// its own flag, and every canvas group above it interactable (canvas_group.h).
//
// A button whose own flag is off is drawn dimmed: the renderer multiplies the colours of the
// button and everything inside it by `tint()`, which is `disabledColor` then and white
// otherwise. (A canvas group that only stops touches for a moment, as a fading panel's does,
// leaves the look alone.)
//
// Content form of a binding: a list [component reference, "OperationName", argument], the
// argument optional (true/false, a whole number, a number or a text).

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/type_info.h"

namespace eng {

struct ButtonCall {
  Handle<Component> target;
  std::string operation;
  OpArg argument;
};

class Button final : public ComponentOf<Button> {
 public:
  static const TypeInfo& Type();

  bool interactable = true;
  std::vector<ButtonCall> onClick;
  /// The tint of a button that takes no presses: greyed and half see-through.
  Color disabledColor{0.62f, 0.62f, 0.62f, 0.6f};

  /// What the button and its contents are drawn multiplied by.
  Color tint() const { return interactable ? Color(1) : disabledColor; }

  /// Active and enabled, its own flag set and every canvas group above it interactable.
  bool isInteractable() const;
  /// Runs the bindings, as a click does (the event system checks isInteractable first).
  void runOnClick();
};

// How a binding is stored in content and copied by instantiation: the target is remapped like
// any other reference inside a prefab.
template <>
struct FieldCodec<ButtonCall> {
  static FieldValue encode(const ButtonCall& call);
  static bool decode(const FieldValue& v, ButtonCall& out, std::string* why);
};
template <>
struct RefTraits<ButtonCall> {
  /// A component of any type: the content names the type next to the node path.
  static RefTarget target() { return {RefTarget::ComponentRef, nullptr, {}}; }
  static bool isList() { return false; }
  static void remap(ButtonCall& call, const RefRemap& map) {
    if (Component* c = call.target.get()) call.target = static_cast<Component*>(map(c));
  }
};

}  // namespace eng
