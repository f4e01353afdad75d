/*
 * Chooses, prepares and remembers the folder for the game's files. Choosing and preparing need no
 * engine, so they can run before one exists. The chosen path is then kept in the current engine's
 * registry, so setting it needs a running engine, while reading it without one gives an empty
 * path.
 */
#include "engine/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/engine.h"

namespace eng {
namespace {

constexpr const char* kFolderName = "tidy-closet";

std::filesystem::path fromEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::filesystem::path(value) : std::filesystem::path();
}

/// The engine's data folder: it belongs to the run, so it goes with its engine.
struct PersistentDataPath {
  std::filesystem::path folder;
};

bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

std::filesystem::path defaultDataFolder() {
  // An unset variable gives an empty path, which is not absolute, so it falls through like a
  // relative one: "data" with HOME=/home/u yields /home/u/.local/share/tidy-closet.
  if (auto xdg = fromEnv("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / kFolderName;
  if (auto home = fromEnv("HOME"); !home.empty()) return home / ".local" / "share" / kFolderName;
  return {};
}

bool ensureDataFolder(const std::filesystem::path& folder, std::string* error) {
  if (folder.empty()) {
    return fail(error, "no data folder: neither XDG_DATA_HOME nor HOME is set");
  }
  const std::string name = "data folder " + folder.string();
  std::error_code ec;
  const auto status = std::filesystem::status(folder, ec);
  // A missing folder is no error here; it goes on to be created.
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    return fail(error, name + " exists but is not a directory");
  }
  std::filesystem::create_directories(folder, ec);
  // The error code decides, because create_directories also returns false when the folder already
  // exists.
  if (ec) return fail(error, name + " cannot be created: " + ec.message());
  // Write and search permission is what creating the database and its journal needs.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return fail(error, name + " is not writable: " + std::strerror(errno));
  }
  return true;
}

std::filesystem::path persistentDataPath() {
  if (!Engine::exists()) return {};
  const auto* entry = Engine::current().registry().find<PersistentDataPath>();
  return entry ? entry->folder : std::filesystem::path();
}

void setPersistentDataPath(std::filesystem::path folder) {
  Engine::current().registry().get<PersistentDataPath>().folder = std::move(folder);
}

}  // namespace eng
