// closet: the game. It opens a window and plays; with --replay it plays a script there first.
// With --headless it runs with no window, plays a replay script and writes the game's state.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/exit_status.h"
#include "app/options.h"
#include "app/window_front_end.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"

namespace {

/// The script named by --replay; nothing (after a message) when it cannot be read or parsed.
std::optional<std::vector<replay::Command>> loadScript(const Options& o) {
  auto unreadable = [&](const char* why) -> std::optional<std::vector<replay::Command>> {
    std::fprintf(stderr, "closet: cannot read the replay script %s: %s\n", o.replay.c_str(), why);
    return std::nullopt;
  };
  std::error_code ec;
  // A folder opens as a stream that reads as empty: it would play as a script of no commands.
  if (std::filesystem::is_directory(o.replay, ec)) return unreadable("it is a folder");
  std::ifstream in(o.replay, std::ios::binary);
  if (!in) return unreadable(std::strerror(errno));
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return unreadable("reading it failed");
  std::string error;
  registerLevelTargets();
  auto commands = replay::parse(text.str(), o.replay.string(), &error);
  if (!commands) std::fprintf(stderr, "closet: %s\n", error.c_str());
  return commands;
}

int runHeadless(const Options& o, const std::vector<replay::Command>& commands) {
  std::string error;
  auto session = headless::boot({o.dataFolder, o.contentFolder, o.closet}, o.ads, &error);
  if (!session) {
    std::fprintf(stderr, "closet: %s\n", error.c_str());
    return kBadInput;
  }
  // The headless screen's points are its pixels: --size and --safe-area are both in pixels.
  if (o.size) session->engine().setScreenSize(eng::Vec2(*o.size));
  session->engine().setSafeArea(o.safeArea);
  replay::Runner runner(*session);
  if (!runner.run(commands, o.replay.string(), &error)) {
    std::fprintf(stderr, "closet: %s\n", error.c_str());
    return kBadInput;
  }
  if (!o.dump.empty() && !runner.dump(o.dump, &error)) {
    std::fprintf(stderr, "closet: %s\n", error.c_str());
    return kBadInput;
  }
  return closeStore(0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = parseOptions(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "closet: %s\n", error.c_str());
    return kBadInput;
  }
  if (options->headless && options->replay.empty()) {
    std::fprintf(stderr, "closet: --headless needs --replay FILE\n%s\n", kUsage);
    return kBadInput;
  }
  if (!options->recordFrame.empty() && (options->headless || options->replay.empty())) {
    std::fprintf(stderr,
                 "closet: --record-frame records a window's frame: it needs --replay FILE "
                 "and no --headless\n%s\n",
                 kUsage);
    return kBadInput;
  }
  std::optional<std::vector<replay::Command>> script;
  if (!options->replay.empty()) {
    script = loadScript(*options);
    if (!script) return kBadInput;
  }
  if (options->headless) return runHeadless(*options, *script);
  return runInWindow(*options, script ? &*script : nullptr);
}
