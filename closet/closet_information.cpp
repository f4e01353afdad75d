/*
 * Registers the closet model's configuration fields by name and builds basket resource paths from
 * their numbers.
 */
#include "closet/closet_information.h"

const eng::TypeInfo& ClosetInformation::Type() {
  // Built on the first call; later calls return the same object.
  static const eng::TypeInfo type = eng::describe<ClosetInformation>("ClosetInformation")
                                        .field("basketsToSpawn", &ClosetInformation::basketsToSpawn)
                                        .field("Freezer", &ClosetInformation::Freezer)
                                        .field("Fridge", &ClosetInformation::Fridge)
                                        .field("EnvMaterial", &ClosetInformation::EnvMaterial);
  return type;
}

std::string basketModelPath(int number) { return "_Baskets/" + std::to_string(number); }
