// The shipped closets (the tutorial scene's closet 0 among them) and baskets as the player sees
// them: every visible part has a mesh and a material once live, nothing visible catches rays meant
// for the unit cells or the baskets, the shelf tops can fade and the ice block can melt; and
// every title and number in the scenes and prefabs takes the rounded face.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "closet/closet_information.h"
#include "closet/storage.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/primitive_mesh.h"
#include "engine/media/texture.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "feedback/shelf_storage.h"
#include "session/game_types.h"
#include "solver/closet_model.h"
#include "tests/log_capture.h"
#include "tests/probe.h"

namespace {

struct ContentRoot {
  ContentRoot() {
    eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
    eng::Resources::clearContentErrors();
  }
  ~ContentRoot() { eng::Resources::setContentRoot("content"); }
};

void forEachNode(eng::Node& n, const std::function<void(eng::Node&)>& visit) {
  visit(n);
  for (const auto& child : n.children()) forEachNode(*child, visit);
}

/// Counts the visible parts under `root` and checks each: a mesh from its PrimitiveMesh, a
/// material to draw it with, no collider (but on `pressable`, a basket whose body is its root).
int checkParts(eng::Node& root, const std::string& where, const eng::Node* pressable = nullptr) {
  int parts = 0;
  forEachNode(root, [&](eng::Node& n) {
    if (!n.getComponent<eng::PrimitiveMesh>()) return;
    ++parts;
    SCOPED_TRACE(where + ": " + n.name);
    if (&n != pressable) {
      EXPECT_EQ(n.getComponent<eng::BoxCollider>(), nullptr) << "a visual with a collider";
    }
    if (!n.activeInHierarchy()) return;  // built when first shown
    const auto* filter = n.getComponent<eng::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->mesh, nullptr);
    const auto* renderer = n.getComponent<eng::MeshRenderer>();
    const auto* skinned = n.getComponent<eng::SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer || skinned) << "a mesh nothing draws";
    EXPECT_FALSE((renderer ? renderer->materials : skinned->materials).empty());
  });
  return parts;
}

}  // namespace

TEST(ContentLook, ClosetsAreBuiltOfDrawnPartsThatLeaveTheGameAlone) {
  ContentRoot root;
  EngineFixture f;
  registerGameTypes();
  LogCapture log;
  for (int number = 0; number <= 74; ++number) {
    std::string error;
    const ClosetModel model = loadClosetModel(number, &error);
    ASSERT_NE(model.root, nullptr) << error;
    const std::string& path = model.resource;
    SCOPED_TRACE(path);
    eng::Node* closet = f.engine.instantiate(*model.root);
    EXPECT_GT(checkParts(*closet, path), 20) << "a closet of bare markers";

    // A door the closet opens has something to swing; a closet without it shows none.
    const auto* info = closet->getComponent<ClosetInformation>();
    EXPECT_EQ(closet->findPath("0/0")->childCount() > 0, info->Freezer) << "freezer door";
    EXPECT_EQ(closet->findPath("0/1")->childCount() > 0, info->Fridge) << "fridge door";
    // The cabinet's glass shelves, which ice must not be taken for.
    float glassAlpha = 0;
    forEachNode(*closet, [&](eng::Node& n) {
      if (const auto* r = n.getComponent<eng::MeshRenderer>(); r && n.name == "Glass")
        glassAlpha = std::max(glassAlpha, r->materials.at(0).color.w);
    });
    for (const auto& storageNode : closet->child(2)->children()) {
      auto* s = storageNode->getComponent<Storage>();
      if (s->storageIce) {
        ASSERT_NE(s->storageIce->mesh, nullptr) << storageNode->name << ": ice without a mesh";
        EXPECT_EQ(s->storageIce->mesh->blendShapeCount(), 1);
        s->storageIce->setBlendShapeWeight(0, 35);
        EXPECT_EQ(s->storageIce->blendShapeWeight(0), 35);
        // Frosted, bright and nearly opaque, with its rimmed frost on every face.
        ASSERT_FALSE(s->storageIce->materials.empty());
        const eng::Material& ice = s->storageIce->materials[0];
        EXPECT_TRUE(ice.transparent);
        EXPECT_GE(ice.color.w, glassAlpha + 0.4f) << storageNode->name << ": as clear as glass";
        EXPECT_GE(std::min({ice.color.x, ice.color.y, ice.color.z}), 0.8f) << "a dull ice";
        EXPECT_GE(ice.color.z, ice.color.x) << "ice is blue-white";
        ASSERT_TRUE(ice.texture) << storageNode->name << ": ice without its frost";
        EXPECT_EQ(ice.texture->path, "sprites/closet/iceFrost");
      }
      if (auto* shelf = dynamic_cast<ShelfStorage*>(s); shelf && !shelf->transparentTop.empty()) {
        auto* top = shelf->transparentTop[0]->getComponent<eng::MeshRenderer>();
        ASSERT_NE(top, nullptr);
        ASSERT_NE(top->materialFor(0), nullptr);
        EXPECT_TRUE(top->materialFor(0)->transparent) << storageNode->name;
        EXPECT_NE(shelf->transparentTop[0]->getComponent<eng::MeshFilter>(), nullptr);
      }
    }
    f.engine.destroy(closet);
    f.frames(1);
  }
  EXPECT_TRUE(log.of(eng::LogLevel::Warn).empty()) << log.of(eng::LogLevel::Warn).front();
  EXPECT_TRUE(log.of(eng::LogLevel::Error).empty()) << log.of(eng::LogLevel::Error).front();
}

TEST(ContentLook, TheIceFrostIsCloudedWithAWhiteBandAndABlueLineAlongEveryEdge) {
  ContentRoot root;
  EngineFixture f;
  auto frost = eng::Resources::Load<eng::Texture>("sprites/closet/iceFrost");
  ASSERT_TRUE(frost);
  eng::RgbaImage scratch;
  std::string error;
  const eng::RgbaImage* picture = frost->pixels(scratch, &error);
  ASSERT_NE(picture, nullptr) << error;
  const int w = picture->width, h = picture->height;
  const auto at = [&](int x, int y) {
    const std::uint8_t* p = &picture->pixels[(static_cast<size_t>(y) * w + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  // On every edge a solid blue line, just inside it a solid white band: the block's outline.
  for (int side = 0; side < 4; ++side) {
    const auto inward = [&](int depth) {
      switch (side) {
        case 0:
          return at(w / 2, depth);
        case 1:
          return at(w / 2, h - 1 - depth);
        case 2:
          return at(depth, h / 2);
        default:
          return at(w - 1 - depth, h / 2);
      }
    };
    SCOPED_TRACE("side " + std::to_string(side));
    const auto line = inward(1), band = inward(7);
    EXPECT_GE(line[3], 250);
    EXPECT_GE(line[2] - line[0], 80) << "blue";
    EXPECT_GE(band[3], 240);
    EXPECT_GE(std::min({band[0], band[1], band[2]}), 245) << "white";
  }
  // Inside, a clouded pale blue-white that lets a little light through.
  int clouded = 0;
  for (int y = h / 4; y < 3 * h / 4; ++y)
    for (int x = w / 4; x < 3 * w / 4; ++x) {
      const auto p = at(x, y);
      EXPECT_LT(p[3], 250) << "frost, not a wall: " << x << "," << y;
      EXPECT_GE(p[2], p[0]) << x << "," << y;
      clouded += p[0] < 240;
    }
  EXPECT_GT(clouded, w * h / 16) << "clouded, not flat";
}

TEST(ContentLook, BasketsShowABodyAStickerAndTheirItems) {
  ContentRoot root;
  EngineFixture f;
  registerGameTypes();
  for (int number = 1;; ++number) {
    const std::string path = "_Baskets/" + std::to_string(number);
    if (!std::filesystem::exists(CLOSET_SOURCE_DIR "/content/" + path + ".json")) {
      EXPECT_GT(number, 1) << "no baskets";
      break;
    }
    SCOPED_TRACE(path);
    auto prefab = eng::Resources::Load<eng::Prefab>(path);
    ASSERT_NE(prefab, nullptr);
    eng::Node* basket = f.engine.instantiate(prefab->root());
    checkParts(*basket, path, basket);
    EXPECT_NE(basket->getComponent<eng::MeshFilter>(), nullptr) << "the basket's body";
    EXPECT_NE(basket->child(0)->child(0)->getComponent<eng::PrimitiveMesh>(), nullptr)
        << "the hint arrow";
    for (int i = 1; i < basket->childCount(); ++i) {
      int parts = 0;
      forEachNode(*basket->child(i),
                  [&](eng::Node& n) { parts += n.getComponent<eng::PrimitiveMesh>() != nullptr; });
      EXPECT_GT(parts, 0) << "item " << i << " is invisible";
    }
    f.engine.destroy(basket);
    f.frames(1);
  }
}

// Titles and numbers (the texts of 38 units and more: ribbons, counters, the loading screen's
// name) are drawn in the rounded face; the plain one is for running words.
TEST(ContentLook, EveryTitleAndNumberTakesTheRoundedFace) {
  constexpr double kTitleSize = 38;
  const std::filesystem::path content = CLOSET_SOURCE_DIR "/content";
  int titles = 0;
  std::function<void(const nlohmann::json&, const std::string&)> visit =
      [&](const nlohmann::json& node, const std::string& where) {
        const std::string here = where + "/" + node.value("name", "");
        for (const auto& c : node.value("components", nlohmann::json::array()))
          if (c.value("type", "") == "Text" && c.value("fontSize", 0.0) >= kTitleSize) {
            ++titles;
            EXPECT_TRUE(c.value("rounded", false))
                << here << " (\"" << c.value("text", "") << "\") is a title in the plain face";
          }
        for (const auto& child : node.value("children", nlohmann::json::array()))
          visit(child, here);
      };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
    const std::string folder = entry.path().parent_path().filename().string();
    if (entry.path().extension() != ".json" || (folder != "scenes" && folder != "prefabs"))
      continue;
    std::ifstream in(entry.path());
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(file.is_discarded()) << entry.path();
    const std::string name = entry.path().lexically_relative(content).string();
    if (file.contains("roots"))
      for (const auto& root : file["roots"]) visit(root, name);
    else
      visit(file, name);
  }
  EXPECT_GT(titles, 0) << "no title found: the walk misses the content's layout";
}
