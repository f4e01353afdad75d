#include "platform/sdl/desktop_share_sheet.h"

#include <system_error>

#include "engine/log.h"
#include "engine/whole_file.h"

namespace sdl {

bool DesktopShareSheet::share(std::string_view subject, std::string_view text,
                              const std::filesystem::path& file, std::string* told) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    eng::Log::warn("share: " + file.string() + " does not exist; nothing was shared");
    return false;
  }
  std::filesystem::path note = file;
  note.replace_extension(".txt");
  // Written whole, so a note is never half one share and half another.
  std::string why;
  if (!eng::writeWholeFile(note, std::string(subject) + "\n\n" + std::string(text), &why)) {
    eng::Log::warn("share: " + why + "; nothing was shared");
    if (told) *told = "The share could not be saved";
    return false;
  }
  // The player knows the game's folder, not its path; the log has the path.
  eng::Log::dev("share: saved " + file.string() + " and " + note.filename().string());
  if (told) *told = "Saved to the game's folder as " + file.filename().string();
  return true;
}

}  // namespace sdl
