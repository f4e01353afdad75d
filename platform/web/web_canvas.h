#pragma once
// The page's canvas and its WebGL 2 context, which is OpenGL ES 3.0 to the renderer. The drawing
// surface is kept at the size the canvas takes on the page times the device pixel ratio, so the
// game draws at the phone's own resolution. The canvas owns the context for its lifetime;
// everything that draws must be destroyed before it. Main thread only.
//
// A phone may take the context away (the browser was in the background, the GPU was reset).
// Until it is given back nothing can be drawn; once it is, every GL object has to be made again.

#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/safe_area.h"

struct EmscriptenUiEvent;

namespace web {

class WebCanvas {
 public:
  /// The page's canvas element.
  static constexpr const char* kSelector = "#canvas";

  /// Makes the context and makes it current; null with `error` when the browser has no WebGL 2.
  /// `wake` is called when the page changed size (the canvas may need fitting again) and when
  /// the context came back.
  static std::unique_ptr<WebCanvas> open(std::function<void()> wake, std::string* error);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  /// Matches the drawing surface to the canvas's place on the page (resized, rotated, zoomed,
  /// full screen) and reads the safe area again; once a frame, before drawing.
  void fitToPage();
  /// The drawing surface in device pixels.
  eng::IVec2 drawableSize() const { return size_; }
  /// What the phone covers of the canvas (the page's env(safe-area-inset-*)), in device pixels.
  const eng::SafeArea& safeArea() const { return safeArea_; }
  /// Device pixels per CSS pixel, as the surface's size was rounded; zero before fitToPage().
  eng::Vec2 pixelsPerCssPixel() const { return scale_; }

  /// The context is gone; nothing drawn now would be seen.
  bool lost() const { return lost_; }
  /// True once after the context has come back: the renderer must make its objects again.
  bool takeRestored();

 private:
  WebCanvas() = default;
  static int onLost(int, const void*, void* self);
  static int onRestored(int, const void*, void* self);
  static int onResize(int, const EmscriptenUiEvent*, void* self);

  std::function<void()> wake_;
  int context_ = 0;
  eng::IVec2 size_{0};
  eng::Vec2 scale_{0};
  eng::SafeArea safeArea_;
  bool lost_ = false;
  bool restored_ = false;
};

}  // namespace web
