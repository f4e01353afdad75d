#pragma once
// Reads prefab and scene files (the format is described in prefab.h), and the palette their
// colours may name (palette.h). Resources calls it for
// AssetKind::Prefab; the content check and the tests call it on text directly.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "engine/prefab.h"

namespace eng {

/// The prefab in `text`, or null with `error` giving the JSON path of the first fault and what
/// is wrong ("children/2/components/0 (Storage).capacity: expected a whole number"). Component
/// types come from TypeRegistry; asset references are loaded through Resources.
std::shared_ptr<Prefab> parsePrefab(std::string_view text, std::string* error);

/// The prefab in `file`, as parsePrefab.
std::shared_ptr<Asset> loadPrefabFile(const std::filesystem::path& file, std::string* error);

/// The palette in `text` (engine/palette.h), or null with `error` naming the colour at fault.
std::shared_ptr<Asset> parsePalette(std::string_view text, std::string* error);
/// The palette in `file`, as parsePalette.
std::shared_ptr<Asset> loadPaletteFile(const std::filesystem::path& file, std::string* error);

/// Reads and parses a scene file and the prefab files it refers to (its "asset" paths that name
/// a .json file) on a worker thread, while the caller does other start-up work such as opening a
/// window. While one lives, loadPrefabFile takes those files' documents from it, waiting for the
/// worker when it has not got to a file yet, instead of reading them itself; what it reports on
/// a broken file is the same. One at a time; the destructor waits for the worker and drops the
/// documents no load took.
class PrefabReadAhead {
 public:
  /// `scene` is a resource path ("scenes/0") under `contentRoot`.
  PrefabReadAhead(const std::filesystem::path& contentRoot, const std::string& scene);
  ~PrefabReadAhead();
  PrefabReadAhead(const PrefabReadAhead&) = delete;
  PrefabReadAhead& operator=(const PrefabReadAhead&) = delete;

  /// How many files loads have taken from it so far.
  int taken() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace eng
