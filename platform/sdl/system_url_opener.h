#pragma once
// Links open in the desktop's browser. SDL hands the address to the system's opener as one
// argument, without a shell, and only an address the game's link rule accepts
// (engine/web_address.h). A refused address is logged and not opened.

#include "engine/url_opener.h"

namespace sdl {

class SystemUrlOpener : public eng::UrlOpener {
 public:
  bool open(std::string_view url) override;
};

}  // namespace sdl
