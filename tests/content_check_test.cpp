// The shipped closets and baskets, loaded through Resources as the game loads them, checked for
// everything the game reads from them: child indices, marker points and cameras, grid sizes and
// capacities, pre-filled lists, basket stacks, and that every basket has somewhere to go. The
// views are checked through the main camera on the 1080 x 1920 screen the cameras are made for:
// the closet and each focused storage lie in the free area the HUD leaves them (the game
// scene's PlayAreaFit) and fill it, taps on a storage as seen land in its tap rectangle, and a
// focused storage shows its cells inside its swipe rectangle, where a ray through each bottom
// cell hits that cell. And every closet is
// proved completable by closet-solve's search with the game's own placement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/common.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "closet/basket.h"
#include "closet/closet_information.h"
#include "closet/grid_cell.h"
#include "closet/prefilled_cells.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/camera_blender.h"
#include "engine/media/animator.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/virtual_camera.h"
#include "feedback/animations.h"
#include "feedback/camera_blend_controller.h"
#include "feedback/cheer_anim.h"
#include "feedback/hanger_storage.h"
#include "feedback/hud_children.h"
#include "feedback/play_area_fit.h"
#include "feedback/toast.h"
#include "game/game_manager.h"
#include "session/game_types.h"
#include "solver/closet_model.h"
#include "solver/closet_solver.h"
#include "tests/log_capture.h"
#include "tests/probe.h"
#include "tutorial/tutorial.h"

namespace {

constexpr int kCellMask = 512;
constexpr int kLastCloset = 74;

/// Every closet the game plays: the tutorial's closet 0 (in the tutorial scene) and 1 to 74.
std::vector<int> closetNumbers() {
  std::vector<int> numbers;
  for (int n = 0; n <= kLastCloset; ++n) numbers.push_back(n);
  return numbers;
}
const std::vector<int> kClosets = closetNumbers();

/// The model of closet `number`, or a failure naming the file and what is wrong.
const eng::Node* closetModel(int number, ClosetModel& model) {
  std::string error;
  model = loadClosetModel(number, &error);
  EXPECT_NE(model.root, nullptr) << error;
  return model.root;
}

struct ContentRoot {
  ContentRoot() {
    eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
    eng::Resources::clearContentErrors();
  }
  ~ContentRoot() { eng::Resources::setContentRoot("content"); }
};

struct ContentCheck : EngineFixture {
  ContentCheck() {
    registerGameTypes();
    eng::Node* n = node("Main Camera");
    n->tag = "MainCamera";
    camera = n->addComponent<eng::Camera>();
  }
  void viewFrom(const eng::Node& virtualCamera) {
    camera->node().setPosition(virtualCamera.position());
    camera->node().setRotation(virtualCamera.rotation());
    camera->fieldOfView = virtualCamera.getComponent<eng::VirtualCamera>()->fieldOfView;
  }
  /// A tap at `screen` as the level controller reads it: the point of the plane z = 0.
  eng::Vec2 tapPoint(eng::Vec2 screen) const {
    const eng::Vec3 w = camera->screenToWorldPoint({screen, -camera->node().position().z});
    return {w.x, w.y};
  }
  eng::Vec2 screen(eng::Vec3 world) const {
    const eng::Vec3 s = camera->worldToScreenPoint(world);
    return {s.x, s.y};
  }

  ContentRoot root;
  LogCapture log;
  eng::Camera* camera = nullptr;
};

bool inside(eng::Vec2 p, eng::Vec2 lo, eng::Vec2 hi) {
  return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
}

eng::Vec2 xy(const eng::Node* n) { return {n->position().x, n->position().y}; }

std::string text(eng::IVec3 a) {
  return std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.z);
}

/// Problems of a unit cell model: what the grid construction relies on.
void checkCellModel(const eng::AssetRef<eng::Prefab>& model, const std::string& where) {
  ASSERT_NE(model, nullptr) << where << ": no unit cell model";
  const eng::Node& cell = model->root();
  EXPECT_FALSE(cell.activeSelf()) << where;
  EXPECT_EQ(cell.tag, cell_tag::kUnsupported) << where;
  EXPECT_EQ(1 << cell.layer, kCellMask) << where;
  EXPECT_NE(cell.getComponent<eng::BoxCollider>(), nullptr) << where;
}

/// Every node of the tree under `root` (itself included) that carries a T.
template <class T>
std::vector<const eng::Node*> nodesWith(const eng::Node& root) {
  std::vector<const eng::Node*> found;
  if (root.getComponent<T>()) found.push_back(&root);
  for (const auto& child : root.children()) {
    auto below = nodesWith<T>(*child);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

}  // namespace

TEST(ContentCheck, TheGameSceneCarriesEveryComponentTheGameReadsFromIt) {
  ContentRoot root;
  EngineFixture engine;
  registerGameTypes();
  auto scene = eng::Resources::Load<eng::Prefab>("scenes/2");
  ASSERT_NE(scene, nullptr) << eng::Resources::contentErrors().back();

  // The main camera's node carries the level controller, its animations and the camera blend
  // controller, which steers the blender on that same camera.
  const auto controllers = nodesWith<GameManager>(scene->root());
  ASSERT_EQ(controllers.size(), 1u);
  const eng::Node& cam = *controllers[0];
  EXPECT_EQ(cam.tag, "MainCamera");
  EXPECT_NE(cam.getComponent<eng::Camera>(), nullptr);
  const auto* blend = cam.getComponent<CameraBlendController>();
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->cameraBlender.get(), cam.getComponent<eng::CameraBlender>());
  ASSERT_NE(blend->cameraBlender.get(), nullptr);
  const auto* animations = cam.getComponent<Animations>();
  ASSERT_NE(animations, nullptr);
  const auto& level = *cam.getComponent<GameManager>();

  // The HUD: buttons and the progress bar at their children, the level number's text.
  ASSERT_NE(level.levelText.get(), nullptr);
  const eng::Node* hud = level.gameplayUI.get();
  ASSERT_NE(hud, nullptr);
  for (int button : {hud_child::kNextButton, hud_child::kSkipButton, hud_child::kBackButton,
                     hud_child::kUndoButton}) {
    SCOPED_TRACE("HUD child " + std::to_string(button));
    ASSERT_NE(hud->child(button), nullptr);
    EXPECT_NE(hud->child(button)->getComponent<eng::Button>(), nullptr);
    EXPECT_NE(hud->child(button)->getComponent<eng::RectTransform>(), nullptr);
  }
  EXPECT_EQ(animations->backBtn.get(),
            hud->child(hud_child::kBackButton)->getComponent<eng::RectTransform>());
  EXPECT_EQ(animations->undoBtn.get(),
            hud->child(hud_child::kUndoButton)->getComponent<eng::RectTransform>());
  const eng::Node* bar = hud->child(hud_child::kProgressBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(bar->getComponent<eng::RectTransform>(), nullptr);
  const eng::Node* frame = bar->child(0);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->child(0), nullptr);
  EXPECT_NE(frame->child(0)->getComponent<eng::Image>(), nullptr) << "the fill";
  for (int star = 1; star <= 3; ++star) {
    SCOPED_TRACE("star " + std::to_string(star));
    ASSERT_NE(frame->child(star), nullptr);
    ASSERT_NE(frame->child(star)->child(0), nullptr);
    EXPECT_NE(frame->child(star)->child(0)->getComponent<eng::Image>(), nullptr);
    EXPECT_FALSE(frame->child(star)->child(0)->activeSelf()) << "earned stars only";
  }

  // The basket bar: its content panel in the scroll view, the bar's root its grandparent.
  const eng::Node* panel = level.contentPanel.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(animations->basketScroller.get(), nullptr);
  EXPECT_EQ(panel->parent(), &animations->basketScroller->node());
  EXPECT_NE(panel->parent()->parent(), nullptr);
  EXPECT_NE(level.itemCellPrefab.get(), nullptr);

  // The appreciation: one image per entry, at least two entries, shown by an image that pops in
  // and hides itself again.
  EXPECT_GE(animations->appreciationTexts.size(), 2u);
  EXPECT_EQ(animations->appreciationSprites.size(), animations->appreciationTexts.size());
  for (const auto& sprite : animations->appreciationSprites) EXPECT_NE(sprite.get(), nullptr);
  const eng::Image* cheer = animations->appriciationImg.get();
  ASSERT_NE(cheer, nullptr);
  EXPECT_NE(cheer->node().getComponent<CheerAnim>(), nullptr)
      << "the appreciation image would never hide";
  EXPECT_FALSE(cheer->node().activeSelf()) << "hidden until the first full storage";

  // The toast: a canvas group for its fade and its text on child 0.
  const auto toasts = nodesWith<Toast>(scene->root());
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_NE(toasts[0]->getComponent<eng::CanvasGroup>(), nullptr);
  ASSERT_NE(toasts[0]->child(0), nullptr);
  EXPECT_NE(toasts[0]->child(0)->getComponent<eng::Text>(), nullptr);

  EXPECT_EQ(nodesWith<eng::EventSystem>(scene->root()).size(), 1u);
  EXPECT_TRUE(eng::Resources::contentErrors().empty());
}

TEST(ContentCheck, TheTutorialSceneCarriesItsControllerClosetGuideAnchorsAndPointer) {
  ContentRoot root;
  EngineFixture engine;
  registerGameTypes();
  auto scene = eng::Resources::Load<eng::Prefab>("scenes/1");
  ASSERT_NE(scene, nullptr) << eng::Resources::contentErrors().back();

  // Tutorial takes GameManager's place beside the animations and the camera blend controller.
  EXPECT_TRUE(nodesWith<GameManager>(scene->root()).empty());
  const auto controllers = nodesWith<Tutorial>(scene->root());
  ASSERT_EQ(controllers.size(), 1u);
  const eng::Node& cam = *controllers[0];
  EXPECT_EQ(cam.tag, "MainCamera");
  EXPECT_NE(cam.getComponent<CameraBlendController>(), nullptr);
  const auto* animations = cam.getComponent<Animations>();
  ASSERT_NE(animations, nullptr);
  const Tutorial& t = *cam.getComponent<Tutorial>();
  ASSERT_NE(t.gameplayUI.get(), nullptr);
  ASSERT_NE(t.levelText.get(), nullptr);
  ASSERT_NE(t.contentPanel.get(), nullptr);
  EXPECT_NE(t.itemCellPrefab.get(), nullptr);

  // The HUD's buttons call the tutorial.
  for (int child : {hud_child::kNextButton, hud_child::kSkipButton, hud_child::kBackButton,
                    hud_child::kUndoButton}) {
    const auto* button = t.gameplayUI->child(child)->getComponent<eng::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.size(), 1u);
    EXPECT_EQ(button->onClick[0].target.get(), &t) << "HUD child " << child;
  }

  // Its closet: a scene root, the only one with closet information, the freezer door alone.
  ClosetModel model;
  ASSERT_EQ(closetModel(0, model), t.closet.get());
  const auto* info = t.closet->getComponent<ClosetInformation>();
  EXPECT_TRUE(info->Freezer);
  EXPECT_FALSE(info->Fridge);
  ASSERT_NE(t.closet->findPath("0/0"), nullptr);
  ASSERT_NE(t.closet->findPath("0/2/0"), nullptr);
  EXPECT_NE(t.closet->findPath("0/2/0")->getComponent<eng::ParticleSystem>(), nullptr);

  // Stage n: the basket of bar cell n goes into storage n.
  ASSERT_GE(info->basketsToSpawn.size(), 2u);
  const eng::Node* storages = t.closet->child(2);
  ASSERT_GE(storages->childCount(), 2);
  for (int stage = 0; stage < 2; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    auto prefab = eng::Resources::Load<eng::Prefab>(
        "_Baskets/" + std::to_string(info->basketsToSpawn[static_cast<size_t>(stage)]));
    ASSERT_NE(prefab, nullptr);
    const auto* basket = prefab->root().getComponent<Basket>();
    const auto* s = storages->child(stage)->getComponent<Storage>();
    EXPECT_EQ(basket->itemType, s->storageType);
    EXPECT_LE(basket->itemCount, s->capacity) << "the stage's basket fits its storage";
    EXPECT_EQ(s->clickBehaviour, StorageClickBehaviour::moveOut);
  }

  // The guide's anchors: 5 and 10 in screen space, 3, 4 and 8, 9 on their storages (so they
  // move out with them), the rest on the closet; 2 and 7 are the baskets.
  ASSERT_EQ(t.positions.size(), 11u);
  auto under = [](const eng::Node* n, const eng::Node* above) {
    for (; n; n = n->parent())
      if (n == above) return true;
    return false;
  };
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE("position " + std::to_string(i));
    const eng::Node* anchor = t.positions[static_cast<size_t>(i)].get();
    if (i == 2 || i == 7) continue;
    ASSERT_NE(anchor, nullptr);
    if (i == 5 || i == 10) {
      const eng::Canvas* canvas = eng::Canvas::rootOf(*anchor);
      ASSERT_NE(canvas, nullptr);
      EXPECT_EQ(canvas->renderMode, eng::RenderMode::Overlay);
    } else if (i == 3 || i == 4 || i == 8 || i == 9) {
      EXPECT_TRUE(under(anchor, storages->child(i < 5 ? 0 : 1)));
    } else {
      EXPECT_TRUE(under(anchor, t.closet.get()));
    }
  }

  // The pointer: the hand under its root with the ripple, hidden at the start, in screen
  // space; nothing of the guide catches a touch.
  ASSERT_NE(t.hand.get(), nullptr);
  const eng::Node* pointer = t.hand->parent();
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->getComponent<eng::RectTransform>(), nullptr) << "placed by its position";
  EXPECT_FALSE(pointer->activeSelf());
  ASSERT_NE(t.tutorialCircle.get(), nullptr);
  EXPECT_EQ(t.tutorialCircle->parent(), pointer);
  ASSERT_NE(eng::Canvas::rootOf(*pointer), nullptr);
  EXPECT_EQ(eng::Canvas::rootOf(*pointer)->renderMode, eng::RenderMode::Overlay);
  ASSERT_NE(t.instructionText.get(), nullptr);
  EXPECT_FALSE(t.instructionText->node().activeSelf());
  for (const eng::Node* n : {t.hand.get(), t.tutorialCircle.get(), &t.instructionText->node()}) {
    SCOPED_TRACE(n->name);
    for (const auto& c : n->components())
      if (const auto* g = dynamic_cast<const eng::Graphic*>(c.get())) {
        EXPECT_FALSE(g->raycastTarget);
        if (const auto* image = dynamic_cast<const eng::Image*>(g)) {
          EXPECT_NE(image->sprite.get(), nullptr);
        }
      }
  }

  // The basket bar stands still until the guidance is over.
  ASSERT_NE(t.itemScroller.get(), nullptr);
  EXPECT_EQ(t.itemScroller.get(), animations->basketScroller.get());
  EXPECT_FALSE(t.itemScroller->horizontal);
  EXPECT_TRUE(eng::Resources::contentErrors().empty());
}

TEST(ContentCheck, TheTutorialSceneSharesTheGameScenesCameraHudAndBasketBar) {
  // scripts/make_tutorial.py builds the tutorial scene from the game scene; a game scene changed
  // since is caught here, until the tutorial scene is made again.
  auto read = [](const char* name) {
    std::ifstream in(std::string(CLOSET_SOURCE_DIR "/content/scenes/") + name);
    return nlohmann::json::parse(in, nullptr, false);
  };
  nlohmann::json game = read("2.json"), tutorial = read("1.json");
  ASSERT_FALSE(game.is_discarded());
  ASSERT_FALSE(tutorial.is_discarded());
  ASSERT_GE(tutorial["roots"].size(), game["roots"].size());
  // What differs by design: the controller on the camera, the buttons' target, the bar's scroll,
  // and the game's hint (its button and its hand), which the tutorial leaves out.
  std::function<void(nlohmann::json&)> asInTutorial = [&](nlohmann::json& j) {
    if (j.is_object()) {
      if (j.value("component", "") == "GameManager") j["component"] = "Tutorial";
      if (j.value("type", "") == "ScrollRect") j["horizontal"] = false;
      if (j.contains("children")) {
        auto& children = j["children"];
        for (auto it = children.begin(); it != children.end();)
          it = (*it).value("name", "") == "HintButton" || (*it).value("name", "") == "HintGuide"
                   ? children.erase(it)
                   : it + 1;
      }
      for (auto& [key, value] : j.items()) asInTutorial(value);
    } else if (j.is_array()) {
      for (auto& value : j) asInTutorial(value);
    }
  };
  asInTutorial(game);
  auto withoutController = [](nlohmann::json root) {
    auto& components = root["components"];
    for (auto it = components.begin(); it != components.end();)
      it = (*it)["type"] == "GameManager" || (*it)["type"] == "Tutorial" ? components.erase(it)
                                                                         : it + 1;
    return root;
  };
  for (size_t i = 0; i < game["roots"].size(); ++i) {
    SCOPED_TRACE("root " + std::to_string(i));
    EXPECT_EQ(withoutController(tutorial["roots"][i]), withoutController(game["roots"][i]))
        << "run python3 scripts/make_tutorial.py";
  }
}

TEST(ContentCheck, ClosetModelsHaveTheStructureTheGameReads) {
  ContentCheck f;
  for (int number : kClosets) {
    ClosetModel model;
    const eng::Node* prefab = closetModel(number, model);
    ASSERT_NE(prefab, nullptr);
    const std::string& path = model.resource;
    SCOPED_TRACE(path);
    eng::Node* closet = f.engine.instantiate(*prefab);
    ASSERT_NE(closet->getComponent<ClosetInformation>(), nullptr);
    ASSERT_NE(closet->findPath("0/0"), nullptr) << "freezer door";
    ASSERT_NE(closet->findPath("0/1"), nullptr) << "fridge door";
    for (const char* smoke : {"0/2/0", "0/2/1"}) {
      ASSERT_NE(closet->findPath(smoke), nullptr) << smoke;
      EXPECT_NE(closet->findPath(smoke)->getComponent<eng::ParticleSystem>(), nullptr) << smoke;
    }
    for (const char* marker : {"1/0/0", "1/0/1"})
      ASSERT_NE(closet->findPath(marker), nullptr) << marker;
    for (const char* cam : {"1/0/2", "1/2"}) {
      ASSERT_NE(closet->findPath(cam), nullptr) << cam;
      EXPECT_NE(closet->findPath(cam)->getComponent<eng::VirtualCamera>(), nullptr) << cam;
    }
    EXPECT_GT(closet->findPath("1/2")->getComponent<eng::VirtualCamera>()->priority,
              closet->findPath("1/0/2")->getComponent<eng::VirtualCamera>()->priority)
        << "the level starts in the start view";
    const eng::Node* storages = closet->child(2);
    ASSERT_NE(storages, nullptr);
    ASSERT_GT(storages->childCount(), 0);

    for (const auto& storageNode : storages->children()) {
      const std::string where = path + " storage " + storageNode->name;
      SCOPED_TRACE(where);
      const auto* s = storageNode->getComponent<Storage>();
      ASSERT_NE(s, nullptr);
      ASSERT_EQ(s->storageBounds.get(), storageNode->child(0));
      ASSERT_GE(s->storageBounds->childCount(), 5);
      ASSERT_NE(s->storageCam.get(), nullptr);
      EXPECT_NE(s->storageCam->getComponent<eng::VirtualCamera>(), nullptr);
      ASSERT_NE(s->gridRoot(), nullptr);
      EXPECT_EQ(s->gridRoot()->childCount(), 0) << "grids are built when first focused";
      ASSERT_NE(s->itemsContainer(), nullptr);
      checkCellModel(s->unitCollider, where);

      const eng::IVec3 grid(s->gridCells);
      EXPECT_EQ(eng::Vec3(grid), s->gridCells) << "whole numbers";
      EXPECT_GE(grid.x, 2) << "unitDistance is measured on column 1";
      EXPECT_GE(grid.y, 1);
      EXPECT_GE(grid.z, 1);
      EXPECT_EQ(s->storageType == StorageType::hang,
                dynamic_cast<const HangerStorage*>(s) != nullptr);

      int prefilled = 0;
      if (s->alreadyPlaced) {
        const PrefilledCells list = parsePrefilledCells(s->alreadyPlaced->name);
        EXPECT_TRUE(list.problems.empty()) << s->alreadyPlaced->name;
        std::set<std::string> seen;
        for (eng::IVec3 c : list.cells) {
          EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < grid.x && c.y < grid.y &&
                      c.z < grid.z)
              << text(c) << " outside the grid";
          if (c.y > 0) {
            EXPECT_TRUE(seen.count(text(c - eng::IVec3{0, 1, 0})))
                << text(c) << " comes before the cell under it";
          }
          seen.insert(text(c));
        }
        prefilled = static_cast<int>(list.cells.size());
        EXPECT_EQ(s->alreadyPlaced->childCount(), prefilled) << "one item model per cell";
      }
      EXPECT_EQ(s->totalCapacity, grid.x * grid.y * grid.z - prefilled);
      EXPECT_EQ(s->capacity, s->totalCapacity);

      if (s->clickBehaviour == StorageClickBehaviour::showAd) {
        ASSERT_FALSE(s->anims.empty()) << "a locked storage has chain animators";
        for (const auto& chain : s->anims) {
          ASSERT_NE(chain.get(), nullptr);
          bool hasAnim = false;
          for (const auto& state : chain->states) hasAnim |= state.name == "anim";
          EXPECT_TRUE(hasAnim);
        }
      }
      if (s->clickBehaviour == StorageClickBehaviour::breakIce) {
        EXPECT_NE(s->storageIce.get(), nullptr);
        EXPECT_NE(s->icePS.get(), nullptr) << "splinters on child 0 of the ice's parent";
      }
    }
  }
  EXPECT_TRUE(eng::Resources::contentErrors().empty());
}

TEST(ContentCheck, BasketsMatchTheirClosetsAndFitWhereThePlayerCanReach) {
  ContentCheck f;
  for (int number : kClosets) {
    ClosetModel model;
    const eng::Node* prefab = closetModel(number, model);
    ASSERT_NE(prefab, nullptr);
    SCOPED_TRACE(model.resource);
    eng::Node* closet = f.engine.instantiate(*prefab);
    const auto* info = closet->getComponent<ClosetInformation>();
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->basketsToSpawn.empty());

    // Free cells per storage type and rail height, in storages reachable without an ad.
    std::vector<const Storage*> reachable;
    for (const auto& n : closet->child(2)->children()) {
      const auto* s = n->getComponent<Storage>();
      if (s->clickBehaviour == StorageClickBehaviour::moveOut ||
          s->clickBehaviour == StorageClickBehaviour::breakIce)
        reachable.push_back(s);
    }
    auto railHeight = [](const Storage* s) {
      const auto* rail = dynamic_cast<const HangerStorage*>(s);
      return rail ? rail->hangerHeight : 0;
    };
    std::map<std::pair<StorageType, int>, int> cellsNeeded;  // by type and height at least
    for (int b : info->basketsToSpawn) {
      const std::string basketPath = "_Baskets/" + std::to_string(b);
      SCOPED_TRACE(basketPath);
      auto prefab = eng::Resources::Load<eng::Prefab>(basketPath);
      ASSERT_NE(prefab, nullptr);
      const eng::Node& root = prefab->root();
      const auto* basket = root.getComponent<Basket>();
      ASSERT_NE(basket, nullptr);
      EXPECT_NE(root.getComponent<eng::BoxCollider>(), nullptr);
      ASSERT_GE(root.childCount(), 1);
      EXPECT_NE(root.child(0)->child(0), nullptr) << "the arrow of the hint";
      EXPECT_EQ(root.childCount(), basket->itemCount + 1) << "children 1 to itemCount are items";
      EXPECT_GT(basket->itemCount, 0);

      bool fits = false;
      for (const Storage* s : reachable) {
        const eng::IVec3 grid(s->gridCells);
        fits |= s->storageType == basket->itemType && grid.x >= basket->itemSize.x &&
                grid.y >= basket->itemSize.y && grid.z >= basket->itemSize.z &&
                railHeight(s) >= basket->hangerHeight;
      }
      EXPECT_TRUE(fits) << "no storage of the closet takes these items";
      const eng::IVec3 size = basket->itemSize;
      for (int h = 0; h <= basket->hangerHeight; ++h)
        cellsNeeded[{basket->itemType, h}] += size.x * size.y * size.z * basket->itemCount;
    }
    for (const auto& [key, needed] : cellsNeeded) {
      int room = 0;
      for (const Storage* s : reachable)
        if (s->storageType == key.first && railHeight(s) >= key.second) room += s->capacity;
      EXPECT_LE(needed, room) << "items of type " << static_cast<int>(key.first) << " at least "
                              << key.second << " tall";
    }
  }
}

/// The free area the closets' cameras are made for: the game scene's PlayAreaFit.
eng::Rect designFreeArea() {
  auto scene = eng::Resources::Load<eng::Prefab>("scenes/2");
  const auto fits = scene ? nodesWith<PlayAreaFit>(scene->root()) : std::vector<const eng::Node*>{};
  EXPECT_EQ(fits.size(), 1u) << "the game scene's camera fits the views to the free area";
  return fits.empty() ? eng::Rect{} : fits[0]->getComponent<PlayAreaFit>()->designArea();
}

/// Where world points lie on the screen, as one rectangle.
template <class Project>
eng::Rect projectedBox(const std::vector<eng::Vec3>& points, Project screen) {
  eng::Vec2 lo{1e9f}, hi{-1e9f};
  for (const eng::Vec3& p : points) {
    lo = glm::min(lo, screen(p));
    hi = glm::max(hi, screen(p));
  }
  return {lo, hi - lo};
}

bool inside(const eng::Rect& r, const eng::Rect& area) {
  return r.min.x >= area.min.x - 0.5f && r.min.y >= area.min.y - 0.5f &&
         r.max().x <= area.max().x + 0.5f && r.max().y <= area.max().y + 0.5f;
}

/// At least half the area's width or half its height.
bool fillsHalf(const eng::Rect& r, const eng::Rect& area) {
  return r.size.x >= 0.5f * area.size.x || r.size.y >= 0.5f * area.size.y;
}

std::string text(const eng::Rect& r) {
  return std::to_string(r.min.x) + "," + std::to_string(r.min.y) + " to " +
         std::to_string(r.max().x) + "," + std::to_string(r.max().y);
}

/// The corners of a storage's grid of cells in its own space.
std::vector<eng::Vec3> gridCorners(const Storage& s) {
  const eng::Vec3 g = s.gridCells;
  const float k = s.offset;
  std::vector<eng::Vec3> corners;
  for (float x : {-g.x * k / 2, g.x * k / 2})
    for (float y : {-k / 2, (g.y - 0.5f) * k})
      for (float z : {-g.z * k / 2, g.z * k / 2}) corners.push_back({x, y, z});
  return corners;
}

TEST(ContentCheck, ViewsShowTheClosetAndEachStorageWhereItsRectanglesAre) {
  ContentCheck f;
  ASSERT_EQ(f.engine.screenSize(), eng::Vec2(1080, 1920)) << "the screen the cameras are made for";
  const eng::Rect free = designFreeArea();
  for (int number : kClosets) {
    ClosetModel model;
    const eng::Node* prefab = closetModel(number, model);
    ASSERT_NE(prefab, nullptr);
    SCOPED_TRACE(model.resource);
    eng::Node* closet = f.engine.instantiate(*prefab);
    const eng::Vec2 closetMin = xy(closet->findPath("1/0/0"));
    const eng::Vec2 closetMax = xy(closet->findPath("1/0/1"));

    // The closet view: the closet rectangle lies in the free area and fills most of it.
    f.viewFrom(*closet->findPath("1/0/2"));
    const eng::Vec2 lo = f.screen({closetMin, 0}), hi = f.screen({closetMax, 0});
    const eng::Rect onScreen{lo, hi - lo};
    EXPECT_TRUE(inside(onScreen, free)) << "closet on screen from " << text(onScreen);
    EXPECT_TRUE(hi.x - lo.x > 0.7f * free.size.x || hi.y - lo.y > 0.7f * free.size.y)
        << "closet on screen from " << text(onScreen);

    // A tap on the middle of a storage's front, as seen, is inside its tap rectangle only.
    const auto& storages = closet->child(2)->children();
    for (const auto& n : storages) {
      const auto* s = n->getComponent<Storage>();
      const eng::Vec3 g = s->gridCells;
      const float front = -g.z * s->offset / 2, middle = (g.y - 1) * s->offset / 2;
      const eng::Vec2 tap = f.tapPoint(f.screen(n->transformPoint({0, middle, front})));
      for (const auto& other : storages) {
        const auto* o = other->getComponent<Storage>();
        const bool hit =
            inside(tap, xy(o->storageBounds->child(0)), xy(o->storageBounds->child(1)));
        EXPECT_EQ(hit, other == n) << n->name << " tapped, " << other->name;
      }
      EXPECT_TRUE(inside(tap, closetMin, closetMax)) << n->name;
    }

    // Each storage focused: its cells on screen, inside the swipe rectangle, and hit by rays.
    for (const auto& n : storages) {
      SCOPED_TRACE(n->name);
      auto* s = n->getComponent<Storage>();
      s->moveOutAnimation();
      f.frames(90);  // every slide, tilt and fade is over
      f.viewFrom(*s->storageCam);
      const eng::Vec2 swipeMin = f.screen(s->storageBounds->child(3)->position());
      const eng::Vec2 swipeMax = f.screen(s->storageBounds->child(4)->position());
      const eng::Node& bottom = *s->gridRoot()->child(0);
      for (int r = 0; r < bottom.childCount(); ++r) {
        for (int c = 0; c < bottom.child(r)->childCount(); ++c) {
          eng::Node* cell = bottom.child(r)->child(c);
          const eng::Vec2 p = f.screen(cellAimPoint(*cell));
          EXPECT_TRUE(inside(p, swipeMin, swipeMax)) << "cell " << c << ",0," << r;
          eng::RaycastHit hit;
          ASSERT_TRUE(eng::Physics::raycast(f.camera->screenPointToRay(p), hit, 100, kCellMask))
              << "cell " << c << ",0," << r;
          // Above a pre-filled cell the ray meets the free cell it supports first.
          const auto address = cellAddress(*hit.node);
          ASSERT_TRUE(address.has_value());
          EXPECT_EQ(hit.node->parent()->parent()->parent(), s->gridRoot());
          EXPECT_EQ(eng::IVec2(address->x, address->z), eng::IVec2(c, r))
              << "cell " << c << ",0," << r << " hit at " << text(*address);
        }
      }
      // The storage whole in the free area, and filling at least half of it.
      std::vector<eng::Vec3> corners;
      for (const eng::Vec3& c : gridCorners(*s)) corners.push_back(n->transformPoint(c));
      const eng::Rect grid = projectedBox(corners, [&](eng::Vec3 w) { return f.screen(w); });
      EXPECT_TRUE(inside(grid, free)) << "the grid on screen from " << text(grid);
      EXPECT_TRUE(fillsHalf(grid, free)) << "the grid on screen from " << text(grid);
      EXPECT_TRUE(inside(eng::Rect{swipeMin, swipeMax - swipeMin}, free))
          << "the swipe rectangle stays off the HUD";
      s->moveInAnimation();
      f.frames(90);
      EXPECT_FALSE(s->gridRoot()->activeSelf());
    }
    f.engine.destroy(closet);
    f.frames(1);
  }
  EXPECT_TRUE(eng::Resources::contentErrors().empty()) << eng::Resources::contentErrors().front();
}

TEST(ContentCheck, UnitCellModelsAreInactiveUnsupportedCellsOnTheCellLayer) {
  ContentRoot root;
  EngineFixture engine;
  registerGameTypes();
  for (const char* model :
       {"unitColliderBox", "_Cells/shelfCell", "_Cells/hangerCell", "_Cells/standCell"})
    checkCellModel(eng::Resources::Load<eng::Prefab>(model), model);
}

TEST(ContentCheck, EveryClosetIsProvedCompletableByTheGamesOwnPlacement) {
  ContentRoot root;
  LogCapture log;
  for (int number : kClosets) {
    const ClosetReport r = solveCloset(number);
    EXPECT_TRUE(r.proved) << "closet " << number << ": " << r.problem;
    EXPECT_EQ(static_cast<int>(r.solution.size()), r.items) << "closet " << number;
  }
  EXPECT_TRUE(log.of(eng::LogLevel::Error).empty()) << log.of(eng::LogLevel::Error).front();
}

namespace {

/// Ranks from 0, ties sharing the mean of their places.
std::vector<double> ranks(const std::vector<double>& values) {
  std::vector<size_t> order(values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<double> out(values.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    for (size_t k = i; k <= j; ++k) out[order[k]] = (i + j) / 2.0;
    i = j + 1;
  }
  return out;
}

/// Spearman's rank correlation of `values` with their positions.
double rankCorrelationWithPosition(const std::vector<double>& values) {
  std::vector<double> positions(values.size());
  for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<double>(i);
  const std::vector<double> a = ranks(positions), b = ranks(values);
  const double n = static_cast<double>(values.size()), mean = (n - 1) / 2;
  double num = 0, da = 0, db = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    num += (a[i] - mean) * (b[i] - mean);
    da += (a[i] - mean) * (a[i] - mean);
    db += (b[i] - mean) * (b[i] - mean);
  }
  return num / std::sqrt(da * db);
}

}  // namespace

TEST(ContentCheck, ClosetsGrowHarderWithTheLevelAndTheFirstTwentyStayGentle) {
  ContentRoot root;
  LogCapture log;
  SolverOptions options;
  options.playThroughs = 64;  // as closet-solve and scripts/plot_difficulty.py measure
  std::vector<double> difficulty;
  for (int number = 1; number <= kLastCloset; ++number)
    difficulty.push_back(solveCloset(number, options).difficulty);
  EXPECT_GE(rankCorrelationWithPosition(difficulty), 0.9);
  std::vector<double> middle(difficulty.begin() + 20, difficulty.begin() + 40);
  std::sort(middle.begin(), middle.end());
  const double median = (middle[9] + middle[10]) / 2;
  for (int number = 1; number <= 20; ++number)
    EXPECT_LE(difficulty[number - 1], median)
        << "closet " << number << " is harder than the middle of closets 21 to 40";
}

TEST(ContentCheck, EveryButtonOfEverySceneCallsAnOperationItsTargetHas) {
  // A binding to an operation the component lacks does nothing when pressed; the tutorial's
  // copy of the game's HUD once bound a Hint button to the tutorial's controller, which has none.
  registerGameTypes();
  for (const char* name : {"0.json", "1.json", "2.json"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(CLOSET_SOURCE_DIR "/content/scenes/") + name);
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    std::function<void(const nlohmann::json&)> check = [&](const nlohmann::json& j) {
      if (j.is_object()) {
        if (j.value("type", "") == "Button" && j.contains("onClick"))
          for (const auto& binding : j["onClick"]) {
            const std::string type = binding[0]["component"], op = binding[1];
            const eng::TypeInfo* info = eng::TypeRegistry::find(type);
            EXPECT_TRUE(info && info->operation(op)) << type << "." << op;
          }
        for (const auto& [key, value] : j.items()) check(value);
      } else if (j.is_array()) {
        for (const auto& value : j) check(value);
      }
    };
    check(scene);
  }
}
