#pragma once
// A basket of identical items in the basket bar. Its node's child 0 holds the arrow hint and
// children 1 to `itemCount` are the items, so the top of the stack is child `itemCount`.
// Placing takes the top item out; undo puts an item back on top in the pose of the item most
// recently taken out (the items look alike, so the stack looks as before).
//
// A tap on the basket (a press released over it within 25 pixels of where it began) asks the
// level controller to select it; a longer drag (scrolling the bar) selects nothing.

#include <vector>

#include "closet/storage_enums.h"
#include "engine/asset.h"
#include "engine/component.h"
#include "engine/math.h"

namespace eng {
class Mesh;
class Node;
class Prefab;
}  // namespace eng
class LevelController;

class Basket : public eng::ComponentOf<Basket> {
 public:
  static const eng::TypeInfo& Type();

  /// Local pose of an item as it sat in the basket; Euler angles in degrees.
  struct GetOritentation {
    GetOritentation(eng::Vec3 position, eng::Vec3 eulerAngles, eng::Vec3 scale)
        : itemPosInBas(position), itemRotInBas(eulerAngles), itemScaleInBas(scale) {}
    eng::Vec3 itemPosInBas;
    eng::Vec3 itemRotInBas;
    eng::Vec3 itemScaleInBas;
  };

  StorageType itemType = StorageType::hang;  ///< the storage type its items go into
  eng::IVec3 itemSize{1};                    ///< cells per item: x columns, y layers, z rows
  int hangerHeight = 0;                      ///< rail height hanging items need
  int itemCount = 0;                         ///< items still in the basket
  eng::AssetRef<eng::Prefab> itemPrefab;     ///< the item model; no game logic reads it
  eng::Vec2 startTouch{0};                   ///< where the current press on the basket began
  eng::Handle<LevelController> gameManager;  ///< the level controller, found at start
  /// Poses of the items taken out, most recent last.
  std::vector<GetOritentation> getOrientation;
  /// The item's mesh (its first submesh only), prepared at start; no game logic reads it.
  std::vector<eng::AssetRef<eng::Mesh>> itemMesh;

  /// Prepares `itemMesh` from the mesh of the basket's last child.
  void getItemMesh();
  /// A copy of `mesh` with only its first submesh, named "NM"; null without a submesh.
  static eng::AssetRef<eng::Mesh> getFirstSubmesh(const eng::AssetRef<eng::Mesh>& mesh);

  /// Takes the top item off the stack and records its pose; the caller re-parents it. Null,
  /// with nothing changed, when the basket holds no item.
  eng::Node* GetLastItemFromBasket();
  /// Puts `item` back on top, in the pose of the item taken out last; its tweens stop.
  void ReAddBasketItem(eng::Node& item);

  /// A press that moved less than this many pixels before its release is a tap.
  static constexpr float kTapPixels = 25;

 protected:
  void start() override;
  void onPointerDown() override;
  void onPointerClick() override;
};
