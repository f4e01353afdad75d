/*
 * Makes the WebGL context, keeps the drawing surface matched to the page, and turns browser events
 * into flags and wake-ups. The callbacks draw nothing: they set lost_ and restored_ or call wake_,
 * and the frame that follows reads the flags and fits the canvas. open() has to succeed before
 * anything is drawn.
 */
#include "platform/web/web_canvas.h"

#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cmath>

// page.js
extern "C" void closet_page_safe_area(float* insets);

namespace web {

std::unique_ptr<WebCanvas> WebCanvas::open(std::function<void()> wake, std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;  // the page behind never shows through the game
  attributes.depth = true;
  attributes.stencil = false;
  attributes.antialias = true;
  std::unique_ptr<WebCanvas> canvas(new WebCanvas());
  canvas->wake_ = std::move(wake);
  canvas->context_ = emscripten_webgl_create_context(kSelector, &attributes);
  // Failure is zero or a negative error code, so the destructor destroys only a context above
  // zero.
  if (canvas->context_ <= 0) {
    if (error) *error = "this browser cannot draw with WebGL 2 (OpenGL ES 3.0)";
    return nullptr;
  }
  emscripten_webgl_make_context_current(canvas->context_);
  // The browser holds this raw pointer; it stays valid when the unique_ptr is moved to the caller,
  // and the destructor unregisters it.
  emscripten_set_webglcontextlost_callback(kSelector, canvas.get(), false, onLost);
  emscripten_set_webglcontextrestored_callback(kSelector, canvas.get(), false, onRestored);
  // Rotated, zoomed, full screen or resized: the window changes size with the canvas.
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, canvas.get(), false, onResize);
  canvas->fitToPage();
  return canvas;
}

WebCanvas::~WebCanvas() {
  emscripten_set_webglcontextlost_callback(kSelector, nullptr, false, nullptr);
  emscripten_set_webglcontextrestored_callback(kSelector, nullptr, false, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvas::fitToPage() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kSelector, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const eng::IVec2 size(static_cast<int>(std::lround(cssWidth * ratio)),
                        static_cast<int>(std::lround(cssHeight * ratio)));
  // Keeps the last good size and scale, and avoids dividing by zero below.
  if (size.x <= 0 || size.y <= 0) return;  // not laid out (yet)
  // Setting a canvas's size clears it even when the size is the same, so it is set only on a
  // change.
  if (size != size_) emscripten_set_canvas_element_size(kSelector, size.x, size.y);
  size_ = size;
  // Taken from the rounded size, not the ratio: 411 CSS pixels at 2.625 give 1078.875, rounded to
  // 1079, so the scale is about 2.6253.
  scale_ = eng::Vec2(size) / eng::Vec2(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
  float insets[4] = {};
  closet_page_safe_area(insets);
  safeArea_ = eng::SafeArea{insets[0], insets[1], insets[2], insets[3]}.scaled(scale_);
}

bool WebCanvas::takeRestored() {
  const bool restored = restored_;
  restored_ = false;
  return restored;
}

int WebCanvas::onLost(int, const void*, void* self) {
  static_cast<WebCanvas*>(self)->lost_ = true;
  return 1;  // the default would be never to give the context back
}

int WebCanvas::onRestored(int, const void*, void* self) {
  auto* canvas = static_cast<WebCanvas*>(self);
  canvas->lost_ = false;
  canvas->restored_ = true;
  // The loop asks for no frames while the context is lost, so without this call a still game would
  // stay undrawn.
  canvas->wake_();
  return 1;
}

int WebCanvas::onResize(int, const EmscriptenUiEvent*, void* self) {
  static_cast<WebCanvas*>(self)->wake_();
  return 0;
}

}  // namespace web
