#pragma once
// For looking at item meshes as particles: when it starts, the particle system `PS` shows
// `itemMesh[0]`, then every 2 s the next, up to `itemMesh[4]`. The mesh is the one on the
// particle system's node (its MeshFilter, added when missing).

#include <vector>

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/sequence.h"

namespace eng {
class Mesh;
class ParticleSystem;
}  // namespace eng

class ParticleTest : public eng::ComponentOf<ParticleTest> {
 public:
  static const eng::TypeInfo& Type();

  eng::Handle<eng::ParticleSystem> PS;
  std::vector<eng::AssetRef<eng::Mesh>> itemMesh;  ///< at least 5

 protected:
  void start() override;

 private:
  eng::Sequence cycleMeshes();
  void show(size_t index);
};
