/*
 * Instantiates a numbered closet model and reworks the copy into the layout used for a level.
 * importCloset loads and names it, then normalise passes each storage and the body to their own
 * steps. These reset transforms and swap imported meshes for entries of the meshes list, chosen by
 * the imported mesh's name. Parts are found by child index and exact mesh name, so a model
 * arranged or named otherwise is left partly unchanged.
 */
#include "tools/create_level.h"

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/media/mesh_renderer.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "feedback/box_storages.h"

namespace {

// The view points into the mesh's own name, so it should be used before the filter's mesh is
// replaced. A missing node, filter or mesh gives an empty name, which matches no case.
std::string_view meshName(const eng::Node* n) {
  const auto* filter = n ? n->getComponent<eng::MeshFilter>() : nullptr;
  return filter && filter->mesh ? std::string_view(filter->mesh->name) : std::string_view();
}

void straighten(eng::Node& n) {
  n.setEulerAngles(eng::Vec3(0));
  n.setLocalScale(eng::Vec3(1));
}

}  // namespace

const eng::TypeInfo& CreateLevel::Type() {
  static const eng::TypeInfo type = eng::describe<CreateLevel>("CreateLevel")
                                        .field("closetNumber", &CreateLevel::closetNumber)
                                        .field("storageGrid", &CreateLevel::storageGrid)
                                        .field("unitColliders", &CreateLevel::unitColliders)
                                        .field("meshes", &CreateLevel::meshes)
                                        .op("importCloset", &CreateLevel::importCloset);
  return type;
}

void CreateLevel::importCloset() {
  // Cleared first, so that a failed load does not leave the previous closet looking like the
  // result.
  importedCloset = nullptr;
  auto model = eng::Resources::Load<eng::Prefab>("Closets/" + std::to_string(closetNumber));
  if (!model) return;  // reported as a content error by Resources
  eng::Node* closet = eng::Engine::current().instantiate(model->root());
  closet->name = std::to_string(closetNumber);
  normalise(*closet);
  importedCloset = closet;
}

void CreateLevel::normalise(eng::Node& closet) {
  if (eng::Node* storages = closet.child(2)) {
    for (const auto& storage : storages->children()) normaliseStorage(*storage);
  }
  if (eng::Node* body = closet.child(0)) normaliseBody(*body);
}

// Does nothing for a null node, a missing filter or an index past the list, which is why callers
// can pass child(0) unchecked.
void CreateLevel::setMesh(eng::Node* n, size_t index) {
  auto* filter = n ? n->getComponent<eng::MeshFilter>() : nullptr;
  if (filter && index < meshes.size()) filter->mesh = meshes[index];
}

void CreateLevel::normaliseStorage(eng::Node& storage) {
  storageGrid = storage.getComponent<BoxStorage>();
  if (BoxStorage* s = storageGrid.get()) {
    const eng::Vec3 g = s->gridCells;
    // Capacity is one item per unit cell: a 4 by 2 by 3 grid gives 24.
    s->capacity = s->totalCapacity = static_cast<int>(g.x * g.y * g.z);
    s->scaleInCloset = eng::Vec3(1);
    if (s->storageType != StorageType::hang && unitColliders.size() > 3)
      s->unitCollider = unitColliders[3];
  }
  storage.setEulerAngles(eng::Vec3(0));
  // Scales relative to the imported size, so 100 becomes 1. Running this twice on one storage
  // would shrink it twice.
  storage.setLocalScale(storage.localScale() * 0.01f);

  const std::string_view name = meshName(&storage);
  if (name == "Cube.115 Instance") {
    setMesh(&storage, 0);
    setMesh(storage.child(0), 1);
  } else if (name == "Cube.117 Instance") {
    setMesh(&storage, 2);
  } else if (name == "PantsRack_1.175 Instance") {
    if (eng::Node* rack = storage.child(0)) {
      straighten(*rack);
      setMesh(rack, 3);
      for (const auto& bar : rack->children()) {
        setMesh(bar.get(), 4);
        straighten(*bar);
      }
    }
  }
  eng::Engine& engine = eng::Engine::current();
  // Added after the child(0) lookups above, so those cannot pick up a new node in a storage
  // without children.
  engine.scene().createNode("Layers", &storage);
  engine.scene().createNode("Storages", &storage);
}

void CreateLevel::normaliseBody(eng::Node& body) {
  straighten(body);
  setMesh(&body, 5);
  for (const auto& part : body.children()) {
    const std::string_view name = meshName(part.get());
    if (name == "Cube.097 Instance" || name == "Cube.093 Instance") {
      // Decided before setMesh replaces the mesh that name refers to; it then picks the pair 6 and
      // 8 or the pair 7 and 9 for the part and its first child.
      const bool first = name == "Cube.097 Instance";
      straighten(*part);
      setMesh(part.get(), first ? 6 : 7);
      setMesh(part->child(0), first ? 8 : 9);
    } else if (name == "Cube.095 Instance") {
      setMesh(part.get(), 10);
    }
  }
}
