#pragma once
// Assets by resource path: `Resources::Load<Prefab>("_Fridges/3")` reads content/_Fridges/3.json
// the first time it is asked for and hands out the same shared asset for the rest of the run.
//
// A resource path is relative to the content folder, uses '/' and has no extension; each asset
// kind has a loader and the file extensions it reads (prefabs: ".json"; sounds, images and video
// frames register theirs when their loaders exist). Paths that are empty, absolute, contain ".."
// or a backslash, or whose file resolves (symlinks included) outside the content folder are
// refused.
//
// Every failure (refused path, missing file, bad content) is a content error: it is written
// with Log::error, naming the file and what is wrong, and kept in `contentErrors()` so that the
// headless runner can stop. A failed load returns null and is tried again when asked again.
// Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.h"

namespace eng {

/// Reads one asset file. On bad content: null, with `error` saying where and what is wrong
/// (the file name is added by Resources).
using AssetLoader =
    std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string* error)>;

class Resources {
 public:
  /// The folder resource paths are relative to ("content" until set); forgets cached assets.
  static void setContentRoot(std::filesystem::path root);
  static const std::filesystem::path& contentRoot();

  /// The loader for one kind and the extensions it reads, tried in order; replaces an earlier one.
  static void registerLoader(AssetKind kind, std::vector<std::string> extensions,
                             AssetLoader loader);

  /// The asset at `path` ("_Fridges/3"), loaded once and cached; null after a reported error.
  template <class A>
  static AssetRef<A> Load(std::string_view path) {
    return std::dynamic_pointer_cast<const A>(load(A::kAssetKind, path));
  }
  /// As Load; with `error` the failure is handed to the caller instead of being reported (a
  /// prefab that refers to the asset reports it as its own, with the field that refers).
  static AssetRef<Asset> load(AssetKind kind, std::string_view path, std::string* error = nullptr);

  /// Whether `path` names a file of this kind that Load would read (loaded or not); nothing is
  /// loaded or reported.
  static bool exists(AssetKind kind, std::string_view path);

  /// Writes a content error and keeps it.
  static void reportContentError(std::string message);
  /// Every content error of the run so far, oldest first.
  static const std::vector<std::string>& contentErrors();
  static void clearContentErrors();

  /// Forgets every cached asset (end of a session, tests); assets still held stay valid.
  static void clearCache();
};

}  // namespace eng
