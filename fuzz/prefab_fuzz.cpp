// The prefab and scene loader on any text, with every component type of the game registered
// and asset references resolved against the real content folder.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/asset_loaders.h"
#include "engine/log.h"
#include "engine/prefab_loader.h"
#include "engine/resources.h"
#include "session/game_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const bool ready = [] {
    eng::Log::setSink([](eng::LogLevel, std::string_view) {});  // refusals are expected
    registerGameTypes();
    registerEngineLoaders();
    eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
    return true;
  }();
  (void)ready;
  std::string error;
  const auto prefab =
      eng::parsePrefab(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!prefab && error.empty()) std::abort();  // every refusal says what is wrong
  return 0;
}
