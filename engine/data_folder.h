#pragma once
// The game's data folder: where the prefs database, the analytics log and screenshots live.
// The front end picks it (its own default below, or a folder named on the command line) and
// makes sure it exists before anything is written there.

#include <filesystem>
#include <string>

namespace eng {

/// `$XDG_DATA_HOME/tidy-closet`, else `$HOME/.local/share/tidy-closet`. A relative
/// `$XDG_DATA_HOME` is ignored, as the XDG rules ask. Empty when neither variable gives a place.
std::filesystem::path defaultDataFolder();

/// Creates `folder` with its parents if needed and checks that it is a directory this process
/// can create files in. On failure returns false and, if `error` is given, sets it to a message
/// naming the folder and the reason, e.g. "data folder /x/tidy-closet cannot be created: Not a
/// directory".
bool ensureDataFolder(const std::filesystem::path& folder, std::string* error);

/// The running game's data folder, where it writes the files it makes at run time (the shared
/// screenshots); set once at boot. Empty before that, or with no engine running.
std::filesystem::path persistentDataPath();
void setPersistentDataPath(std::filesystem::path folder);

}  // namespace eng
