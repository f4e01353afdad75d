#pragma once
// Runs part of a test as an unprivileged user, for what file permissions refuse: root is refused
// nothing, and the tests often run as root (CI does). As root, the part runs in a child process
// that first hands the given folders to the user "nobody" (65534) and drops root, as
// `setpriv --reuid=65534 --regid=65534 --clear-groups` would; its failures are printed as they
// happen and fail the test. Run by anyone else, the part simply runs.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>

inline constexpr uid_t kNobody = 65534;

inline void runUnprivileged(const std::function<void()>& part,
                            std::initializer_list<std::filesystem::path> handedOver = {}) {
  if (::geteuid() != 0) {
    part();
    return;
  }
  std::fflush(stdout);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (const std::filesystem::path& folder : handedOver) {
      if (::lchown(folder.c_str(), kNobody, kNobody) != 0) ::_exit(3);
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) ::_exit(3);
    }
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
      ::_exit(3);
    part();
    std::fflush(stdout);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the part run as nobody did not end by itself";
  ASSERT_NE(WEXITSTATUS(status), 3) << "root could not be dropped for the part run as nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the part run as nobody failed (above)";
}
