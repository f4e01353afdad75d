#pragma once
// Sharing the game: a picture (a texture, or a capture of the screen) is written into the data
// folder and handed to the share sheet with a text carrying the game's store link. The share
// waits for the file: it looks every 0.05 s until the picture is there, for as long as this
// component lives, so a capture that has not been written yet is never shared half made.
// When the sheet tells where the share went (the desktop keeps it in the data folder, a browser
// says whether it went to an app or into the downloads), or that it failed, the toast says so; a
// sheet that stays open is asked again every 0.05 s until the player is done with it. A picture
// that cannot be written (a full disk) is told by the toast too, and nothing is shared.
//
// One component, on the menu canvas (so it lives for the run); it registers itself in
// `sharing` when it starts. Its operations are for buttons; the game's code never calls them.

#include <filesystem>
#include <string>

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/media/texture.h"

class Sharing : public eng::ComponentOf<Sharing> {
 public:
  static const eng::TypeInfo& Type();

  static inline eng::Handle<Sharing> sharing;

  std::string ScreenshotName = "screenshot.png";
  std::string url;  ///< the store link of the last share

  static constexpr std::string_view kShareText = "Explore and release your Inner artist as did I";
  static constexpr std::string_view kNotSavedText = "The picture could not be saved";

  /// Shares `texture`, or with none a capture of the screen, as "screenshot.png" (the old file
  /// goes first, so the sheet never gets the previous picture).
  void ShareScreenshotWithText(eng::AssetRef<eng::Texture> texture);
  /// The button form: a capture of the screen.
  void ShareScreen();
  /// Captures the screen once this frame is drawn into a file named by the local time, and
  /// shares it.
  void Screenshot();
  /// Deletes every PNG file in the data folder.
  void Clear_SavedScreenShots();

 protected:
  void start() override;

 private:
  /// Tells the log and the player that the picture could not be written.
  void notSaved(const std::string& error);
  eng::Sequence delayedShare(std::filesystem::path path, std::string subject, std::string text);
  eng::Sequence captureAndShare(std::filesystem::path path, std::string subject, std::string text);
};
