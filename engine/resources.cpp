/*
 * Turns an asset kind and a resource path into a loaded asset: fileOf finds the file under the
 * content root, loadUncached runs the kind's loader on it, and Resources::load caches the result.
 * The helpers pass failures up as text, and load decides whether to report that text or hand it to
 * its caller. A loader may call load again for the assets it refers to, so the shared State can be
 * used and changed while a load is still under way.
 */
#include "engine/resources.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/log.h"
#include "engine/prefab_loader.h"

namespace eng {
namespace {

struct KindLoader {
  std::vector<std::string> extensions;
  AssetLoader load;
};

using Key = std::pair<AssetKind, std::string>;

struct State {
  std::filesystem::path root = "content";
  std::map<AssetKind, KindLoader> loaders{{AssetKind::Prefab, {{".json"}, loadPrefabFile}},
                                          {AssetKind::Palette, {{".json"}, loadPaletteFile}}};
  // Holds strong references, so an asset lives until the cache is cleared and its last outside
  // holder lets go. Failures are not entered.
  std::map<Key, std::shared_ptr<const Asset>> cache;
  std::set<Key> loading;  ///< being loaded now: a reference back to one of these is a cycle
  std::vector<std::string> errors;
};

// Never destroyed: cached prefabs hold nodes, whose destructors need the object table, and
// statics are torn down in no order we could rely on.
State& state() {
  static State* s = new State;
  return *s;
}

/// Why `path` may not name a resource, or empty when it may.
std::string refusal(std::string_view path) {
  if (path.empty()) return "it is empty";
  // Joining an absolute path with operator/ drops the left side, so the content root would vanish
  // from the result.
  if (path.front() == '/') return "it is absolute";
  // Matches anywhere, so a harmless name such as "a..b" is refused too.
  if (path.find("..") != std::string_view::npos) return "it contains \"..\"";
  if (path.find('\\') != std::string_view::npos) return "it contains a backslash";
  if (path.find('\0') != std::string_view::npos) return "it contains a NUL character";
  return {};
}

/// Whether `file` (canonical) lies inside `root` (canonical).
bool inside(const std::filesystem::path& file, const std::filesystem::path& root) {
  // Compares whole path components, not characters: for root /a/content, the file /a/content2/x
  // differs at "content2" and is outside. The second test below rejects the root itself.
  auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return r == root.end() && f != file.end();
}

std::string inQuotes(std::string_view s) {
  std::string out = "\"";
  out.append(s).push_back('"');
  return out;
}

/// The file that holds the asset at `path`, as found and as it is to be shown in messages.
struct Found {
  std::filesystem::path real;  ///< canonical
  std::string shown;
  const AssetLoader* load = nullptr;
};

/// Where the asset at `path` is, or nothing with `error`.
std::optional<Found> fileOf(AssetKind kind, const std::string& path, std::string* error) {
  State& s = state();
  if (std::string why = refusal(path); !why.empty()) {
    *error = "resource path " + inQuotes(path) + " is refused: " + why +
             " (resource paths are relative to the content folder " + s.root.generic_string() + ")";
    return std::nullopt;
  }
  auto loader = s.loaders.find(kind);
  if (loader == s.loaders.end()) {
    *error = "resource " + inQuotes(path) + ": no loader for this kind of asset";
    return std::nullopt;
  }
  std::filesystem::path file;
  std::error_code ec;
  for (const std::string& ext : loader->second.extensions) {
    // The extension is appended, not substituted, so "a.b" looks for "a.b.json". The first
    // extension with an existing file wins.
    std::filesystem::path candidate = s.root / (path + ext);
    if (std::filesystem::exists(candidate, ec)) {
      file = std::move(candidate);
      break;
    }
  }
  if (file.empty()) {
    std::string looked;
    for (const std::string& ext : loader->second.extensions)
      looked += (looked.empty() ? "" : " or ") + (s.root / (path + ext)).generic_string();
    *error = "missing resource " + inQuotes(path) + ": there is no " + looked;
    return std::nullopt;
  }
  const std::string shown = file.generic_string();
  std::error_code fileEc, rootEc;
  // Resolves symlinks on both sides, so the containment test sees the file's real place. A path
  // that cannot be resolved counts as outside.
  const std::filesystem::path real = std::filesystem::canonical(file, fileEc);
  const std::filesystem::path realRoot = std::filesystem::canonical(s.root, rootEc);
  if (fileEc || rootEc || !inside(real, realRoot)) {
    *error =
        shown + ": refused: the file lies outside the content folder " + s.root.generic_string();
    return std::nullopt;
  }
  // A folder named like "x.json" passes the existence test above and is stopped here.
  if (!std::filesystem::is_regular_file(real, ec)) {
    *error = shown + ": not a file";
    return std::nullopt;
  }
  // The loader pointer goes into the map's entry, which stays in place when loaders for other
  // kinds are added.
  return Found{real, shown, &loader->second.load};
}

/// The loaded asset, or null with `error` (a whole message, file name first).
std::shared_ptr<const Asset> loadUncached(AssetKind kind, const std::string& path,
                                          std::string* error) {
  State& s = state();
  const std::optional<Found> found = fileOf(kind, path, error);
  if (!found) return nullptr;
  // An asset enters the cache only once it is complete. If A refers to B and B to A, the second
  // request for A therefore misses the cache, arrives here and fails instead of recursing without
  // end.
  if (s.loading.contains({kind, path})) {
    *error = found->shown + ": refers back to itself through the assets it refers to";
    return nullptr;
  }
  s.loading.insert({kind, path});
  std::string why;
  std::shared_ptr<Asset> asset = (*found->load)(found->real, &why);
  // Erased before the result is judged, so a failed load can be tried again without looking like a
  // cycle.
  state().loading.erase({kind, path});
  // The kind is checked here because the cache is keyed by it: an asset of the wrong kind would
  // otherwise be handed out for this key from then on.
  if (!asset || asset->kind() != kind) {
    *error =
        found->shown + ": " + (why.empty() ? "the loader made no asset of the right kind" : why);
    return nullptr;
  }
  // Set while the asset is still mutable; callers get it as const.
  asset->path = path;
  return asset;
}

}  // namespace

void Resources::setContentRoot(std::filesystem::path root) {
  state().root = std::move(root);
  // Cache keys are relative to the root, so old entries would answer for files of the previous
  // folder.
  state().cache.clear();
}

const std::filesystem::path& Resources::contentRoot() { return state().root; }

void Resources::registerLoader(AssetKind kind, std::vector<std::string> extensions,
                               AssetLoader loader) {
  // Assets of this kind that are already cached stay as they are; the new loader serves later
  // misses.
  state().loaders[kind] = {std::move(extensions), std::move(loader)};
}

AssetRef<Asset> Resources::load(AssetKind kind, std::string_view path, std::string* error) {
  Key key{kind, std::string(path)};
  if (auto it = state().cache.find(key); it != state().cache.end()) return it->second;
  std::string why;
  std::shared_ptr<const Asset> asset = loadUncached(kind, key.second, &why);
  if (!asset) {
    if (error) {
      *error = std::move(why);
    } else {
      reportContentError(std::move(why));
    }
    return nullptr;
  }
  // Reached after the loader has returned, so the assets it loaded along the way are cached before
  // this one.
  state().cache.emplace(std::move(key), asset);
  return asset;
}

bool Resources::exists(AssetKind kind, std::string_view path) {
  // A cached asset counts even if its file has gone since, because load would still return it.
  if (state().cache.contains({kind, std::string(path)})) return true;
  std::string unused;
  return fileOf(kind, std::string(path), &unused).has_value();
}

void Resources::reportContentError(std::string message) {
  // Logged first, since the next line moves the message away.
  Log::error(message);
  state().errors.push_back(std::move(message));
}

const std::vector<std::string>& Resources::contentErrors() { return state().errors; }

void Resources::clearContentErrors() { state().errors.clear(); }

void Resources::clearCache() { state().cache.clear(); }

}  // namespace eng
