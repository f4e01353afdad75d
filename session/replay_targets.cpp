/*
 * Keeps two tables keyed by family name, one that turns a target into a screen point and one that
 * says what to scroll into view first. A target is split into family and arguments, and the
 * function registered for the family gets the arguments. A family may have a resolver without a
 * revealer.
 */
#include "session/replay_targets.h"

#include <map>

#include "session/replay_script.h"

namespace replay {
namespace {

std::map<std::string, Targets::Resolver, std::less<>>& families() {
  // Built on first use, so a family can be registered during static initialisation. `std::less<>`
  // allows lookups by string_view without making a string.
  static std::map<std::string, Targets::Resolver, std::less<>> f;
  return f;
}

std::map<std::string, Targets::Revealer, std::less<>>& revealers() {
  static std::map<std::string, Targets::Revealer, std::less<>> r;
  return r;
}

/// "@storage:2" -> ("storage", "2")
std::pair<std::string_view, std::string_view> split(std::string_view target) {
  // Drops the first character unchecked, so the target must not be empty. Only the first colon
  // splits: "@a:b:c" gives "a" and "b:c".
  target.remove_prefix(1);
  const size_t colon = target.find(':');
  if (colon == std::string_view::npos) return {target, {}};
  return {target.substr(0, colon), target.substr(colon + 1)};
}

}  // namespace

void Targets::add(std::string family, Resolver resolver) {
  // Registering a family again replaces its resolver.
  families()[std::move(family)] = std::move(resolver);
}

void Targets::addRevealer(std::string family, Revealer revealer) {
  revealers()[std::move(family)] = std::move(revealer);
}

Targets::Reveal Targets::reveal(std::string_view target) {
  auto [family, args] = split(target);
  auto it = revealers().find(family);
  return it == revealers().end() ? Reveal{} : it->second(args);
}

bool Targets::knows(std::string_view target, std::string* why) {
  if (families().count(split(target).first)) return true;
  if (why) *why = "unknown target " + quotedWord(target);
  return false;
}

std::optional<eng::Vec2> Targets::resolve(std::string_view target, std::string* why) {
  auto [family, args] = split(target);
  auto it = families().find(family);
  if (it == families().end()) {
    if (why) *why = "unknown target " + quotedWord(target);
    return std::nullopt;
  }
  std::string reason;
  // The resolver gets a string of its own to write to, even when the caller passed no `why`.
  auto p = it->second(args, &reason);
  if (!p && why) *why = "target " + quotedWord(target) + ": " + reason;
  return p;
}

}  // namespace replay
