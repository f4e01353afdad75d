/*
 * Walks three levels of children (layer, row, cell) and turns each tagged cell into an index
 * triple; the text is rebuilt from nothing on every allowed run.
 */
#include "tools/get_list_placed_collider.h"

#include "closet/grid_cell.h"
#include "engine/node.h"

const eng::TypeInfo& GetListPlacedCollider::Type() {
  static const eng::TypeInfo type = eng::describe<GetListPlacedCollider>("GetListPlacedCollider")
                                        .field("Allowed", &GetListPlacedCollider::Allowed)
                                        .field("outPutString", &GetListPlacedCollider::outPutString)
                                        .op("OnValidate", &GetListPlacedCollider::OnValidate);
  return type;
}

void GetListPlacedCollider::OnValidate() {
  if (!Allowed) return;
  outPutString.clear();
  // The loops nest as layer k, row i, cell j, but an entry is written j,k,i: cell 3 of row 2 in
  // layer 1 gives "3,1,2-".
  for (int k = 0; k < node().childCount(); ++k) {
    currLayer = node().child(k);
    for (int i = 0; i < currLayer->childCount(); ++i) {
      currRow = currLayer->child(i);
      for (int j = 0; j < currRow->childCount(); ++j) {
        currCell = currRow->child(j);
        if (currCell->tag == cell_tag::kPlaced)
          outPutString +=
              std::to_string(j) + "," + std::to_string(k) + "," + std::to_string(i) + "-";
      }
    }
  }
  // With no tagged cell the text is empty, and `pop_back` on an empty string is undefined.
  if (!outPutString.empty()) outPutString.pop_back();  // the last "-"
}
