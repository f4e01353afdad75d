/*
 * Runs one basket as a stack of child nodes, where itemCount is both the number of items left and
 * the child index of the top one. Taking an item lowers the count and saves its local pose;
 * putting one back raises the count and uses up the latest saved pose, so the two calls have to
 * mirror each other. A press stores its position, the click that follows measures against it, and
 * a tap goes to the controller that start looked up.
 */
#include "closet/basket.h"

#include <glm/geometric.hpp>

#include "closet/level_controller.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/media/mesh.h"
#include "engine/media/mesh_renderer.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/tweener.h"

const eng::TypeInfo& Basket::Type() {
  static const eng::TypeInfo type = eng::describe<Basket>("Basket")
                                        .field("itemType", &Basket::itemType)
                                        .field("itemSize", &Basket::itemSize)
                                        .field("hangerHeight", &Basket::hangerHeight)
                                        .field("itemCount", &Basket::itemCount)
                                        .field("itemPrefab", &Basket::itemPrefab)
                                        .field("startTouch", &Basket::startTouch);
  return type;
}

eng::Node* Basket::GetLastItemFromBasket() {
  // Child 0 is the arrow hint, so an empty basket has nothing to give.
  eng::Node* item = itemCount > 0 ? node().child(itemCount) : nullptr;
  if (!item) return nullptr;
  // The pose is read while the item still hangs under the basket, as local values mean something
  // else under another parent. With itemCount 3, child 3 is returned and the count becomes 2; the
  // node stays a child until the caller moves it.
  getOrientation.emplace_back(item->localPosition(), item->localEulerAngles(), item->localScale());
  --itemCount;
  return item;
}

void Basket::ReAddBasketItem(eng::Node& item) {
  ++itemCount;
  eng::Tweener::stop(item);  // it may be shaking in undo mode
  // Parent first: the saved pose is local to the basket and has to be applied under it.
  item.setParent(&node());
  // Without a saved pose the item keeps the transform it has after re-parenting, but it is counted
  // all the same.
  if (getOrientation.empty()) return;
  // Copied, because pop_back destroys the element a reference would point to.
  const GetOritentation pose = getOrientation.back();
  getOrientation.pop_back();
  item.setLocalScale(pose.itemScaleInBas);
  item.setLocalPosition(pose.itemPosInBas);
  item.setLocalEulerAngles(pose.itemRotInBas);
}

void Basket::start() {
  getItemMesh();
  // Without a main camera the handle stays empty and taps do nothing.
  if (eng::Camera* cam = eng::Engine::current().mainCamera())
    gameManager = cam->node().getComponent<LevelController>();
}

void Basket::getItemMesh() {
  // One null slot up front, so that itemMesh[0] exists even after the early return below.
  itemMesh.assign(1, nullptr);
  const eng::Node* last = node().child(node().childCount() - 1);
  const eng::MeshFilter* filter = last ? last->getComponent<eng::MeshFilter>() : nullptr;
  if (!filter || !filter->mesh) return;
  itemMesh[0] = filter->mesh->submeshes.size() > 1 ? getFirstSubmesh(filter->mesh) : filter->mesh;
}

eng::AssetRef<eng::Mesh> Basket::getFirstSubmesh(const eng::AssetRef<eng::Mesh>& mesh) {
  if (!mesh || mesh->submeshes.empty()) return nullptr;
  return mesh->withOnlySubmesh(0, "NM");
}

void Basket::onPointerDown() { startTouch = eng::Input::pointer().position; }

void Basket::onPointerClick() {
  // Exactly kTapPixels already counts as a drag: 24.9 pixels selects, 25 does not.
  if (glm::distance(startTouch, eng::Input::pointer().position) >= kTapPixels) return;
  if (LevelController* gm = gameManager.get()) gm->SelectBasket(this);
}
