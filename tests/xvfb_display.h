#pragma once
// A virtual X display for one test: Xvfb started on a display number it picks itself
// (-displayfd), killed when the test ends. The window tests need it; setup installs Xvfb, so
// a missing one is a failure, not a skip.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

class XvfbDisplay {
 public:
  /// `screen` as Xvfb's -screen 0 takes it ("540x960x24").
  explicit XvfbDisplay(const char* screen = "540x960x24") {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    pid_ = pid;
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~XvfbDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  /// ":N", or empty when Xvfb could not start.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};
