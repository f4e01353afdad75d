#pragma once
// Authoring, over the closets of `fridges`: with `allowed` set, an inspector change places each
// closet's closet-view camera by which sections the closet opens (freezer, fridge, both; left
// where it is with neither) and its start camera, and sets their far clip planes to 350.

#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class ClosetInformation;

class SetFridgeBounds : public eng::ComponentOf<SetFridgeBounds> {
 public:
  static const eng::TypeInfo& Type();

  std::vector<eng::Handle<eng::Node>> fridges;
  bool allowed = false;
  eng::Handle<eng::Node> tempIFridge;
  eng::Handle<ClosetInformation> tempInfo;

  /// The editor's validation callback: the cameras, when `allowed`.
  void OnValidate();
  void placeCameras(eng::Node& closet);
};
