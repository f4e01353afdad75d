// Files written whole: a failed write is told and leaves the old file as it was, permissions
// are kept or respected, and a temporary left by a killed run does not stay.

#include "engine/whole_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

#include "engine/media/image_file.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

unsigned modeOf(const fs::path& file) {
  struct stat st {};
  ::stat(file.c_str(), &st);
  return st.st_mode & 07777;
}

/// A process id that no process has: a child's, once it has ended.
long endedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

/// Files may grow to `bytes` while alive, as if the disk filled there; writes past it fail.
class DiskFullAt {
 public:
  explicit DiskFullAt(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &was_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit now = was_;
    now.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &now);
  }
  ~DiskFullAt() {
    ::setrlimit(RLIMIT_FSIZE, &was_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit was_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace

TEST(WholeFile, AWriteThatRunsOutOfRoomIsToldAndKeepsTheOldFile) {
  TempFolder dir;
  const fs::path file = dir.path() / "screenshot.png";
  std::ofstream(file) << "the previous picture";
  std::string error;
  {
    const DiskFullAt full(100);
    EXPECT_FALSE(eng::writeWholeFile(file, std::string(4096, 'x'), &error));
  }
  EXPECT_THAT(error, HasSubstr(file.string() + ": could not be written ("));
  EXPECT_EQ(read(file), "the previous picture");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"screenshot.png"})
      << "no temporary stays";

  // A device takes the bytes as they come; a full one is told too.
  EXPECT_FALSE(eng::writeWholeFile("/dev/full", "bytes", &error));
  EXPECT_EQ(error, "/dev/full: could not be written whole (No space left on device)");
  std::uint8_t pixel[4] = {1, 2, 3, 4};
  EXPECT_FALSE(eng::writePng("/dev/full", 1, 1, pixel, &error));
  EXPECT_THAT(error, HasSubstr("No space left on device"));
  EXPECT_TRUE(eng::writeWholeFile("/dev/null", "bytes", &error)) << error;
}

TEST(WholeFile, KeepsTheModeOfAFileAndLeavesAReadOnlyOneAlone) {
  TempFolder dir;
  const fs::path file = dir.path() / "3.json";
  std::string error;
  ASSERT_TRUE(eng::writeWholeFile(file, "{}", &error)) << error;
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(eng::writeWholeFile(file, "{\"name\": 3}", &error)) << error;
  EXPECT_EQ(read(file), "{\"name\": 3}");
  EXPECT_EQ(modeOf(file), 0640u);

  // Refused by its permissions, whoever runs it: root may write anything, but not over a chmod.
  ::chmod(file.c_str(), 0444);
  EXPECT_FALSE(eng::writeWholeFile(file, "{}", &error));
  EXPECT_EQ(error, file.string() + ": is read-only; it was left as it is");
  EXPECT_EQ(read(file), "{\"name\": 3}");
  EXPECT_EQ(modeOf(file), 0444u);

  // A link is followed and stays a link.
  ::chmod(file.c_str(), 0644);
  fs::create_symlink(file, dir.path() / "link.json");
  ASSERT_TRUE(eng::writeWholeFile(dir.path() / "link.json", "[]", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.json"));
  EXPECT_EQ(read(file), "[]");
}

TEST(WholeFile, ATemporaryLeftByAKilledRunGoesWithTheNextWrite) {
  TempFolder dir;
  const fs::path file = dir.path() / "3.json";
  const fs::path killed = eng::wholeFileTemporary(file, endedProcess());
  const fs::path running = eng::wholeFileTemporary(file, ::getppid());
  const fs::path otherFile = eng::wholeFileTemporary(dir.path() / "4.json", endedProcess());
  for (const fs::path& f : {killed, running, otherFile}) std::ofstream(f) << "half";
  EXPECT_EQ(killed.filename().string().rfind(".3.json.tmp", 0), 0u);
  std::string error;
  ASSERT_TRUE(eng::writeWholeFile(file, "{}", &error)) << error;
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(running)) << "another run may be writing it now";
  EXPECT_TRUE(fs::exists(otherFile)) << "only the file's own temporaries are looked at";
}
