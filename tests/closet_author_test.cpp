// closet-author over real content files: the writer gives back what it read, an operation
// changes the file as it tells, bad input is named and changes nothing, and a file is either
// the old one or the whole new one.

#include "author/closet_author.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/prefab_loader.h"
#include "engine/resources.h"
#include "session/game_types.h"
#include "solver/closet_solver.h"
#include "tests/log_capture.h"
#include "tests/temp_folder.h"
#include "tools/prefab_writer.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so two readings of a file can be compared byte for byte. A file that cannot be
// opened gives empty text and no error.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The shipped content as the root, and a copy of one closet to edit.
struct AuthorFixture {
  // The content root stays on the shipped folder, so assets named by path are found there, while
  // the operations are pointed at a copy in the temporary folder. The shipped closet 3 therefore
  // stays as it was and can serve as the "before" state.
  AuthorFixture() {
    registerGameTypes();
    eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
    file = folder.path() / "closet.json";
    fs::copy_file(CLOSET_SOURCE_DIR "/content/_Fridges/3.json", file);
  }
  // The root is a static setting shared by the whole process, so it is set back for whatever test
  // runs next.
  ~AuthorFixture() { eng::Resources::setContentRoot("content"); }
  AuthorResult run(const std::string& operation, const std::string& node,
                   std::vector<std::pair<std::string, std::string>> fields = {}) {
    // The request names the fixture's one file each time, so a second call in the same test starts
    // from what the first one wrote. A dry run needs a request built by hand, since this helper
    // does not set that flag.
    AuthorRequest r;
    r.file = file;
    r.operation = operation;
    r.node = node;
    r.fields = std::move(fields);
    return runAuthoring(r);
  }
  TempFolder folder;
  fs::path file;
  LogCapture log;
};

/// The writer's text of a file's tree, read with the game's loader.
std::string rewritten(const std::string& text) {
  // Failures are recorded with EXPECT because ASSERT cannot be used in a function that returns a
  // value. A text that does not parse therefore comes back as an empty string, which the caller
  // has to check.
  std::string error;
  auto prefab = eng::parsePrefab(text, &error);
  EXPECT_NE(prefab, nullptr) << error;
  if (!prefab) return {};
  std::string out = prefabText(prefab->root(), &error);
  EXPECT_TRUE(error.empty()) << error;
  return out;
}

}  // namespace

TEST(ClosetAuthor, WritingAShippedFileGivesBackWhatWasRead) {
  AuthorFixture f;
  for (const char* folder : {"_Fridges", "_Baskets"}) {
    for (const auto& entry :
         fs::directory_iterator(fs::path(CLOSET_SOURCE_DIR "/content") / folder)) {
      SCOPED_TRACE(entry.path().string());
      // The first rewriting may lay the text out differently from the shipped file, so the two are
      // not compared directly. What must hold is that writing, reading and writing again gives the
      // same bytes.
      const std::string once = rewritten(read(entry.path()));
      ASSERT_FALSE(once.empty());
      EXPECT_EQ(rewritten(once), once) << "a second round changes nothing";
      // Whole-number arithmetic allows a tenth more, rounded down: a file of 1005 bytes may become
      // 1105.
      EXPECT_LE(once.size(), read(entry.path()).size() * 11 / 10) << "no bigger than the original";
    }
  }
}

TEST(ClosetAuthor, GridBuilderAddsTheGridsAndTheFileLoadsWithThem) {
  AuthorFixture f;
  // Node paths are child indexes counted from 0 at the root: "2" is the root's third child, and
  // "2/0/1" is the second child of that node's first child.
  const AuthorResult r = f.run("grid", "2");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(r.written);
  // The line is searched for among all the changes, so neither its place in the list nor further
  // changes matter.
  EXPECT_NE(std::find(r.changes.begin(), r.changes.end(),
                      "added 2/0/1 \"Layers\" with 22 nodes under it"),
            r.changes.end());
  std::string error;
  // The edited file is loaded from its path, not by resource name, which would give the shipped
  // closet. A null result means either a load error or something other than a prefab.
  auto edited = std::dynamic_pointer_cast<eng::Prefab>(eng::loadPrefabFile(f.file, &error));
  ASSERT_NE(edited, nullptr) << error;
  const eng::Node* grid = edited->root().findPath("2/0/1");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->name, "Layers");
  EXPECT_EQ(grid->child(1)->name, "Layer 1");
  EXPECT_EQ(grid->child(1)->child(0)->child(0)->tag, "notPlaceable");
  const eng::Node* before = eng::Resources::Load<eng::Prefab>("_Fridges/3")->root().findPath("2/0");
  // One more child is the new "Layers" node. The equal component count below shows that the helper
  // component which built it did not get into the file.
  EXPECT_EQ(edited->root().findPath("2/0")->childCount(), before->childCount() + 1);
  EXPECT_EQ(edited->root().findPath("2/0")->components().size(), before->components().size())
      << "the grid builder was added for the run only";
}

TEST(ClosetAuthor, OperationsTellTheirResultsAndTheirLogLines) {
  AuthorFixture f;
  // The operations here run one after another on the same copy, so a change written by an earlier
  // one is there for the later ones. This one reports a result without touching the tree, which
  // must leave the file unwritten.
  const AuthorResult list = f.run("prefilled", "2/3/1");
  EXPECT_EQ(list.status, 0) << list.error;
  EXPECT_EQ(list.results, std::vector<std::string>{"(GetListPlacedCollider).outPutString = \"\""});
  EXPECT_TRUE(list.changes.empty());
  EXPECT_FALSE(list.written) << "nothing changed, nothing written";

  // The numbers inside the brackets are not pinned, just the wording around them and the count of
  // four lines.
  const AuthorResult diffs = f.run("differences", "2");
  ASSERT_EQ(diffs.log.size(), 4u);
  EXPECT_TRUE(diffs.log[0].starts_with("Difference = (")) << diffs.log[0];
  EXPECT_TRUE(diffs.log[0].ends_with(")    for storage box 0")) << diffs.log[0];

  // No node is given, and the change is still told by its path from the root, followed by the
  // node's name and its old and new values.
  const AuthorResult bounds = f.run("bounds", "");
  ASSERT_EQ(bounds.status, 0) << bounds.error;
  EXPECT_NE(std::find(bounds.changes.begin(), bounds.changes.end(),
                      "1/2 \"StartView\": position [0,3.0746,-39.9298] -> [-31,41,-90]"),
            bounds.changes.end());

  const AuthorResult kept = f.run("scale", "2");
  EXPECT_TRUE(kept.changes.empty()) << "the generator already set every scale";
}

TEST(ClosetAuthor, BadInputIsNamedAndChangesNothing) {
  // The message is a part of the expected error, not the whole of it, so the cases need not spell
  // out the temporary folder's path.
  struct Case {
    const char* name;
    std::string text;  // the file; empty: keep the closet
    std::string operation, node;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string message;
    int status;
  };
  // Both 1e308 and -1e39 are finite as doubles but lie beyond the largest float, about 3.4e38, so
  // they get the range message. The nan is refused with a message of its own that quotes the text
  // given.
  const Case cases[] = {
      {"not JSON", "{\"name\": ", "grid", "2", {}, "closet.json: ", 2},
      {"a field of the wrong kind",
       R"({"name": "c", "components": [{"type": "Storage",
          "capacity": "x"}]})",
       "scale",
       "",
       {},
       "components/0 (Storage).capacity",
       2},
      {"no such node", "", "grid", "9/9", {}, "closet.json: no node \"9/9\"", 2},
      {"no such operation", "", "paint", "", {}, "unknown operation \"paint\"", 2},
      {"no such field", "", "cells", "2", {{"colour", "red"}}, "has no field \"colour\"", 2},
      {"an asset that is not there",
       "",
       "cells",
       "2",
       {{"cellPrefab", "prefabs/NoCell"}},
       "CreateLevelCells.cellPrefab: missing resource",
       2},
      // Without their models these would only empty the node or do nothing, and say done.
      {"cells without its cell model",
       "",
       "cells",
       "2",
       {},
       "cells needs its model: CreateLevelCells.cellPrefab is not set",
       2},
      {"basket-model without its basket model",
       "",
       "basket-model",
       "3",
       {},
       "basket-model needs its model: SetBasketArrows.newBasket is not set",
       2},
      // JSON has no nan or inf: a number a float cannot hold is refused, not written as one.
      {"a rotation beyond float range",
       "",
       "arrows",
       "3",
       {{"arrowRotation", "0,1e308,0"}},
       "(SetBasketArrows).arrowRotation: expected numbers within float range",
       2},
      {"a number that is not finite",
       "",
       "arrows",
       "3",
       {{"arrowPosition", "0,nan,0"}},
       "SetBasketArrows.arrowPosition: \"0,nan,0\" holds a number that is not finite",
       2},
      {"a number beyond float range",
       "",
       "grid",
       "2",
       {{"offsetX", "-1e39"}},
       "(ColliderCreaterRunTime).offsetX: expected numbers within float range",
       2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new fixture for each case gives it a fresh copy of the closet, so one case cannot
    // influence the next.
    AuthorFixture f;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read below. The "before" text is thus the bad input itself where a case
    // supplies one.
    if (!k.text.empty()) std::ofstream(f.file, std::ios::trunc) << k.text;
    const std::string before = read(f.file);
    const AuthorResult r = f.run(k.operation, k.node, k.fields);
    EXPECT_EQ(r.status, k.status);
    EXPECT_NE(r.error.find(k.message), std::string::npos) << r.error;
    EXPECT_EQ(read(f.file), before);
  }
}

TEST(ClosetAuthor, AFileIsNeverLeftHalfWritten) {
  AuthorFixture f;
  const std::string before = read(f.file);
  // The temporary file cannot be made: the new text never reaches the file.
  const fs::path temp = f.folder.path() / (".closet.json.tmp" + std::to_string(::getpid()));
  // A folder under the temporary file's name cannot be opened for writing, whoever runs the test.
  // The name can be foretold because the operation runs in this process and so has the same
  // process id.
  fs::create_directory(temp);
  const AuthorResult r = f.run("grid", "2");
  // Status 1 stands for a write that failed, as opposed to the 2 that bad input gives.
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(r.written);
  EXPECT_EQ(read(f.file), before);
  // The folder has to go before the listing at the end, which expects the closet to be the sole
  // entry.
  fs::remove(temp);

  AuthorRequest dry;
  dry.file = f.file;
  dry.operation = "grid";
  dry.node = "2";
  dry.dryRun = true;
  // A dry run works out and tells the changes as a real run would, but leaves the file and the
  // written flag alone.
  const AuthorResult told = runAuthoring(dry);
  EXPECT_FALSE(told.changes.empty());
  EXPECT_FALSE(told.written);
  EXPECT_EQ(read(f.file), before);
  std::vector<fs::path> left;
  for (const auto& e : fs::directory_iterator(f.folder.path())) left.push_back(e.path());
  EXPECT_EQ(left, std::vector<fs::path>{f.file}) << "no temporary file stays";
}

TEST(ClosetAuthor, AReadOnlyFileIsLeftAloneAndAWrittenOneKeepsItsMode) {
  AuthorFixture f;
  const std::string before = read(f.file);
  // Refused by the file's permissions themselves, so root (who may write anything) is refused
  // too: chmod a-w is the author's "do not touch".
  fs::permissions(f.file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const AuthorResult refused = f.run("grid", "2");
  EXPECT_EQ(refused.status, 1);
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.error, f.file.string() + ": is read-only; it was left as it is");
  EXPECT_EQ(read(f.file), before);
  // The mask keeps the nine read, write and execute bits, so other mode bits do not enter the
  // comparison.
  EXPECT_EQ(fs::status(f.file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  // This is mode 0660. A newly made file under the common umask of 022 would lack the group's
  // write bit, so finding it afterwards shows that the mode was carried over. Setting it also
  // lifts the read-only refusal for the second run.
  const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::group_write;
  fs::permissions(f.file, shared);
  const AuthorResult written = f.run("grid", "2");
  ASSERT_EQ(written.status, 0) << written.error;
  EXPECT_TRUE(written.written);
  EXPECT_EQ(fs::status(f.file).permissions() & fs::perms::all, shared);
}

TEST(ClosetAuthor, ATemporaryLeftByAKilledRunIsRemovedByTheNextRun) {
  AuthorFixture f;
  // The child ends at once with _exit, which skips the exit handlers and buffers inherited from
  // the test program. Once it has been waited for, its number is that of a process that really
  // existed and is gone.
  const pid_t killed = ::fork();
  if (killed == 0) ::_exit(0);
  ::waitpid(killed, nullptr, 0);
  const fs::path left = f.folder.path() / (".closet.json.tmp" + std::to_string(killed));
  // The text breaks off inside a string, as a write cut short would leave it.
  std::ofstream(left) << "{\"name\": \"half a clos";
  ASSERT_EQ(f.run("grid", "2").status, 0);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(f.folder.path())) files.push_back(e.path());
  EXPECT_EQ(files, std::vector<fs::path>{f.file});
}

TEST(ClosetAuthor, TheWriterRefusesNumbersThatJsonCannotHold) {
  registerGameTypes();
  eng::Engine engine;
  eng::Node* root = engine.scene().createNode("closet");
  eng::Node* drawer = engine.scene().createNode("drawer", root);
  // The drawer is the root's first child, which is why the error calls it node "0". The infinite
  // value is put in through the API because a JSON file could not supply it.
  drawer->setLocalPosition({0, std::numeric_limits<float>::infinity(), 0});
  std::string error;
  // On refusal the writer returns empty text and fills the error, so a caller must not write the
  // result without looking at it.
  EXPECT_EQ(prefabText(*root, &error), "");
  EXPECT_EQ(error, "node \"0\": its position is not a finite number (nan or inf)");
}

TEST(ClosetAuthor, AGridBuiltOnAShippedClosetIsPlayedAndProvedAsTheGamePlaysIt) {
  registerGameTypes();
  TempFolder content;
  // The whole content is copied, because the solver is given just a closet number and finds the
  // file through the content root. The edited closet must therefore sit under its usual name in a
  // complete content folder.
  fs::copy(CLOSET_SOURCE_DIR "/content", content.path(), fs::copy_options::recursive);
  eng::Resources::setContentRoot(content.path());
  for (const int closet : {3, 12, 58}) {
    SCOPED_TRACE("closet " + std::to_string(closet));
    AuthorRequest grid;
    grid.file = content.path() / "_Fridges" / (std::to_string(closet) + ".json");
    grid.operation = "grid";
    grid.node = "2";
    const AuthorResult built = runAuthoring(grid);
    ASSERT_EQ(built.status, 0) << built.error;
    ASSERT_TRUE(built.written);
    // A closet loaded earlier may still be held in the cache. Emptying it makes the solver work on
    // the file just written.
    eng::Resources::clearCache();
    const ClosetReport report = solveCloset(closet);
    EXPECT_TRUE(report.proved) << report.problem;
    EXPECT_GT(report.freeCells, 0);
  }
  // The root points into this test's temporary folder, so it is set back before that folder object
  // is destroyed.
  eng::Resources::setContentRoot("content");
}
