/*
 * Gets a picture onto disk and then offers it to the platform's share sheet, spreading the waits
 * over frames. The operations settle the path and the text and then start a sequence:
 * captureAndShare() writes the screen and goes on into delayedShare(), while a given texture is
 * written on the spot and enters delayedShare() directly. A failed write ends in notSaved() on
 * both routes.
 */
#include "services/sharing.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/app_info.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/plain_file_name.h"
#include "engine/screen_capture.h"
#include "engine/share_service.h"
#include "feedback/toast.h"
#include "services/most_used_method.h"

namespace {

constexpr double kPollSeconds = 0.05;
constexpr int kToldSeconds = 3;

/// The moment as "dd-MM-yyyy_HH:mm:ss" in local time.
std::string localStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // The result is 19 characters and a terminator, so 32 bytes hold it; strftime would leave the
  // array unspecified if it did not fit.
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%Y_%H:%M:%S", &local);
  return text;
}

// The error_code form returns false instead of throwing, so a failed look counts as "not there
// yet" and the poll goes on.
bool fileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

// The name is checked because it is joined to the data folder with `/`, where an absolute path
// would replace the folder. The operation "ShareScreenshotWithText" is bound to ShareScreen(), the
// form without an argument.
const eng::TypeInfo& Sharing::Type() {
  static const eng::TypeInfo type =
      eng::describe<Sharing>("Sharing")
          .field<std::string>("ScreenshotName", &Sharing::ScreenshotName, eng::isPlainFileName)
          .field("url", &Sharing::url)
          .op("ShareScreenshotWithText", &Sharing::ShareScreen)
          .op("Screenshot", &Sharing::Screenshot)
          .op("Clear_SavedScreenShots", &Sharing::Clear_SavedScreenShots);
  return type;
}

void Sharing::start() { sharing = this; }

void Sharing::ShareScreen() { ShareScreenshotWithText(nullptr); }

void Sharing::ShareScreenshotWithText(eng::AssetRef<eng::Texture> texture) {
  url = MostUsedMethod::Instance().getRateUsLink();
  const std::filesystem::path path = eng::persistentDataPath() / ScreenshotName;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  const std::string subject = eng::AppInfo::get().productName;
  const std::string text = std::string(kShareText) + "\n" + url + "\n";
  if (!texture) {
    startSequence(captureAndShare(path, subject, text));
    return;
  }
  std::string error;
  const eng::RgbaImage& image = texture->image;
  if (!eng::writePng(path, image.width, image.height, image.pixels.data(), &error))
    return notSaved(error);
  startSequence(delayedShare(path, subject, text));
}

void Sharing::notSaved(const std::string& error) {
  eng::Log::warn("share: " + error);
  Toast::Show(std::string(kNotSavedText), kToldSeconds);
}

void Sharing::Screenshot() {
  startSequence(captureAndShare(eng::persistentDataPath() / (localStamp() + "_" + ScreenshotName),
                                "Subject goes here", "Hello world!"));
}

// The parameters are taken by value: the sequence resumes after its caller has returned, when
// references to the caller's locals would dangle.
eng::Sequence Sharing::captureAndShare(std::filesystem::path path, std::string subject,
                                       std::string text) {
  // The screen as the player sees it: captured once this frame has been drawn.
  co_await eng::endOfFrame();
  std::string error;
  // The capture is written before this returns: a failure is final, nothing is left to wait for.
  if (!eng::captureScreenToPng(path, &error)) {
    notSaved(error);
    co_return;
  }
  co_await delayedShare(std::move(path), std::move(subject), std::move(text));
}

eng::Sequence Sharing::delayedShare(std::filesystem::path path, std::string subject,
                                    std::string text) {
  while (!fileExists(path)) co_await eng::waitRealSeconds(kPollSeconds);
  // Stays empty when there is no share sheet, and then no toast appears.
  std::string told;
  eng::ShareService* sheet = eng::shareService();
  if (sheet && sheet->share(subject, text, path, &told)) {
    // A browser's sheet answers once the player has picked an app or closed it.
    while (sheet->stillOpen(&told)) co_await eng::waitRealSeconds(kPollSeconds);
  }
  if (!told.empty()) Toast::Show(told, kToldSeconds);
}

void Sharing::Clear_SavedScreenShots() {
  const std::filesystem::path folder = eng::persistentDataPath();
  std::error_code ec;
  // The paths are collected first and deleted afterwards, because whether a running
  // directory_iterator notices removed entries is unspecified. The extension is compared exactly,
  // so "a.PNG" stays.
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".png")
      pictures.push_back(entry.path());
  for (const auto& picture : pictures) std::filesystem::remove(picture, ec);
}
