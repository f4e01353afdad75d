#pragma once
// Fixture: runs the real `closet --headless` as its own process in a folder of the test's own,
// on the game's content and a data folder inside that folder, and reads back its state dumps.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

class HeadlessRun : public ::testing::Test {
 protected:
  std::filesystem::path file(const char* name) const { return folder_.path() / name; }
  std::string data() const { return file("data").string(); }

  /// The arguments of a headless run of `script` on the game's content, with `options` added
  /// (a first run stores closet 1, past the tutorial).
  std::vector<std::string> command(const std::string& script, const char* scriptName,
                                   std::vector<std::string> options = {"--closet", "1"}) const {
    std::ofstream(file(scriptName)) << script;
    std::vector<std::string> args{CLOSET_BINARY, "--headless",
                                  "--data",      data(),
                                  "--content",   CLOSET_SOURCE_DIR "/content",
                                  "--replay",    file(scriptName).string()};
    args.insert(args.end(), options.begin(), options.end());
    return args;
  }

  /// Starts the run in the test's folder, its error output in stderr.txt.
  pid_t start(const std::vector<std::string>& args) const {
    const std::string err = file("stderr.txt").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(folder_.path().c_str()) != 0) ::_exit(127);
      const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) ::dup2(fd, 2);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  }

  /// Runs to the end; the exit status, or -1 when it did not exit.
  int run(const std::vector<std::string>& args) const {
    int status = 0;
    ::waitpid(start(args), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string errors() const {
    std::stringstream text;
    text << std::ifstream(file("stderr.txt")).rdbuf();
    return text.str();
  }

  /// The dump written to `name`, or null when it is missing or not (yet) whole.
  nlohmann::json dump(const char* name) const {
    std::stringstream text;
    text << std::ifstream(file(name)).rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
  }

  TempFolder folder_;
};
