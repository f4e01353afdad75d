#pragma once
// Named screen points of the replay script ("@closet", "@storage:2", ...). Each family is
// registered by the part of the game that knows where its things are on the screen.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace eng {
class RectTransform;
}

namespace replay {

class Targets {
 public:
  /// Resolves the arguments after the family name ("2" for "@storage:2", "" for "@closet")
  /// to a screen point, or nothing with a reason (no such storage, not on screen ...).
  using Resolver = std::function<std::optional<eng::Vec2>(std::string_view args, std::string* why)>;

  /// What a finger first scrolls into view before it touches a target of a family ("@basket:8"
  /// lies in the basket bar): the element, and how messages name it ("basket 8"); null element
  /// when there is nothing to scroll (the target is then resolved as it is).
  struct Reveal {
    const eng::RectTransform* element = nullptr;
    std::string name;
  };
  using Revealer = std::function<Reveal(std::string_view args)>;

  /// `family` without the '@' ("storage").
  static void add(std::string family, Resolver resolver);
  static void addRevealer(std::string family, Revealer revealer);
  /// What to scroll into view before resolving `target`; an empty reveal for a family without.
  static Reveal reveal(std::string_view target);
  /// Whether the family of `target` ("@storage:2") is registered.
  static bool knows(std::string_view target, std::string* why);
  static std::optional<eng::Vec2> resolve(std::string_view target, std::string* why);
};

}  // namespace replay
