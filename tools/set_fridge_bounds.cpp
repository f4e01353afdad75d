/*
 * Sets up the cameras of each listed closet from fixed placements, finding the nodes by child
 * index. The closet's section flags and the width scale of its child 0 choose the placement of the
 * view camera; the start camera gets the same one everywhere.
 */
#include "tools/set_fridge_bounds.h"

#include "closet/closet_information.h"
#include "engine/node.h"
#include "engine/virtual_camera.h"

namespace {
constexpr float kFarClip = 350;
}

const eng::TypeInfo& SetFridgeBounds::Type() {
  static const eng::TypeInfo type = eng::describe<SetFridgeBounds>("SetFridgeBounds")
                                        .field("fridges", &SetFridgeBounds::fridges)
                                        .field("allowed", &SetFridgeBounds::allowed)
                                        .op("OnValidate", &SetFridgeBounds::OnValidate);
  return type;
}

void SetFridgeBounds::OnValidate() {
  if (!allowed) return;
  for (const auto& closet : fridges)
    if (closet) placeCameras(*closet);
}

void SetFridgeBounds::placeCameras(eng::Node& closet) {
  tempIFridge = &closet;
  // The first two children of child 0 are switched on, whatever the closet's sections.
  if (eng::Node* doors = closet.child(0)) {
    for (int i : {0, 1})
      if (eng::Node* door = doors->child(i)) door->setActive(true);
  }
  tempInfo = closet.getComponent<ClosetInformation>();
  // The path reads child 1, its child 0, then that one's child 2; a closet without it skips to the
  // start camera.
  if (eng::Node* view = closet.findPath("1/0/2")) {
    if (auto* cam = view->getComponent<eng::VirtualCamera>()) cam->farClip = kFarClip;
    // A closet without `ClosetInformation` counts as having neither section, so its view camera
    // gets the far clip plane but is not moved.
    const bool freezer = tempInfo && tempInfo->Freezer, fridge = tempInfo && tempInfo->Fridge;
    // The comparison is exact: a scale of 0.99 takes the other placement.
    const bool unitWide = closet.child(0) && closet.child(0)->localScale().x == 1.0f;
    if (freezer && !fridge) {
      view->setLocalPosition(unitWide ? eng::Vec3{0, 57, -67} : eng::Vec3{0, 57, -62});
      view->setLocalEulerAngles({11, 0, 0});
    } else if (fridge && !freezer) {
      view->setLocalPosition(unitWide ? eng::Vec3{0, 37, -70} : eng::Vec3{0, 0.5f, -54});
      view->setLocalEulerAngles({15, 0, 0});
    } else if (freezer && fridge) {
      view->setLocalPosition({0, 40, -75});
      view->setLocalEulerAngles({15, 0, 0});
    }
  }
  if (eng::Node* start = closet.findPath("1/2")) {
    start->setLocalPosition({-31, 41, -90});
    start->setEulerAngles({5, 19, 0});
    if (auto* cam = start->getComponent<eng::VirtualCamera>()) {
      cam->fieldOfView = 60;
      cam->farClip = kFarClip;
    }
  }
}
