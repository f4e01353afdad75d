// The window front end on a virtual display (Xvfb, Mesa's software renderer): cold start to
// the first frame shown, resident memory after a minute of play, CPU use while nothing moves,
// and CPU time per rendered frame at 1080 x 1920. The game runs as its own process for the
// first three, so what is measured is what a player's machine pays.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "app/process_stats.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/window.h"
#include "session/game_session.h"
#include "tests/temp_folder.h"
#include "tests/xvfb_display.h"

extern char** environ;

namespace {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// closet in a window on `display`, playing `script`, stderr into the folder; returns its pid.
pid_t startGame(const XvfbDisplay& display, const TempFolder& folder, const std::string& script,
                const std::string& extra = "--report") {
  std::ofstream(folder.path() / "script.txt") << script;
  const std::string cmd = "exec env -u WAYLAND_DISPLAY DISPLAY=" + display.name() + " '" +
                          CLOSET_BINARY + "' --data '" + (folder.path() / "data").string() +
                          "' --closet 1 --replay '" + (folder.path() / "script.txt").string() +
                          "' " + extra + " 2>'" + (folder.path() / "stderr.txt").string() + "'";
  const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
  pid_t pid = -1;
  posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
  return pid;
}

int waitGame(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// CPU seconds (user + system) the process `pid` has used so far.
double cpuOf(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string f;
  for (int i = 3; i < 14; ++i) fields >> f;
  long long user = 0, sys = 0;
  fields >> user >> sys;
  return static_cast<double>(user + sys) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double firstNumberAfter(const std::string& text, const std::string& pattern) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern + "([0-9.]+)"))) return -1;
  return std::stod(m[1]);
}

void BM_WindowColdStartToFirstFrame(benchmark::State& state) {
  XvfbDisplay display;
  for (auto _ : state) {
    TempFolder folder;
    const int status = waitGame(startGame(display, folder, "frames 1\n"));
    const double ms =
        firstNumberAfter(readFile(folder.path() / "stderr.txt"), "first frame shown ");
    if (status != 0 || ms < 0) {
      state.SkipWithError("the game did not show a frame");
      break;
    }
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(BM_WindowColdStartToFirstFrame)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

/// From the process's start, through the loading scene (whose own pause before it loads is
/// 0.5 s of it), to the first frame of the level shown in the window.
void BM_WindowColdStartToTheLevelsFirstFrame(benchmark::State& state) {
  XvfbDisplay display;
  for (auto _ : state) {
    TempFolder folder;
    const int status = waitGame(startGame(display, folder, "wait 1\n"));
    const double ms =
        firstNumberAfter(readFile(folder.path() / "stderr.txt"), "level's first frame shown ");
    if (status != 0 || ms < 0) {
      state.SkipWithError("the game did not show the level");
      break;
    }
    state.SetIterationTime(ms / 1000);
    state.counters["ms_beyond_the_pause"] = ms - 500;
  }
}
BENCHMARK(BM_WindowColdStartToTheLevelsFirstFrame)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_WindowResidentMemoryAfterAMinute(benchmark::State& state) {
  XvfbDisplay display;
  // The demo level's moves, then play on to a minute.
  std::string script = readFile(CLOSET_SOURCE_DIR "/content/replays/demo.txt") + "wait 48\n";
  for (auto _ : state) {
    TempFolder folder;
    const int status = waitGame(startGame(display, folder, script));
    const std::string err = readFile(folder.path() / "stderr.txt");
    const double mb = firstNumberAfter(err, "resident memory ");
    if (status != 0 || mb < 0) {
      state.SkipWithError("the game did not report its memory");
      break;
    }
    state.counters["RSS_MB"] = mb;
    state.counters["frames"] = firstNumberAfter(err, "closet: ");
  }
}
BENCHMARK(BM_WindowResidentMemoryAfterAMinute)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WindowIdleCpu(benchmark::State& state) {
  XvfbDisplay display;
  for (auto _ : state) {
    TempFolder folder;
    // The closet stands still in the game scene, played in real time after a one-frame script:
    // nothing is touched for 10 s.
    const pid_t pid = startGame(display, folder, "frames 1\n", "--stay");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double before = cpuOf(pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double used = cpuOf(pid) - before;
    kill(pid, SIGTERM);
    waitGame(pid);
    state.counters["core_percent"] = 100.0 * used / 10.0;
    state.SetIterationTime(used);
  }
}
BENCHMARK(BM_WindowIdleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

/// CPU (all threads: Mesa draws on its own) per frame rendered and shown at 1080 x 1920.
void BM_RenderedFrameCpu1080x1920(benchmark::State& state) {
  XvfbDisplay display("1080x1920x24");
  setenv("DISPLAY", display.name().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  std::string error;
  auto window = sdl::Window::open({"Tidy Closet", {1080, 1920}, true}, &error);
  sdl::GlRenderer renderer;
  TempFolder folder;
  auto session = window && renderer.init(&error)
                     ? headless::boot({folder.path(), CLOSET_SOURCE_DIR "/content", 1}, {}, &error)
                     : headless::HeadlessGame();
  if (!session) {
    state.SkipWithError(error.c_str());
    return;
  }
  eng::Engine& engine = session->engine();
  engine.setScreenSize(eng::Vec2(window->drawableSize()));
  headless::stepFrames(engine, 60);
  double cpu = 0;
  for (auto _ : state) {
    engine.step(headless::kFrameSeconds);
    const double start = stats::cpuSeconds();
    renderer.render(engine, window->drawableSize());
    window->swap();
    const double used = stats::cpuSeconds() - start;
    cpu += used;
    state.SetIterationTime(used);
  }
  state.counters["cpu_ms_per_frame"] = 1000 * cpu / static_cast<double>(state.iterations());
  session.reset();
}
BENCHMARK(BM_RenderedFrameCpu1080x1920)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
