#pragma once
// A GL ES 3.0 context in a hidden SDL window for the renderer's tests and benchmarks, and a
// private Xvfb server to open it on. Xvfb picks a free display itself (-displayfd), so test
// processes running side by side never fight over a display number.

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

/// An Xvfb of its own for as long as it lives; DISPLAY points at it.
class PrivateXvfb {
 public:
  /// Starts Xvfb with one screen of `screen` ("540x960x24"); false with `error` when it cannot.
  bool start(const char* screen, std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) return fail("no pipe for Xvfb", error);
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return fail("cannot start Xvfb", error);
    }
    // Xvfb writes the display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      stop();
      return fail("Xvfb did not start (is the xvfb package installed?)", error);
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  ~PrivateXvfb() { stop(); }

 private:
  static bool fail(const char* why, std::string* error) {
    if (error) *error = why;
    return false;
  }
  pid_t pid_ = -1;
};

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// D-Bus and the GL driver keep a few one-time allocations for the life of the process (the
// driver's from a library SDL unloads again, so they cannot even be named); the leak checker
// is told to ignore what is allocated while the window comes and goes.
using LeaksIgnored = __lsan::ScopedDisabler;
#else
struct LeaksIgnored {
  ~LeaksIgnored() {}  // user-provided, so a scoped one is not an unused variable
};
#endif

/// A hidden window of `width` x `height` pixels whose GL ES 3.0 context is current.
class GlWindow {
 public:
  bool open(int width, int height, std::string* error) {
    const LeaksIgnored systemLibraries;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("SDL video", error);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("renderer test", 0, 0, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return fail("window", error);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("GL ES 3.0 context", error);
    return SDL_GL_MakeCurrent(window_, context_) == 0 || fail("make current", error);
  }
  void close() {
    const LeaksIgnored systemLibraries;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_Quit();
    context_ = nullptr;
    window_ = nullptr;
  }
  ~GlWindow() { close(); }

 private:
  static bool fail(const char* what, std::string* error) {
    if (error) *error = std::string("no ") + what + ": " + SDL_GetError();
    return false;
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};
