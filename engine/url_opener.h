#pragma once
// Opening a link in the device's browser or store app (store pages, social pages, the privacy
// policy). The front end's implementation hands the address to the system without a shell, so
// no part of it is ever run as a command. Main thread only.

#include <string_view>

namespace eng {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// False when the system could not be asked to open it.
  virtual bool open(std::string_view url) = 0;
};

/// The current engine's opener, or null when its front end has none.
UrlOpener* urlOpener();

}  // namespace eng
