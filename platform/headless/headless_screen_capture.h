#pragma once
// The headless front end's screen capture: there is no picture, so a capture is the screen's
// size filled with the main camera's background colour (black without a camera).

#include "engine/screen_capture.h"

namespace headless {

class HeadlessScreenCapture : public eng::ScreenCapture {
 public:
  bool capture(eng::RgbaImage& out) override;
};

}  // namespace headless
