#pragma once
// Every share the game offers, recorded in order for the state dump and the tests, then passed
// on to the front end's share sheet (if it has one: headless, nothing is shown and the share
// counts as not offered).

#include <string>
#include <vector>

#include "engine/share_service.h"

class RecordingShare : public eng::ShareService {
 public:
  struct Shared {
    long frame;  ///< the engine's frame count when it was offered (0 with no engine)
    std::string subject;
    std::string text;
    std::filesystem::path file;
    bool offered;  ///< the front end's sheet took it
  };

  explicit RecordingShare(eng::ShareService* sheet = nullptr) : sheet_(sheet) {}

  bool share(std::string_view subject, std::string_view text, const std::filesystem::path& file,
             std::string* told) override;
  bool stillOpen(std::string* told) override { return sheet_ && sheet_->stillOpen(told); }

  const std::vector<Shared>& shared() const { return shared_; }

 private:
  eng::ShareService* sheet_;
  std::vector<Shared> shared_;
};
