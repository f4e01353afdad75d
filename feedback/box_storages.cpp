/*
 * Moves a storage node out of the closet and back with overlapping tweens of position, tilt and
 * scale. The two animation overrides switch the grid and pass the storage's own node to MoveOutBox
 * or MoveInBox, while awake prepares the cell model, spacing and chain or ice parts beforehand.
 * Both slides compute their target from the z at the moment of the call, so the result depends on
 * where the box then stands.
 */
#include "feedback/box_storages.h"

#include "closet/storage_sounds.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/tweener.h"
#include "values/global_values.h"

// Built once, on the first call. SlidingStorage declares no Type of its own, so all three kinds
// name Storage as their base.
const eng::TypeInfo& BoxStorage::Type() {
  static const eng::TypeInfo type = eng::describe<BoxStorage>("BoxStorage", &Storage::Type());
  return type;
}

const eng::TypeInfo& EggStorage::Type() {
  static const eng::TypeInfo type = eng::describe<EggStorage>("EggStorage", &Storage::Type());
  return type;
}

const eng::TypeInfo& IceCreamStorage::Type() {
  static const eng::TypeInfo type =
      eng::describe<IceCreamStorage>("IceCreamStorage", &Storage::Type());
  return type;
}

void SlidingStorage::awake() {
  unitCollider = eng::Resources::Load<eng::Prefab>("unitColliderBox");
  if (cellSpacing_ > 0) offset = cellSpacing_;
  if (chainAnimParent) {
    getChainAnimators();
    return;
  }
  if (!storageIce) return;
  const eng::Node* holder = storageIce->node().parent();
  const eng::Node* splinters = holder ? holder->child(0) : nullptr;
  if (splinters) icePS = splinters->getComponent<eng::ParticleSystem>();
}

void SlidingStorage::moveOutAnimation() {
  if (eng::Node* grid = gridRoot()) grid->setActive(true);
  MoveOutBox(node(), eng::Vec3(1));
  showGrid();
}

void SlidingStorage::moveInAnimation() {
  hideGrid();
  MoveInBox(node(), scaleInCloset);
}

void SlidingStorage::MoveOutBox(eng::Node& box, eng::Vec3 scaleOutSide) {
  if (const auto& sound = storageSounds().boxSlideOut) sound();
  if (eng::Node* grid = box.child(1)) grid->setActive(true);
  // The same formula serves both ways: z 0.4 goes to -1.9, and -1.9 goes back to 0.4. The tilt
  // starts at 0.5 s, before the slide ends at 0.7 s.
  eng::Tweener::moveLocal(box, eng::Axis::Z, -1.5f - box.localPosition().z, 0.7f);
  eng::Tweener::rotateLocal(box, eng::Axis::X, -50, 0.5f).delay(0.5f);
  eng::Tweener::scale(box, scaleOutSide, 0.5f);
}

void SlidingStorage::MoveInBox(eng::Node& box, eng::Vec3 scaleInCloset) {
  if (eng::Node* grid = box.child(1)) grid->setActive(false);
  if (const auto& clip = storageSounds().slideClipOnce; clip && GlobalValues::IsSoundOn())
    clip(node(), 0.6f);
  // The target is computed now, although the slide begins only after 0.5 s, when the box has
  // finished tilting back.
  eng::Tweener::moveLocal(box, eng::Axis::Z, -1.5f - box.localPosition().z, 0.7f).delay(0.5f);
  eng::Tweener::rotateLocal(box, eng::Axis::X, 0, 0.5f);
  eng::Tweener::scale(box, scaleInCloset, 0.5f);
}
