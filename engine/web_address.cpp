/*
 * Decides whether a link may be opened, and renders addresses for log lines. The check goes from
 * length to scheme to each remaining character, then to the host and port cut out of the rest; the
 * first rule broken supplies the reason and ends it. The address is judged exactly as given, with
 * nothing decoded or rewritten.
 */
#include "engine/web_address.h"

#include <utility>

namespace eng {
namespace {

/// Characters a shell gives a meaning to, beyond what a web address needs.
constexpr std::string_view kShellMetacharacters = "`$;|&<>\\\"'{}^*";

// Bytes from 0x80 up fail either way: as a signed char they are negative, as an unsigned one too
// large.
bool isPrintableAscii(char c) { return c > ' ' && c < 0x7f; }

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

bool refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

}  // namespace

bool isOpenableWebAddress(std::string_view url, std::string* why) {
  if (url.size() > kMaxWebAddressLength) {
    return refuse(why, "it is longer than " + std::to_string(kMaxWebAddressLength) + " characters");
  }
  // A file: or other scheme could start a local program; links are web pages.
  std::string_view rest;
  if (url.starts_with("https://")) {
    rest = url.substr(8);
  } else if (url.starts_with("http://")) {
    rest = url.substr(7);
  } else {
    return refuse(why, "not a web address (http or https)");
  }
  for (const char c : rest) {
    if (!isPrintableAscii(c)) {
      return refuse(why, "it holds a space, a control character or a character beyond ASCII");
    }
    if (kShellMetacharacters.find(c) != std::string_view::npos) {
      return refuse(why, std::string("it holds the shell metacharacter '") + c + "'");
    }
  }
  // For "example.com:8080/a" the authority is "example.com:8080", the host "example.com" and the
  // port "8080". With no delimiter, npos makes substr take everything.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (host.empty()) return refuse(why, "its host is empty");
  for (const char c : host) {
    if (!isHostCharacter(c)) {
      return refuse(why, std::string("its host holds '") + c +
                             "' (a host is ASCII letters, digits, dots and hyphens)");
    }
  }
  if (colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    // This also stops a user name with a password: "user:1@host" splits at its first colon,
    // leaving "1@host" as the port.
    if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) {
      return refuse(why, "its port is not a number");
    }
  }
  return true;
}

std::string shownWebAddress(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  constexpr std::size_t kShown = 80;
  std::string out;
  for (const char c : url.substr(0, kShown)) {
    // Unsigned, so that the shift below yields an index of 0 to 15; byte 0xe2 comes out as \xe2.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte >= 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return url.size() > kShown ? out + "..." : out;
}

}  // namespace eng
