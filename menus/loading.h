#pragma once
// The loading scene's controller. It sets up what lives for the whole run (the analytics
// clients, the sound manager, the menu canvas), animates its label, and after a short pause
// loads the tutorial scene or the game scene, whichever the stored progress asks for, over a
// few frames while the bar shows how far the load has come. A bar that is partly filled when the
// scene starts (a front end that has shown part of the wait already: the page's download) goes
// on from there to full. The menu canvas is made from its
// prefab (hidden: the level brings it up when its scene starts). Only this scene makes the
// sound manager and the menu canvas, and it runs once per run, so each exists once.

#include <string>

#include "engine/asset.h"
#include "engine/component.h"

namespace eng {
class Image;
class Prefab;
class Text;
}  // namespace eng

class Loading : public eng::ComponentOf<Loading> {
 public:
  static const eng::TypeInfo& Type();

  eng::AssetRef<eng::Prefab> soundsManagerPrefab;  ///< created once per run
  eng::Handle<eng::Image> loadingBar;              ///< its fill shows the load's progress
  eng::Handle<eng::Text> loadingText;              ///< the animated label
  std::string animateBackup;                       ///< the label as the scene started
  eng::AssetRef<eng::Prefab> menuCanvasPrefab;     ///< the menu canvas, created once per run
  eng::Handle<eng::Node> menuCanvas;               ///< kept alive across scenes

  /// Scene to open: 2 (the game) once the tutorial is done and the current closet is not the
  /// tutorial's closet 0, otherwise 1 (the tutorial).
  static int chooseScene();

  static constexpr double kPauseSeconds = 0.5;  ///< before the load starts

  /// One step of the label: " ." more until it has 5 characters or more, then back.
  void AnimateText();
  eng::Sequence LoadAsyncScene();

 protected:
  void start() override;
};
