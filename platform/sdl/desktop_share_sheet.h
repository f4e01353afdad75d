#pragma once
// The desktop has no share sheet: a share is kept in the data folder instead. The picture stays
// where the game wrote it and the share's subject and text go beside it, in a text file of the
// same name ("screenshot.png" gets "screenshot.txt"); the player is told where to find them.

#include "engine/share_service.h"

namespace sdl {

class DesktopShareSheet : public eng::ShareService {
 public:
  /// False, after a warning, when the picture is missing or the text cannot be written.
  bool share(std::string_view subject, std::string_view text, const std::filesystem::path& file,
             std::string* told) override;
};

}  // namespace sdl
