#pragma once
// The state dump of the replay tool: one JSON object with stable keys. The frame, the scene
// index and every stored key come first; each part of the game adds its own section.

#include <functional>
#include <string>

namespace eng {
class Engine;
class JsonWriter;
}  // namespace eng

namespace replay {

class StateDump {
 public:
  /// Writes the value of top-level key `key` in the current engine's dump; sections appear in the
  /// order added, and a key added again replaces its section.
  using Section = std::function<void(eng::JsonWriter&)>;
  static void addSection(std::string key, Section section);

  static std::string write(eng::Engine& engine);
};

}  // namespace replay
