#pragma once
// Authoring: on a grid root, writes the pre-filled cell list of the cells an author has tagged
// "placed" into `outPutString`, layer by layer from the bottom ("0,0,0-1,0,0"), so that each
// entry follows the entry of the cell below it, as the game's list needs. Runs when its
// inspector values change with `Allowed` set (closet-author's `OnValidate`).

#include <string>

#include "engine/component.h"
#include "engine/object.h"

class GetListPlacedCollider : public eng::ComponentOf<GetListPlacedCollider> {
 public:
  static const eng::TypeInfo& Type();

  bool Allowed = false;
  std::string outPutString;
  eng::Handle<eng::Node> currLayer, currRow, currCell;  ///< the nodes being visited

  /// The editor's validation callback: the list, when `Allowed`.
  void OnValidate();
};
