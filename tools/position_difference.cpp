/*
 * Logs the offset from each storage to its camera, one line per storage, and changes nothing in
 * the scene.
 */
#include "tools/position_difference.h"

#include <cstdio>
#include <string>

#include "closet/storage.h"
#include "engine/log.h"
#include "engine/node.h"

const eng::TypeInfo& PositionDifference::Type() {
  static const eng::TypeInfo type = eng::describe<PositionDifference>("PositionDifference")
                                        .field("storageParent", &PositionDifference::storageParent)
                                        .field("allowed", &PositionDifference::allowed)
                                        .op("OnValidate", &PositionDifference::OnValidate);
  return type;
}

void PositionDifference::OnValidate() {
  if (!allowed || !storageParent) return;
  for (const auto& child : storageParent->children()) {
    const Storage* s = child->getComponent<Storage>();
    // Children that are not storages, or have no camera assigned, get no line.
    if (!s || !s->storageCam) continue;
    // Camera minus storage, both from `position()`: a camera at (1, 5, -3) and a storage at (1, 2,
    // 0) log (0.00, 3.00, -3.00).
    const eng::Vec3 d = s->storageCam->position() - child->position();
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", d.x, d.y, d.z);
    eng::Log::dev("Difference = " + std::string(text) + "    for storage " + child->name);
  }
}
