/*
 * Declares the button's fields, runs its click bindings and converts a binding to and from its
 * content form. The vector codec calls encode and decode here once per entry of `onClick`, so
 * loading fills the list that runOnClick() later walks. A binding is a list of two or three
 * values, and its length alone tells whether it has an argument.
 */
#include "engine/ui/button.h"

#include "engine/node.h"
#include "engine/ui/canvas_group.h"

namespace eng {

const TypeInfo& Button::Type() {
  static const TypeInfo type = describe<Button>("Button")
                                   .field("interactable", &Button::interactable)
                                   .field("onClick", &Button::onClick)
                                   .field("disabledColor", &Button::disabledColor);
  return type;
}

bool Button::isInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::inherited(node()).interactable;
}

void Button::runOnClick() {
  // A bound operation may rewire this button or destroy it; the bindings of this click stand.
  const std::vector<ButtonCall> calls = onClick;
  // Each handle is read just before its call, so a target destroyed by an earlier binding is
  // skipped.
  for (const ButtonCall& call : calls)
    if (Component* target = call.target.get()) target->callOperation(call.operation, call.argument);
}

FieldValue FieldCodec<ButtonCall>::encode(const ButtonCall& call) {
  // A missing target is still written, as a null Object*, which keeps the operation name in second
  // place.
  FieldList out{FieldValue(static_cast<Object*>(call.target.get())), FieldValue(call.operation)};
  std::visit(
      [&out](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        // Numbers widen to the types FieldValue stores: an int 3 goes out as a long long and
        // decode brings it back as an int.
        if constexpr (std::is_same_v<A, int>) {
          out.emplace_back(static_cast<long long>(a));
        } else if constexpr (std::is_same_v<A, float>) {
          out.emplace_back(static_cast<double>(a));
        } else if constexpr (!std::is_same_v<A, std::monostate>) {
          // An empty argument adds nothing, leaving a list of two.
          out.emplace_back(a);
        }
      },
      call.argument);
  return out;
}

bool FieldCodec<ButtonCall>::decode(const FieldValue& v, ButtonCall& out, std::string* why) {
  const auto* list = std::get_if<FieldList>(&v.value);
  if (!list || list->size() < 2 || list->size() > 3)
    return codec_detail::fail(why, "[target component, operation name, optional argument]");
  // Filled aside and moved out at the end, so a refused value leaves `out` as it was.
  ButtonCall call;
  const FieldValue& target = (*list)[0];
  if (auto* o = std::get_if<Object*>(&target.value)) {
    call.target = dynamic_cast<Component*>(*o);
    // The cast gives null both for a null reference, which is accepted, and for an object that is
    // no component; testing `*o` tells them apart.
    if (*o && !call.target) return codec_detail::fail(why, "a component as the binding's target");
  } else if (!std::holds_alternative<std::monostate>(target.value)) {
    return codec_detail::fail(why, "a component reference as the binding's target");
  }
  const auto* op = std::get_if<std::string>(&(*list)[1].value);
  if (!op || op->empty())
    return codec_detail::fail(why, "an operation name as the binding's second entry");
  call.operation = *op;
  // With two entries the argument stays monostate, and an operation that takes a parameter then
  // receives a default value.
  if (list->size() == 3) {
    const auto& arg = (*list)[2].value;
    if (auto* b = std::get_if<bool>(&arg)) {
      call.argument = *b;
    } else if (auto* i = std::get_if<long long>(&arg)) {
      call.argument = static_cast<int>(*i);
    } else if (auto* d = std::get_if<double>(&arg)) {
      call.argument = static_cast<float>(*d);
    } else if (auto* s = std::get_if<std::string>(&arg)) {
      call.argument = *s;
    } else {
      return codec_detail::fail(why, "true/false, a number or a text as the binding's argument");
    }
  }
  out = std::move(call);
  return true;
}

}  // namespace eng
