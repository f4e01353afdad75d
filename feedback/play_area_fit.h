#pragma once
// Keeps the closet and its storages framed on every screen shape. The free area is the part of
// the screen the HUD leaves to the closet: below the top band (the menu's top bar and the HUD's
// buttons and progress bar) and above the basket bar, which sits above the banner. The closets'
// virtual cameras are made for one screen, `designScreen`, on which they frame their closet or
// storage inside `designAreaMin`..`designAreaMax`; this component gives the main camera on its
// node a screen fit (engine/camera.h) that puts that area, whole and centred, into this
// screen's free area. On the design screen the two areas are the same and nothing moves.
//
// It places the HUD for the screen first: the HUD's controls and the top band move down below the
// safe area's top inset (a notch, the status bar), and the basket bar rises above the bottom
// inset and, when ads may be shown, the banner, so that no control lies under either; the toast
// rests just above the bar. All of it
// is computed when the component starts and again in the first update after the screen's size
// or safe area changes. Side insets are the HUD's buttons' own concern (Animations): they slide in
// from the screen's edge to a place inside the inset, and hide beyond the edge.
//
// One view may be given controls that show with it (the closed closet, with the home icons
// over it): that view is fitted in the part of the free area they leave, beside them (as far
// in from the other side too, so the view stays centred across the screen), below them or above
// them, whichever shows its frame largest: beside the icons' column on a 9:16 phone or a
// tablet, below it on a taller phone. Its frame is rewritten so that the main camera's fit,
// and any blend from it, puts the authored frame there.

#include <functional>
#include <optional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/safe_area.h"
#include "engine/virtual_camera.h"

class PlayAreaFit : public eng::ComponentOf<PlayAreaFit> {
 public:
  static const eng::TypeInfo& Type();

  /// The screen the closets' cameras are made for, and the free area on it, in pixels.
  eng::Vec2 designScreen{1080, 1920};
  eng::Vec2 designAreaMin{0, 0};
  eng::Vec2 designAreaMax{1080, 1920};
  /// A HUD rectangle along the top of the screen: the free area lies below its lower edge.
  eng::Handle<eng::Node> topBand;
  /// The HUD's controls' rectangle (the gameplay UI), stretched over the screen.
  eng::Handle<eng::Node> hud;
  /// The basket bar's rectangle: the free area lies above its upper edge.
  eng::Handle<eng::Node> basketBar;
  /// The toast's pill: it rests just above the basket bar, inside the free area, so a message
  /// never lies over the bar, the HUD's buttons or the banner.
  eng::Handle<eng::Node> toast;

  /// The free area on this screen, in pixels (origin bottom left), as laid out now.
  eng::Rect freeArea() const;
  eng::Rect designArea() const { return {designAreaMin, designAreaMax - designAreaMin}; }

  /// The screen rectangle of the controls shown with a view, or none while there are none.
  using ControlsRoom = std::function<std::optional<eng::Rect>()>;
  /// Fits `view` clear of the controls `room` tells of (asked again at each refit).
  void fitBeside(eng::VirtualCamera& view, ControlsRoom room);

 protected:
  void start() override;
  void update() override;

 private:
  /// An element's vertical placement as the scene gives it, kept to place it again.
  struct Authored {
    bool known = false;
    float y = 0;
    float height = 0;
  };
  void place();
  void fit();
  void fitBesideView(const eng::Rect& free);

  eng::Vec2 fittedFor_{-1};
  eng::SafeArea insetsFittedFor_;
  Authored hudAt_, bandAt_, barAt_;
  eng::Handle<eng::VirtualCamera> besideView_;
  eng::Rect besideFrame_;  ///< that view's frame as authored
  ControlsRoom besideRoom_;
};
