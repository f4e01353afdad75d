#pragma once
// A perspective camera on its node: it looks along the node's +z with y up. Screen points are
// pixels with the origin at the bottom left; the screen size is the engine's.
//
// A screen fit lets views made for one screen keep their framing on another: the camera projects
// as it would on the design screen, and that picture is scaled evenly and moved so that its
// frame (`frameMin`..`frameMax`, the part of the design screen the view's subject fills; the
// design screen's `designArea` when none is set) lies centred in `area` of this screen, as large
// as fits. A frame that touches two opposite sides of the design area and is centred in it
// therefore stays exactly where it was on the design screen. With no fit the picture fills the
// screen about its centre, the field of view spanning its height.

#include <optional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect_transform.h"

namespace eng {

struct Ray {
  Vec3 origin;
  Vec3 direction;  ///< unit length
};

class Camera : public ComponentOf<Camera> {
 public:
  static const TypeInfo& Type();

  float fieldOfView = 60;  ///< vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  /// The frame of the current view, in pixels of the design screen (the virtual cameras carry
  /// it and the blender moves it with the lens); empty: the whole design area.
  Vec2 frameMin{0};
  Vec2 frameMax{0};
  Color background{0.2f, 0.25f, 0.3f, 1};

  /// (x, y) in pixels, z = distance in front of the camera along its view direction.
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// The world point under screen (x, y) at distance z in front of the camera.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  /// From the near plane through the screen point.
  Ray screenPointToRay(Vec2 screen) const;

  /// Fits the picture made for `designScreen` (pixels) so that its `designArea` lies in `area`
  /// of this screen. Rectangles of no size are refused and leave the camera as it was.
  void fitScreen(Vec2 designScreen, Rect designArea, Rect area);
  void clearScreenFit() { fit_.reset(); }
  bool hasScreenFit() const { return fit_.has_value(); }

  /// Pixels on screen per unit of x / z (or y / z) in the camera's space: the focal length.
  float focalPixels() const;
  /// The screen point the camera's view axis passes through.
  Vec2 principalPoint() const;

  Vec2 screenSize() const;
  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;  ///< OpenGL clip space

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  struct ScreenFit {
    Vec2 designScreen;
    Rect designArea;
    Rect area;
  };
  /// The frame the fit puts into its area: the lens's, else the design area.
  Rect fitFrame() const;
  /// How much the fit enlarges the design screen's picture.
  float fitScale() const;
  std::optional<ScreenFit> fit_;
};

}  // namespace eng
