/*
 * Writes a share's subject and text to a note beside the picture. The picture is checked first,
 * then the note is written to a temporary file and renamed into place; a failed write or rename
 * logs a warning, removes the temporary file and returns false.
 */
#include "platform/sdl/desktop_share_sheet.h"

#include <fstream>
#include <system_error>

#include "engine/log.h"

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
  // Written whole under another name and renamed over the old note, so a note is never half one
  // share and half another.
  std::filesystem::path partial = note;
  // In the note's own folder, so the rename stays within one file system.
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << subject << "\n\n" << text;
    // Closed before the test, so that an error in flushing the last bytes is caught too.
    out.close();
    if (!out) {
      eng::Log::warn("share: cannot write " + partial.string() + "; nothing was shared");
      std::filesystem::remove(partial, ec);
      return false;
    }
  }
  std::filesystem::rename(partial, note, ec);
  if (ec) {
    eng::Log::warn("share: cannot write " + note.string() + " (" + ec.message() +
                   "); nothing was shared");
    std::filesystem::remove(partial, ec);
    return false;
  }
  if (told) *told = "Saved to " + file.string();
  return true;
}

}  // namespace sdl
