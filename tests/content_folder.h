#pragma once
// A temporary content folder that Resources reads from for one test, with the cache and the
// content errors cleared before and after, and the log captured.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/resources.h"
#include "tests/log_capture.h"
#include "tests/temp_folder.h"

class ContentFolder {
 public:
  ContentFolder() {
    root_ = folder_.path() / "content";
    std::filesystem::create_directories(root_);
    eng::Resources::setContentRoot(root_);
    eng::Resources::clearContentErrors();
  }
  ~ContentFolder() {
    eng::Resources::setContentRoot("content");
    eng::Resources::clearContentErrors();
  }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  /// Writes `text` to `relative` under the content folder (folders made as needed).
  std::filesystem::path write(const std::string& relative, std::string_view text) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
  }

  const std::filesystem::path& root() const { return root_; }
  /// The folder the content folder sits in, for files that must lie outside it.
  const std::filesystem::path& outside() const { return folder_.path(); }
  /// The name Resources gives `relative` in its messages.
  std::string shown(const std::string& relative) const {
    return (root_ / relative).generic_string();
  }

  const std::vector<std::string>& errors() const { return eng::Resources::contentErrors(); }
  const LogCapture& log() const { return log_; }

 private:
  TempFolder folder_;
  std::filesystem::path root_;
  LogCapture log_;
};
