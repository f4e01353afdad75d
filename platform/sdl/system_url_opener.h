#pragma once
// Links open in the desktop's browser. SDL hands the address to the system's opener as one
// argument, without a shell, so nothing in it runs as a command. Only web and store addresses
// are passed on.

#include "engine/url_opener.h"

namespace sdl {

class SystemUrlOpener : public eng::UrlOpener {
 public:
  bool open(std::string_view url) override;
};

}  // namespace sdl
