#pragma once
// The browser's share sheet (share_sheet.js). Where the browser can share a picture
// (navigator.share with a file, as a phone's browser can), the picture and the text go to the
// system's sheet, and the share is open until the player has picked an app or closed it.
// Elsewhere the picture is offered as a download and the text is copied to the clipboard. The
// toast then says which of them happened; a sheet the player closed tells nothing.

#include "engine/share_service.h"

namespace web {

class WebShareSheet : public eng::ShareService {
 public:
  /// The toasts: sent to an app, and the download with and without the text copied.
  static constexpr const char* kShared = "Shared";
  static constexpr const char* kDownloadedAndCopied = "Picture downloaded, text copied";
  static constexpr const char* kDownloaded = "Picture downloaded";

  /// False, after a warning, when the picture cannot be read.
  bool share(std::string_view subject, std::string_view text, const std::filesystem::path& file,
             std::string* told) override;
  bool stillOpen(std::string* told) override;
};

}  // namespace web
