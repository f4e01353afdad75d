#pragma once
// Everything a front end gives the game: one bundle, handed to the engine at boot. The front end
// owns every service and keeps it alive for as long as the engine runs; the engine and the game
// only borrow them. A missing service (null) means the device has none: nothing sounds, no pulse
// is felt, no ad is ready, events go nowhere, no link opens, no other app is installed.

namespace eng {

class AdService;
class Analytics;
class AudioBackend;
class FrameClock;
class Haptics;
class InputSource;
class InstalledApps;
class ScreenCapture;
class ShareService;
class UrlOpener;

struct PlatformServices {
  FrameClock* clock = nullptr;
  InputSource* input = nullptr;
  AudioBackend* audio = nullptr;
  Haptics* haptics = nullptr;
  AdService* ads = nullptr;
  Analytics* analytics = nullptr;
  UrlOpener* urls = nullptr;
  ShareService* share = nullptr;
  ScreenCapture* capture = nullptr;
  InstalledApps* apps = nullptr;
};

}  // namespace eng
