#pragma once
// Authoring: when the component starts, imports closet `closetNumber` (590 unless set) from the
// resource "Closets/" + number, names the copy with the number and normalises it for the game:
// every storage (child 2's children) gets the capacities of its grid, unit scale in the closet,
// no rotation, a hundredth of its scale, the unit cell model `unitColliders[3]` (rails keep
// theirs), empty "Layers" and "Storages" children and the game's meshes in place of the
// imported ones; the closet body (child 0) is straightened and given its meshes too. Meshes are
// swapped by the name of the mesh a node shows (its MeshFilter), from the table in the source.

#include <vector>

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/object.h"

namespace eng {
class Mesh;
class Prefab;
}  // namespace eng
class BoxStorage;

class CreateLevel : public eng::ComponentOf<CreateLevel> {
 public:
  static const eng::TypeInfo& Type();

  static constexpr int kDefaultCloset = 590;
  int closetNumber = kDefaultCloset;
  eng::Handle<BoxStorage> storageGrid;  ///< the storage being processed
  std::vector<eng::AssetRef<eng::Prefab>> unitColliders;
  std::vector<eng::AssetRef<eng::Mesh>> meshes;  ///< at least 11

  /// The copy made by the last import; none when the resource could not be loaded.
  eng::Handle<eng::Node> importedCloset;

  /// Loads, instantiates and normalises the closet.
  void importCloset();
  /// The normalisation alone, on a closet already in the scene.
  void normalise(eng::Node& closet);

 protected:
  void start() override { importCloset(); }

 private:
  void normaliseStorage(eng::Node& storage);
  void normaliseBody(eng::Node& body);
  /// `node`'s mesh becomes meshes[index], when there is such a mesh and the node shows one.
  void setMesh(eng::Node* node, size_t index);
};
