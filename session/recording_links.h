#pragma once
// Every address the game asks to open, recorded in order for the state dump and the tests, then
// passed on to the front end's opener (if it has one: headless, nothing is opened).

#include <string>
#include <vector>

#include "engine/url_opener.h"

class RecordingLinks : public eng::UrlOpener {
 public:
  struct Opened {
    long frame;  ///< the engine's frame count when it was asked for (0 with no engine)
    std::string url;
    bool opened;  ///< the front end handed it to the system
  };

  explicit RecordingLinks(eng::UrlOpener* system = nullptr) : system_(system) {}

  bool open(std::string_view url) override;

  const std::vector<Opened>& opened() const { return opened_; }

 private:
  eng::UrlOpener* system_;
  std::vector<Opened> opened_;
};
