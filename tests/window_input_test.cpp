// The window's input on a virtual display: SDL events pushed into a real window come out as
// engine pointer events in bottom-left pixels, after what the script queued, with focus.

#include "platform/sdl/window_input.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/scripted_input.h"
#include "platform/sdl/window.h"
#include "tests/system_library_leaks.h"
#include "tests/xvfb_display.h"

namespace {

using Pointer = eng::InputFrame::PointerEvent;

// Gives each test its own display, window and input, with start-up events already drained. Tests
// push SDL events and then call frame() to see what the engine would receive.
class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ignoreSystemLibraryLeaks();
    ASSERT_FALSE(display_.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display_.name().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    std::string error;
    // SDL chooses its video driver from the environment, so DISPLAY has to be set and
    // WAYLAND_DISPLAY removed before the window opens.
    window_ = sdl::Window::open({}, &error);
    ASSERT_TRUE(window_) << error;
    input_ = std::make_unique<sdl::WindowInput>(*window_, &script_);
    input_->pump();  // the window's own start-up events
    eng::InputFrame discard;
    input_->poll(discard);
  }

  // SDL_PushEvent returns 0 for an event dropped by a filter and a negative number on error, so
  // only 1 means it was queued.
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                        Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window_->id();
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // Finger positions are fractions of the window from its top left, not pixels: 0.25 across a
  // width of 540 is 135.
  SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_->id();
    e.window.event = what;
    return e;
  }
  // Pumping comes first, since poll hands over what the pump has gathered. Everything pushed since
  // the last call lands in this one frame.
  eng::InputFrame frame() {
    input_->pump();
    eng::InputFrame f;
    input_->poll(f);
    return f;
  }

  // Members are destroyed in reverse order, so the input goes before the script and window it was
  // given, and the display outlives them all.
  XvfbDisplay display_;
  std::unique_ptr<sdl::Window> window_;
  eng::ScriptedInput script_;
  std::unique_ptr<sdl::WindowInput> input_;
};

void expectEvents(const eng::InputFrame& f, const std::vector<Pointer>& want) {
  // A wrong count returns here, before the loop could index past the end of the shorter list.
  ASSERT_EQ(f.pointer.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.pointer[i].kind, want[i].kind);
    EXPECT_FLOAT_EQ(f.pointer[i].position.x, want[i].position.x);
    EXPECT_FLOAT_EQ(f.pointer[i].position.y, want[i].position.y);
  }
}

}  // namespace

TEST_F(WindowInputTest, DrawableIsTheWindowOnAPlainDisplay) {
  // The coordinates expected below rest on this size, and on one window unit being one pixel.
  EXPECT_EQ(window_->drawableSize(), eng::IVec2(540, 960));
  EXPECT_EQ(window_->windowSize(), eng::IVec2(540, 960));
}

TEST_F(WindowInputTest, LeftMouseButtonIsThePointerWithYFromTheBottom) {
  script_.down({5, 5});
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT));  // not the pointer
  push(mouseButton(SDL_MOUSEBUTTONUP, 110, 950));
  push(mouseButton(SDL_MOUSEBUTTONUP, 120, 950));  // no press to end
  // SDL's y runs down from the top, so 200 becomes 960 - 200 = 760 and 950 becomes 10. The
  // scripted point is already bottom-left and comes through unchanged.
  expectEvents(frame(),
               {{Pointer::Down, {5, 5}}, {Pointer::Down, {100, 760}}, {Pointer::Up, {110, 10}}});
  EXPECT_TRUE(frame().pointer.empty()) << "a frame's events are handed over once";
}

TEST_F(WindowInputTest, FirstFingerIsThePointerAndTouchMiceAreIgnored) {
  push(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  push(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger
  // The same spot as finger 7, as 0.25 of 540 by 960 is 135, 240; if it were not ignored, the
  // press would be reported twice.
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  push(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
  push(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  push(finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
  push(finger(SDL_FINGERUP, 7, 0.5f, 1.0f));
  expectEvents(frame(),
               {{Pointer::Down, {135, 720}}, {Pointer::Move, {270, 480}}, {Pointer::Up, {270, 0}}});
  push(finger(SDL_FINGERDOWN, 8, 0, 0));  // once lifted, the next finger takes over
  expectEvents(frame(), {{Pointer::Down, {0, 960}}});
}

TEST_F(WindowInputTest, FocusAndClosingReachTheEngine) {
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  eng::InputFrame f = frame();
  ASSERT_TRUE(f.focus.has_value());
  EXPECT_FALSE(*f.focus);
  EXPECT_FALSE(f.quit);
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  push(windowEvent(SDL_WINDOWEVENT_CLOSE));
  // Both window events arrive in one frame: regained focus does not displace the request to quit.
  f = frame();
  EXPECT_EQ(f.focus, std::optional<bool>(true));
  EXPECT_TRUE(f.quit);
  EXPECT_TRUE(input_->quitAsked());
}
