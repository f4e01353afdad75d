// The replay script parser on any text: a script is parsed or refused with a message that
// names its line, never anything else.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "session/level_replay.h"
#include "session/replay_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const bool registered = (registerLevelTargets(), true);
  (void)registered;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto commands = replay::parse(text, "fuzz.txt", &error);
  if (!commands && error.rfind("fuzz.txt:", 0) != 0) std::abort();  // a refusal names the line
  return 0;
}
