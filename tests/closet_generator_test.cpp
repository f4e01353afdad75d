// The closet generator (scripts/make_closets.py) refuses a closet a finger cannot play, as it
// refuses a table it cannot fill: a tap rectangle under a finger's size (44 x 44 dp) in the
// closet view, or two neighbouring cells' aim points closer than that in a storage's view, at
// 1080 x 1920. The tables are laid out in the generator's own terms, and no file is written.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/temp_folder.h"

namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

/// Lays out closet `rows` (a Python list of rows of storages) with the generator, for a finger
/// `fingerDp` across.
Outcome layOut(const TempFolder& folder, const std::string& rows, int fingerDp) {
  const std::string program =
      std::string("import sys\n") + "sys.path.insert(0, '" + CLOSET_SOURCE_DIR + "/scripts')\n" +
      "import make_closets as m\n" + "m.MIN_TARGET_DP = " + std::to_string(fingerDp) + "\n" +
      "m.closet_prefab(99, dict(freezer=True, fridge=True, rows=" + rows + ", baskets=[]), [])\n";
  const auto script = folder.path() / "lay_out.py";
  std::ofstream(script) << program;
  const auto errFile = folder.path() / "stderr.txt";
  const std::string cmd = "python3 '" + script.string() + "' 2>'" + errFile.string() + "'";
  Outcome out;
  const int raw = std::system(cmd.c_str());
  out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::stringstream text;
  text << std::ifstream(errFile).rdbuf();
  out.err = text.str();
  return out;
}

}  // namespace

TEST(ClosetGenerator, RefusesAClosetWhoseTapRectanglesOrCellsAreTooSmallForAFinger) {
  const char* drawerAndShelf = "[[('box', (3, 1, 2), {}), ('shelf', (4, 2, 2), {'tops': [1]})]]";
  struct Case {
    const char* what;
    const char* rows;
    int fingerDp;
    const char* refusal;  ///< empty: laid out
  } cases[] = {
      {"a drawer and a shelf", drawerAndShelf, 44, ""},
      {"the same for a finger wider than the drawer", drawerAndShelf, 200, "tap rectangle is"},
      {"a drawer six cells wide, three high and three deep", "[[('box', (6, 3, 3), {})]]", 44,
       "cells are"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const Outcome out = layOut(folder, c.rows, c.fingerDp);
    if (*c.refusal == 0) {
      EXPECT_EQ(out.status, 0) << out.err;
      continue;
    }
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.err.find("closet 99: "), std::string::npos) << out.err;
    EXPECT_NE(out.err.find(c.refusal), std::string::npos) << out.err;
    EXPECT_NE(out.err.find("under " + std::to_string(c.fingerDp) + " dp"), std::string::npos)
        << out.err;
  }
}
