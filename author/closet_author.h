#pragma once
// closet-author's work: opens a prefab file, runs one authoring operation on one of its nodes,
// tells what changed and writes the file back.
//
// The file is loaded as the game loads content (asset references resolve under the content
// root) and copied into a scene under a switched-off holder, so that nothing of it wakes up or
// runs; only the operation asked for changes it. The operation's component is taken from the
// node, or added for the run and taken off again unless `keep` is set. The file is written to
// a temporary file beside it and renamed over it, so it is either the old file or the whole
// new one, never half written; nothing is written when nothing changed.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct AuthorRequest {
  std::filesystem::path file;
  /// One of `authorOperations()`' names, or "Component.operation".
  std::string operation;
  /// A child-index path from the file's root ("2/0"; "" the root), or else a node's name.
  std::string node;
  /// Fields of the operation's component to set first: numbers, true/false, "x,y,z", texts,
  /// resource paths for assets, child-index paths for nodes.
  std::vector<std::pair<std::string, std::string>> fields;
  bool keep = false;    ///< the component stays on the node in the file
  bool dryRun = false;  ///< tell what would change, write nothing
};

struct AuthorResult {
  /// 0 done, 1 the file could not be written, 2 bad input (`error` names the file and place).
  int status = 0;
  std::string error;
  std::vector<std::string> changes;  ///< one line per node or field that changed
  std::vector<std::string> log;      ///< what the operation logged
  /// The fields of the operation's component that it changed ("(Type).field = value").
  std::vector<std::string> results;
  bool written = false;
};

AuthorResult runAuthoring(const AuthorRequest& request);

/// The short names of the operations, each with what it runs, for the usage text.
std::vector<std::pair<std::string, std::string>> authorOperations();
