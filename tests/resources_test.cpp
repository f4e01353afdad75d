/*
 * Checks how assets are loaded by a path relative to the content folder: which paths are refused,
 * what the cache keeps, how a registered loader is chosen, and what the errors say. The tests
 * write files into a content folder of their own, load through the static eng::Resources calls,
 * and compare the collected error texts. Those errors pile up from load to load, so a test that
 * wants one load's error clears them first.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>

#include "engine/prefab.h"
#include "tests/content_folder.h"
#include "tests/probe.h"

namespace {

constexpr const char* kPlainNode = R"({"name": "unit"})";

struct Refusal {
  const char* path;
  const char* reason;
};

class ResourcesTest : public ::testing::Test {
 protected:
  // Declared before the content folder, so it is built first and destroyed last.
  EngineFixture engine;
  ContentFolder content;
};

}  // namespace

TEST_F(ResourcesTest, RefusesPathsThatCouldLeaveTheContentFolder) {
  // Both files exist, so a missing file cannot explain the refusals of "a/../x" and "a\b": the
  // first would resolve to x.json inside the folder, the second to a/b.json if the backslash were
  // read as a separator.
  content.write("x.json", kPlainNode);
  content.write("a/b.json", kPlainNode);
  const Refusal cases[] = {
      {"", "it is empty"},         {"/etc/passwd", "it is absolute"},
      {"../x", "contains \"..\""}, {"a/../x", "contains \"..\""},
      {"a\\b", "backslash"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.path);
    // Leaves exactly one error per case, the one for the current path.
    eng::Resources::clearContentErrors();
    EXPECT_EQ(eng::Resources::Load<eng::Prefab>(c.path), nullptr);
    ASSERT_EQ(content.errors().size(), 1u);
    EXPECT_NE(content.errors()[0].find("resource path \"" + std::string(c.path) + "\" is refused"),
              std::string::npos)
        << content.errors()[0];
    EXPECT_NE(content.errors()[0].find(c.reason), std::string::npos) << content.errors()[0];
  }
  // Clearing the content errors leaves the captured log alone, so it still holds all five refusals
  // here.
  EXPECT_EQ(content.log().of(eng::LogLevel::Error).size(), std::size(cases))
      << "every refusal is logged";
}

TEST_F(ResourcesTest, RefusesSymlinksThatLeadOutsideButFollowThoseThatStayInside) {
  std::ofstream(content.outside() / "secret.json") << kPlainNode;
  std::filesystem::create_directories(content.outside() / "elsewhere");
  std::ofstream(content.outside() / "elsewhere" / "x.json") << kPlainNode;
  // Two ways out of the folder: a link to a single file, and below a linked directory, where the
  // last part of the path is an ordinary file.
  std::filesystem::create_symlink(content.outside() / "secret.json", content.root() / "leak.json");
  std::filesystem::create_directory_symlink(content.outside() / "elsewhere",
                                            content.root() / "dir");
  content.write("real.json", kPlainNode);
  // The target lies inside the folder, so this link has to be followed and gives the node of
  // real.json.
  std::filesystem::create_symlink(content.root() / "real.json", content.root() / "alias.json");

  for (const char* path : {"leak", "dir/x"}) {
    SCOPED_TRACE(path);
    eng::Resources::clearContentErrors();
    EXPECT_EQ(eng::Resources::Load<eng::Prefab>(path), nullptr);
    ASSERT_EQ(content.errors().size(), 1u);
    EXPECT_NE(content.errors()[0].find("outside the content folder"), std::string::npos)
        << content.errors()[0];
  }
  eng::Resources::clearContentErrors();
  auto alias = eng::Resources::Load<eng::Prefab>("alias");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->root().name, "unit");
  EXPECT_TRUE(content.errors().empty());
}

TEST_F(ResourcesTest, MissingResourceNamesThePathAndTheFileLookedFor) {
  // The path is given without an extension; the message shows both the path as asked and the .json
  // file that was looked for.
  EXPECT_EQ(eng::Resources::Load<eng::Prefab>("_Fridges/99"), nullptr);
  ASSERT_EQ(content.errors().size(), 1u);
  EXPECT_EQ(content.errors()[0],
            "missing resource \"_Fridges/99\": there is no " + content.shown("_Fridges/99.json"));

  // A directory with the expected file name: something is there, so the error is "not a file" and
  // not "missing resource".
  std::filesystem::create_directories(content.root() / "folder.json");
  eng::Resources::clearContentErrors();
  EXPECT_EQ(eng::Resources::Load<eng::Prefab>("folder"), nullptr);
  ASSERT_EQ(content.errors().size(), 1u);
  EXPECT_EQ(content.errors()[0], content.shown("folder.json") + ": not a file");
}

TEST_F(ResourcesTest, LoadsOnceAndSharesTheAssetUntilTheCacheIsCleared) {
  content.write("_Baskets/2.json", R"({"name": "first"})");
  auto a = eng::Resources::Load<eng::Prefab>("_Baskets/2");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->path, "_Baskets/2");
  // Changes the file behind the cache's back. The next check compares pointers, so even an equal
  // but newly parsed prefab would fail it.
  content.write("_Baskets/2.json", R"({"name": "second"})");
  EXPECT_EQ(eng::Resources::Load<eng::Prefab>("_Baskets/2"), a)
      << "parsed once, cached for the run";

  // Drops the cache's hold only. `a` still shares ownership of the first prefab, which is why its
  // name can be read after the reload.
  eng::Resources::clearCache();
  auto b = eng::Resources::Load<eng::Prefab>("_Baskets/2");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->root().name, "second");
  EXPECT_EQ(a->root().name, "first") << "an asset still held stays valid";
}

TEST_F(ResourcesTest, AFailedLoadIsNotCachedAndIsTriedAgain) {
  EXPECT_EQ(eng::Resources::Load<eng::Prefab>("late"), nullptr);
  content.write("late.json", kPlainNode);
  EXPECT_NE(eng::Resources::Load<eng::Prefab>("late"), nullptr);
  // Still the one error of the first attempt: the load that worked added none.
  EXPECT_EQ(content.errors().size(), 1u);
}

namespace {

/// Stands in for a loader another part of the engine registers (a mesh reader, say).
class TestMesh final : public eng::Asset {
 public:
  // The same kind the loader below is registered under.
  static constexpr eng::AssetKind kAssetKind = eng::AssetKind::Mesh;
  eng::AssetKind kind() const override { return kAssetKind; }
  // Which file the loader was handed, so that a test can tell .obj from .ply.
  std::string file;
};

}  // namespace

TEST_F(ResourcesTest, RegisteredLoaderReadsItsExtensionsInOrderAndItsErrorsNameTheFile) {
  eng::Resources::registerLoader(
      eng::AssetKind::Mesh, {".obj", ".ply"},
      [](const std::filesystem::path& file, std::string* error) -> std::shared_ptr<eng::Asset> {
        // An empty file stands for one that cannot be parsed. The loader gives only the reason;
        // the reported error puts the file's path in front of it.
        if (std::filesystem::file_size(file) == 0) {
          *error = "no vertices";
          return nullptr;
        }
        auto mesh = std::make_shared<TestMesh>();
        mesh->file = file.filename().string();
        return mesh;
      });
  content.write("both.obj", "v");
  content.write("both.ply", "v");
  content.write("only.ply", "v");
  content.write("empty.obj", "");

  // "both" exists with both extensions and .obj is listed first, so it wins; "only" has no .obj,
  // so the search goes on to .ply.
  auto both = eng::Resources::Load<TestMesh>("both");
  auto only = eng::Resources::Load<TestMesh>("only");
  ASSERT_NE(both, nullptr);
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(both->file, "both.obj");
  EXPECT_EQ(only->file, "only.ply");
  EXPECT_TRUE(content.errors().empty());

  EXPECT_EQ(eng::Resources::Load<TestMesh>("empty"), nullptr);
  ASSERT_EQ(content.errors().size(), 1u);
  EXPECT_EQ(content.errors()[0], content.shown("empty.obj") + ": no vertices");
  // The same path has just been loaded as a mesh, and that must not satisfy a request for a
  // prefab.
  EXPECT_EQ(eng::Resources::Load<eng::Prefab>("both"), nullptr)
      << "a prefab is read from .json only";
}

TEST_F(ResourcesTest, HandsTheFailureToACallerThatAsksForItInsteadOfReporting) {
  std::string why;
  // With a string to write to, the failure goes there alone: neither the content errors nor the
  // log gets an entry.
  EXPECT_EQ(eng::Resources::load(eng::AssetKind::Prefab, "absent", &why), nullptr);
  EXPECT_NE(why.find("missing resource \"absent\""), std::string::npos);
  EXPECT_TRUE(content.errors().empty());
  EXPECT_TRUE(content.log().of(eng::LogLevel::Error).empty());
}
