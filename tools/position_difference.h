#pragma once
// Authoring: with `allowed` set, an inspector change logs for every storage under
// `storageParent` how far its camera sits from it ("Difference = (x, y, z)    for storage
// NAME"), to copy a camera placement from one storage to another.

#include "engine/component.h"
#include "engine/object.h"

class PositionDifference : public eng::ComponentOf<PositionDifference> {
 public:
  static const eng::TypeInfo& Type();

  eng::Handle<eng::Node> storageParent;
  bool allowed = false;

  /// The editor's validation callback: the log lines, when `allowed`.
  void OnValidate();
};
