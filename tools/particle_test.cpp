/*
 * Steps a mesh filter through a list of meshes from a timed sequence that begins at start and ends
 * after the fifth mesh, which then stays.
 */
#include "tools/particle_test.h"

#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"

namespace {
constexpr int kMeshes = 5;
constexpr double kSecondsEach = 2;
}  // namespace

const eng::TypeInfo& ParticleTest::Type() {
  static const eng::TypeInfo type = eng::describe<ParticleTest>("ParticleTest")
                                        .field("PS", &ParticleTest::PS)
                                        .field("itemMesh", &ParticleTest::itemMesh);
  return type;
}

void ParticleTest::start() { startSequence(cycleMeshes(), "cycleMeshes"); }

void ParticleTest::show(size_t index) {
  eng::ParticleSystem* ps = PS.get();
  // A list shorter than five is harmless: the missing steps leave the mesh shown before.
  if (!ps || index >= itemMesh.size()) return;
  auto* filter = ps->node().getComponent<eng::MeshFilter>();
  if (!filter) filter = ps->node().addComponent<eng::MeshFilter>();
  filter->mesh = itemMesh[index];
}

eng::Sequence ParticleTest::cycleMeshes() {
  for (int i = 0; i < kMeshes; ++i) {
    // Waiting before every mesh but the first puts the changes at 0, 2, 4, 6 and 8 seconds.
    if (i > 0) co_await eng::waitSeconds(kSecondsEach);
    show(static_cast<size_t>(i));
  }
}
