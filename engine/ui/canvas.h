#pragma once
// The root of a UI tree. Two kinds:
//   Overlay: the canvas covers the screen; a node's world position is its screen pixel
//            position (x, y), and the canvas draws above everything 3D.
//   Camera:  the canvas is a plane `planeDistance` in front of its camera (the main camera
//            unless `worldCamera` names one), facing it and filling its view; UI children get
//            real world positions, so 3D models placed in the UI (the baskets in the basket bar)
//            are seen and ray cast like any scene object. Without a camera it acts as overlay.
// Either way the canvas rectangle is the screen divided by the scale factor (CanvasScaler),
// centred on the canvas node.
//
// The layout pass places the canvas node and writes every active UI element's local x and y from
// its RectTransform. It runs at the start of UI events each frame (EventSystem) and must run again
// before drawing (the renderer calls layoutAll), so that tweens of this frame are seen.
// A Canvas under another canvas lays out as an ordinary element of its root canvas.

#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/enabled_components.h"
#include "engine/rect_transform.h"

namespace eng {

enum class RenderMode { Overlay, Camera };

class Canvas final : public ComponentOf<Canvas> {
 public:
  static const TypeInfo& Type();

  RenderMode renderMode = RenderMode::Overlay;
  float planeDistance = 100;  ///< camera mode: world units in front of the camera
  /// Among canvases of the same kind, a higher order draws above and is hit first; overlay
  /// canvases are above camera canvases; ties go to the canvas that joined the scene later.
  int sortOrder = 0;
  Handle<Camera> worldCamera;  ///< camera mode: none means the main camera

  /// Has no Canvas above it.
  bool isRootCanvas() const;
  /// The root canvas of `node` (itself or above it), or null.
  static Canvas* rootOf(const Node& node);

  /// Screen pixels per canvas unit: the CanvasScaler's on this node, else 1.
  float scaleFactor() const;
  /// The screen in canvas units, centred on the canvas node.
  Rect rect() const;
  /// The camera a camera canvas faces; null for overlay (or camera mode with no camera).
  Camera* camera() const;

  /// Places this root canvas and lays out every UI element under it.
  void layout();
  /// layout() of every active root canvas in the scene.
  static void layoutAll();
  /// Calls `visit` with every enabled canvas on a node active in the scene, in the order they
  /// joined it.
  template <class Visit>
  static void forEachEnabled(Visit&& visit) {
    EnabledComponents<Canvas>::forEach(visit);
  }

  /// The screen point of a world point on this canvas.
  Vec2 worldToScreen(Vec3 world) const;
  /// Where the screen point falls on `element`'s plane, in the element's local units; false
  /// when it misses the plane (edge-on, behind the camera, or the element is scaled to nothing).
  bool screenToLocal(const Node& element, Vec2 screen, Vec2& local) const;

 protected:
  void onEnable() override;
  void onDisable() override;
};

/// The bounding rectangle on screen, in pixels, of a UI element, after laying out its canvas:
/// what a finger must touch to press it.
Rect screenRect(const RectTransform& element);

}  // namespace eng
