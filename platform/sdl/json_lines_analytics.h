#pragma once
// The desktop's two analytics clients: each event is one JSON line appended to analytics.jsonl
// in the data folder (design events and named events told apart by their keys), written at once
// so a crash loses nothing sent before it. The file is opened when the clients are started (or
// by the first event, should one come before). A file that cannot be opened, or a line that
// cannot be written (a full disk), drops that and every later event after one message.

#include <cstdio>
#include <filesystem>

#include "engine/analytics.h"

namespace sdl {

class JsonLinesAnalytics : public eng::Analytics {
 public:
  explicit JsonLinesAnalytics(const std::filesystem::path& dataFolder);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  void initialise() override;
  void designEvent(std::string_view text) override;
  void namedEvent(std::string_view name, std::string_view parameter,
                  std::string_view value) override;

 private:
  void write(const std::string& line);
  std::filesystem::path path() const;
  std::filesystem::path folder_;
  bool opened_ = false;  ///< the file was tried (once)
  std::FILE* file_ = nullptr;
};

}  // namespace sdl
