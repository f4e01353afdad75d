#pragma once
// Authoring: `setScale()` records each storage's current local scale (the children of this node)
// as its `scaleInCloset`, the scale a storage slides back to when the player leaves it, and
// reports every storage it corrected with an error log line.

#include "engine/component.h"
#include "engine/object.h"

class Storage;

class SaveStoragesScale : public eng::ComponentOf<SaveStoragesScale> {
 public:
  static const eng::TypeInfo& Type();

  eng::Handle<eng::Node> tempStorageGrid;
  eng::Handle<Storage> temptorage;  ///< the storage being visited

  void setScale();
};
