#pragma once
// A short message above the rest of the UI: it fades in, holds for a number of seconds and fades
// out, in real time, so it runs on while the game is paused. It is the game's way of telling the
// player that something failed ("Ad not Available !"). Any component shows one through the static
// Show; each scene that shows toasts has one Toast, the last started being `instance`.
//
// The node needs a CanvasGroup (its alpha is the toast's visibility; the toast never takes
// touches) and a Text on child 0. A new toast while one is visible restarts the fade from alpha 0
// with the new text and duration.

#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {
class CanvasGroup;
class Text;
}  // namespace eng

class Toast : public eng::ComponentOf<Toast> {
 public:
  static const eng::TypeInfo& Type();

  static inline eng::Handle<Toast> instance;

  eng::Handle<eng::Text> toastText;  ///< child 0's text; taken at start
  int toastDuration = 2;             ///< whole seconds fully visible
  std::string message;
  eng::Handle<eng::CanvasGroup> canvasGroup;  ///< the node's; taken at start when not set

  /// One toast this component was asked to show.
  struct Shown {
    long frame;  ///< of the request
    std::string text;
    int seconds;
  };
  /// Every toast this component was asked to show, in order; the replay tool's state dump
  /// lists them.
  std::vector<Shown> shown;

  /// Shows `s` for `duration` seconds on the scene's toast; without one, writes a development
  /// log line and shows nothing.
  static void Show(const std::string& s, int duration);
  void ShowToast(const std::string& s, int duration);

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  eng::Sequence MakeToast();
};
