#pragma once
// The device's share sheet: the player sends a subject, a text and one file (a screenshot in the
// data folder) to an app of their choice. A sheet may answer at once (the desktop's) or later,
// once the player has picked an app or closed it (a browser's). Main thread only.

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class ShareService {
 public:
  virtual ~ShareService() = default;
  /// False when the sheet could not be offered (no such file, nothing to share with). `told`,
  /// when given, gets what the player should be told of where the share went or why it failed
  /// (a desktop has no sheet: it keeps the file and says where), or is left empty. It is shown
  /// on the toast's pill: a short sentence, in words a player knows, with no file path.
  virtual bool share(std::string_view subject, std::string_view text,
                     const std::filesystem::path& file, std::string* told) = 0;
  /// True while the share offered last is still on screen, waiting for the player. Once it is
  /// not, `told` gets what the player should be told of what became of it (or is left alone).
  /// A sheet that answers in share() is never still open.
  virtual bool stillOpen(std::string* told) {
    (void)told;
    return false;
  }
};

/// The current engine's share sheet, or null when its front end has none.
ShareService* shareService();

}  // namespace eng
