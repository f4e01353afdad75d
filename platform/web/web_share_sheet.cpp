/*
 * Sharing takes two steps: share() reads the picture and hands it to the page's script, then
 * stillOpen() is polled until the script reports an outcome.
 */
#include "platform/web/web_share_sheet.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"

// share_sheet.js
extern "C" {
void closet_share_offer(const char* subject, const char* text, const unsigned char* bytes, int size,
                        const char* fileName);
int closet_share_outcome();
}

namespace web {
namespace {

/// What became of the share offered last, as share_sheet.js counts it.
enum class Outcome {
  // These values are cast straight from the script's int, so both sides have to change together.
  Open = 0,
  SharedToApp = 1,
  Closed = 2,
  DownloadedAndCopied = 3,
  Downloaded = 4
};

}  // namespace

bool WebShareSheet::share(std::string_view subject, std::string_view text,
                          const std::filesystem::path& file, std::string*) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> picture((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
  // A missing, unreadable or zero-length file all end up here, since a failed stream yields no
  // bytes.
  if (picture.empty()) {
    eng::Log::warn("share: cannot read " + file.string() + "; nothing was shared");
    return false;
  }
  // The pointers are good only during this call: the strings are temporaries and the picture is
  // freed on return.
  closet_share_offer(std::string(subject).c_str(), std::string(text).c_str(), picture.data(),
                     static_cast<int>(picture.size()), file.filename().c_str());
  return true;
}

bool WebShareSheet::stillOpen(std::string* told) {
  switch (static_cast<Outcome>(closet_share_outcome())) {
    case Outcome::Open:
      return true;
    case Outcome::SharedToApp:
      *told = kShared;
      break;
    case Outcome::DownloadedAndCopied:
      *told = kDownloadedAndCopied;
      break;
    case Outcome::Downloaded:
      *told = kDownloaded;
      break;
    case Outcome::Closed:  // by the player: nothing to tell
      break;
  }
  // After Closed, `told` is left as the caller passed it.
  return false;
}

}  // namespace web
