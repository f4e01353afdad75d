// closet-author: runs one level authoring operation on a node of a prefab file and writes the
// file back, telling what changed.
//
//   closet-author [--content DIR] FILE OPERATION [--node PATH|NAME] [--set FIELD=VALUE]...
//                 [--keep] [--dry-run]
//
// Exit status: 0 done, 1 the file could not be written, 2 bad arguments or input (one message
// naming the file and the place).

#include <filesystem>
#include <iostream>
#include <string>

#include "author/closet_author.h"
#include "engine/resources.h"

namespace {

int usage(const std::string& why) {
  std::cerr << "closet-author: " << why
            << "\nusage: closet-author [--content DIR] FILE OPERATION [--node PATH|NAME] "
               "[--set FIELD=VALUE]... [--keep] [--dry-run]\noperations:\n";
  for (const auto& [name, what] : authorOperations())
    std::cerr << "  " << name << "  (" << what << ")\n";
  std::cerr << "  Component.operation  any other operation of an authoring component\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  AuthorRequest request;
  std::filesystem::path content = CLOSET_CONTENT_DIR;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--content" && hasValue) {
      content = argv[++i];
    } else if (a == "--node" && hasValue) {
      request.node = argv[++i];
    } else if (a == "--set" && hasValue) {
      const std::string field = argv[++i];
      const size_t eq = field.find('=');
      if (eq == std::string::npos || eq == 0) return usage("--set needs FIELD=VALUE");
      request.fields.emplace_back(field.substr(0, eq), field.substr(eq + 1));
    } else if (a == "--keep") {
      request.keep = true;
    } else if (a == "--dry-run") {
      request.dryRun = true;
    } else if (a.starts_with("--")) {
      return usage("unknown or incomplete argument \"" + a + "\"");
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return usage("give a FILE and an OPERATION");
  request.file = positional[0];
  request.operation = positional[1];
  if (!std::filesystem::is_directory(content))
    return usage("no content folder " + content.string());
  eng::Resources::setContentRoot(content);

  const AuthorResult result = runAuthoring(request);
  for (const std::string& line : result.log) std::cout << "log: " << line << "\n";
  for (const std::string& line : result.results) std::cout << "result: " << line << "\n";
  for (const std::string& line : result.changes) std::cout << line << "\n";
  if (result.status != 0) {
    std::cerr << "closet-author: " << result.error << "\n";
    return result.status;
  }
  if (result.changes.empty()) {
    std::cout << "nothing changed\n";
  } else {
    std::cout << (result.written ? "wrote " : "would write ") << request.file.string() << " ("
              << result.changes.size() << " change(s))\n";
  }
  return 0;
}
