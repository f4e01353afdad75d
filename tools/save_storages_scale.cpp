/*
 * Copies the scale of each child storage into its stored closet scale, touching only those that
 * differ.
 */
#include "tools/save_storages_scale.h"

#include "closet/storage.h"
#include "engine/log.h"
#include "engine/node.h"

const eng::TypeInfo& SaveStoragesScale::Type() {
  static const eng::TypeInfo type = eng::describe<SaveStoragesScale>("SaveStoragesScale")
                                        .op("setScale", &SaveStoragesScale::setScale);
  return type;
}

void SaveStoragesScale::setScale() {
  for (const auto& child : node().children()) {
    tempStorageGrid = child.get();
    temptorage = child->getComponent<Storage>();
    if (!temptorage) continue;
    const eng::Vec3 d = temptorage->scaleInCloset - child->localScale();
    // This is a squared length, so differences under 0.00001 count as equal; one of 0.001 gives
    // 0.000001 and is saved.
    if (glm::dot(d, d) < 1e-10f) continue;
    temptorage->scaleInCloset = child->localScale();
    eng::Log::error("Scale was not Set. Now has been set");
  }
}
