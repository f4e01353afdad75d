#pragma once
// The configuration a closet model carries on its root: its baskets and which of its doors open.
// Set in content; no behaviour of its own.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/media/mesh_renderer.h"

class ClosetInformation : public eng::ComponentOf<ClosetInformation> {
 public:
  static const eng::TypeInfo& Type();

  /// Resource numbers of the level's baskets ("_Baskets/" + n), in basket bar order.
  std::vector<int> basketsToSpawn;
  bool Freezer = false;       ///< the freezer door opens and closes with the closet
  bool Fridge = false;        ///< the fridge door opens and closes with the closet
  eng::Material EnvMaterial;  ///< the closet's environment look; no game logic reads it
};

/// The resource path of basket model `number` ("_Baskets/" + number).
std::string basketModelPath(int number);
