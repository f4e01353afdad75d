#pragma once
// Keeps the closet and its storages framed on every screen shape. The free area is the part of
// the screen the HUD leaves to the closet: below the top band (the menu's top bar and the HUD's
// buttons and progress bar) and above the basket bar, which sits above the banner. The closets'
// virtual cameras are made for one screen, `designScreen`, on which they frame their closet or
// storage inside `designAreaMin`..`designAreaMax`; this component gives the main camera on its
// node a screen fit (engine/camera.h) that puts that area, whole and centred, into this
// screen's free area. On the design screen the two areas are the same and nothing moves.
//
// It lifts the basket bar above the bottom banner first, by the banner's height when ads may be
// shown, so the bar's baskets are never under the ad. Both are computed when the component
// starts and again in the first update after the screen's size changes.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect_transform.h"

class PlayAreaFit : public eng::ComponentOf<PlayAreaFit> {
 public:
  static const eng::TypeInfo& Type();

  /// The screen the closets' cameras are made for, and the free area on it, in pixels.
  eng::Vec2 designScreen{1080, 1920};
  eng::Vec2 designAreaMin{0, 0};
  eng::Vec2 designAreaMax{1080, 1920};
  /// A HUD rectangle along the top of the screen: the free area lies below its lower edge.
  eng::Handle<eng::Node> topBand;
  /// The basket bar's rectangle: the free area lies above its upper edge.
  eng::Handle<eng::Node> basketBar;

  /// The free area on this screen, in pixels (origin bottom left), as laid out now.
  eng::Rect freeArea() const;
  eng::Rect designArea() const { return {designAreaMin, designAreaMax - designAreaMin}; }

 protected:
  void start() override;
  void update() override;

 private:
  void fit();

  eng::Vec2 fittedFor_{-1};
  float barY_ = 0;  ///< the bar's anchored y in the scene, on a screen without a banner
  bool barYKnown_ = false;
};
