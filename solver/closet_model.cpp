/*
 * Loads the prefab that holds a closet and points `root` at the closet's node inside it, so `root`
 * is usable only while the prefab is held. On failure `root` stays null, but `resource` is set so
 * that a caller can still name the file.
 */
#include "solver/closet_model.h"

#include "closet/closet_information.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "values/scene_index.h"

ClosetModel loadClosetModel(int number, std::string* error) {
  ClosetModel model;
  const bool inScene = number == 0;
  model.resource =
      inScene ? "scenes/" + std::to_string(kTutorialScene) : "_Fridges/" + std::to_string(number);
  std::string why;
  model.prefab = std::dynamic_pointer_cast<const eng::Prefab>(
      eng::Resources::load(eng::AssetKind::Prefab, model.resource, &why));
  if (!model.prefab) {
    if (error) *error = why;
    return model;
  }
  if (!inScene) {
    model.root = &model.prefab->root();
    return model;
  }
  // A scene file's root node holds the scene's roots.
  for (const auto& root : model.prefab->root().children()) {
    if (!root->getComponent<ClosetInformation>()) continue;
    // The loop goes on after the first match just to notice a second one, which makes the choice
    // ambiguous and clears `root`.
    if (model.root) {
      if (error) *error = model.resource + ": two scene roots carry a ClosetInformation";
      model.root = nullptr;
      return model;
    }
    model.root = root.get();
  }
  if (!model.root && error) *error = model.resource + ": no scene root carries a ClosetInformation";
  return model;
}
