#include "platform/sdl/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace sdl {
namespace {

/// SDL falls back to drivers that show nothing when it finds no display; unless one was asked
/// for by name (SDL_VIDEODRIVER), the game treats that as having no display.
bool showsNothing(const char* driver) {
  if (std::getenv("SDL_VIDEODRIVER")) return false;
  for (const char* unseen : {"offscreen", "dummy", "evdev"})
    if (driver && std::strcmp(driver, unseen) == 0) return true;
  return false;
}

/// A portrait screen no larger than a phone's: the game fills it as it would a phone.
bool isPhoneScreen(const SDL_Rect& screen) {
  return screen.h > screen.w && screen.w <= Window::kPhoneScreen.x &&
         screen.h <= Window::kPhoneScreen.y;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what + " (" + SDL_GetError() + ")";
    return nullptr;
  };
  // Touch screens drive the pointer through finger events; SDL must not also fake mouse ones.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot open a display");
  if (showsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no X11 or Wayland display found; DISPLAY is \"%s\"",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return fail("cannot open a display");
  }
  std::unique_ptr<Window> w(new Window());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  eng::IVec2 size = options.size;
  if (SDL_Rect screen{};
      options.fillPhoneScreen && SDL_GetDisplayBounds(0, &screen) == 0 && isPhoneScreen(screen)) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    size = {screen.w, screen.h};
  }
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!w->window_) return fail("cannot open a window");
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail("cannot create an OpenGL ES 3.0 context");
  if (SDL_GL_SetSwapInterval(1) != 0) SDL_ClearError();  // no vsync: the loop paces itself
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

eng::IVec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

eng::IVec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

bool Window::isHidden() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

unsigned Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace sdl
