#include "platform/sdl/system_url_opener.h"

#include <SDL.h>

#include <string>

#include "engine/log.h"

namespace sdl {
namespace {

/// Characters a shell gives a meaning to, beyond what a web address needs.
constexpr std::string_view kShellMetacharacters = "`$;|&<>\\\"'{}^*";

/// The address as a log line may show it: cut short, control characters written as \xNN.
std::string shown(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : url.substr(0, 80)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return url.size() > 80 ? out + "..." : out;
}

}  // namespace

bool isOpenableAddress(std::string_view url, std::string* why) {
  // A file: or other scheme could start a local program; links are web pages.
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    *why = "not a web address (http or https)";
    return false;
  }
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7f) {
      *why = "it holds a space or a control character";
      return false;
    }
    if (kShellMetacharacters.find(c) != std::string_view::npos) {
      *why = std::string("it holds the shell metacharacter '") + c + "'";
      return false;
    }
  }
  return true;
}

bool SystemUrlOpener::open(std::string_view url) {
  std::string why;
  if (!isOpenableAddress(url, &why)) {
    eng::Log::error("not opening \"" + shown(url) + "\": " + why);
    return false;
  }
  if (SDL_OpenURL(std::string(url).c_str()) != 0) {
    eng::Log::warn("could not open \"" + shown(url) + "\": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace sdl
