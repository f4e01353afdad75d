#pragma once
// Reads prefab and scene files (the format is described in prefab.h), and the palette their
// colours may name (palette.h). Resources calls it for
// AssetKind::Prefab; the content check and the tests call it on text directly.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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

}  // namespace eng
