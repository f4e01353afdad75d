#pragma once
// The game's desktop window: an SDL2 window with an OpenGL ES 3.0 context, vsync on. The
// window owns SDL's video subsystem and the context for its lifetime; everything that draws
// (the renderer, screen captures) must be destroyed before it. Main thread only.

#include <memory>
#include <string>

#include "engine/math.h"

struct SDL_Window;

namespace sdl {

struct WindowOptions {
  std::string title = "Tidy Closet";
  eng::IVec2 size{540, 960};  ///< in window points; portrait
  /// On a phone-sized screen (portrait, at most kPhoneScreen) the window covers the whole
  /// screen instead, whatever `size` says.
  bool fillPhoneScreen = false;
  bool visible = true;  ///< benchmarks draw into a window nobody looks at
};

class Window {
 public:
  /// The largest screen, in pixels, that counts as a phone's.
  static constexpr eng::IVec2 kPhoneScreen{1440, 3200};

  /// Opens the window and makes its context current; null with `error` saying why (no display,
  /// no GL ES 3.0).
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The size of the drawing surface in pixels (larger than the window's on high-DPI screens).
  eng::IVec2 drawableSize() const;
  /// The window's size in points, the unit SDL reports mouse positions in.
  eng::IVec2 windowSize() const;
  /// Hidden or minimised: nothing drawn would be seen.
  bool isHidden() const;
  /// Shows the frame; with vsync this is where the loop waits for the display.
  void swap();
  /// SDL's id of this window, to tell its events from others'.
  unsigned id() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace sdl
