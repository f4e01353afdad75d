/*
 * Checks how the engine picks its default data folder from the environment and how it creates or
 * refuses a given one. The environment test sets both variables through scoped guards, so the
 * process gets its own values back after each case. The folder tests work on real paths in a
 * temporary folder and match parts of the error text, so rewording those messages breaks them.
 */
#include "engine/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "tests/temp_folder.h"
#include "tests/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Kept as a bare pointer, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Empty when the variable was unset, which differs from set to an empty string: the destructor
  // then unsets it again.
  std::optional<std::string> saved_;
};

TEST(DataFolder, DefaultFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset and HOME decides; with neither variable the
  // result is an empty path.
  const Case cases[] = {
      {"/xdg/data", "/home/ana", "/xdg/data/tidy-closet"},
      {nullptr, "/home/ana", "/home/ana/.local/share/tidy-closet"},
      {"", "/home/ana", "/home/ana/.local/share/tidy-closet"},
      {"relative/data", "/home/ana", "/home/ana/.local/share/tidy-closet"},
      {nullptr, nullptr, fs::path()},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(eng::defaultDataFolder(), c.expected)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

TEST(DataFolder, CreatesMissingFolderWithParents) {
  TempFolder tmp;
  const fs::path folder = tmp.path() / "a" / "b" / "tidy-closet";
  std::string error;
  ASSERT_TRUE(eng::ensureDataFolder(folder, &error)) << error;
  EXPECT_TRUE(fs::is_directory(folder));
  // A second call on the existing folder is fine too.
  EXPECT_TRUE(eng::ensureDataFolder(folder, &error)) << error;
}

TEST(DataFolder, RefusesWhatCannotBeAFolderAndSaysWhy) {
  TempFolder tmp;
  const fs::path file = tmp.path() / "plain-file";
  std::ofstream(file) << "not a folder";
  struct Case {
    fs::path folder;
    std::string reason;
  };
  // The first case fails because its parent is a regular file, the second because the path itself
  // is one.
  const Case cases[] = {
      {file / "tidy-closet", "cannot be created: Not a directory"},
      {file, "exists but is not a directory"},
      {fs::path(), "neither XDG_DATA_HOME nor HOME is set"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(eng::ensureDataFolder(c.folder, &error)) << c.folder;
    EXPECT_THAT(error, HasSubstr(c.reason));
    if (!c.folder.empty()) {
      EXPECT_THAT(error, HasSubstr(c.folder.string()));
    }
  }
}

TEST(DataFolder, RefusesReadOnlyFolders) {
  // Root ignores permission bits, so mode 0555 would refuse nothing there.
  runUnprivileged([] {
    TempFolder tmp;
    const fs::path locked = tmp.path() / "locked";
    fs::create_directory(locked);
    ::chmod(locked.c_str(), 0555);

    std::string error;
    EXPECT_FALSE(eng::ensureDataFolder(locked, &error));
    EXPECT_THAT(error, HasSubstr(locked.string() + " is not writable: Permission denied"));

    // The missing child needs a write to its locked parent, so creation fails before any
    // writability check.
    EXPECT_FALSE(eng::ensureDataFolder(locked / "tidy-closet", &error));
    EXPECT_THAT(error, HasSubstr("cannot be created: Permission denied"));
  });
}

}  // namespace
