// closet-solve: proves closets completable and rates how hard they are.
//
//   closet-solve [--content DIR] (--closet N | --all) [--json] [--plays N] [--seed S]
//
// Exit status: 0 every closet asked for is proved, 1 some closet cannot be completed, 2 a file
// cannot be read (one message naming the file and the place) or the arguments are wrong.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_writer.h"
#include "engine/resources.h"
#include "solver/closet_solver.h"

namespace {

// Inclusive: `--all` covers closets 0 to 74, which makes 75.
constexpr int kLastCloset = 74;

struct Arguments {
  // CLOSET_CONTENT_DIR is a macro that has to be defined when this is compiled; `--content`
  // replaces its value at run time.
  std::filesystem::path content = CLOSET_CONTENT_DIR;
  std::vector<int> closets;
  bool all = false;
  bool json = false;
  // The tool plays 64 random runs unless told otherwise, whereas SolverOptions on its own plays
  // none.
  SolverOptions options{.playThroughs = 64};
};

// std::stoi stops at the first character it cannot use, so "12x" is refused by comparing the used
// length with the whole. Empty text and numbers too large for an int throw and also give nothing.
// A negative number passes here and is turned down by the caller.
std::optional<int> number(const std::string& text) {
  try {
    size_t used = 0;
    const int n = std::stoi(text, &used);
    if (used == text.size()) return n;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// Returns the exit status, so that main can report and leave in one statement. It writes to the
// error stream, which keeps the standard output free for reports.
int usage(const std::string& why) {
  std::cerr << "closet-solve: " << why
            << "\nusage: closet-solve [--content DIR] (--closet N | --all) [--json] [--plays N] "
               "[--seed S]\n";
  return 2;
}

std::string cellText(eng::IVec3 c) {
  return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
}

void printText(const ClosetReport& r) {
  std::cout << "closet " << r.closet << ": " << (r.proved ? "proved" : "NOT PROVED") << "\n";
  if (!r.problem.empty()) std::cout << "  " << r.problem << "\n";
  if (!r.readable) return;
  std::cout << "  storages " << r.storages << " (" << r.openable << " open without an ad), baskets "
            << r.baskets << ", items " << r.items << " taking " << r.itemCells << " of "
            << r.freeCells << " free cells\n";
  std::cout << "  search tried " << r.placementsTried << " placements; random play " << r.deadEnds
            << " dead ends in " << r.playThroughs << "; difficulty " << r.difficulty << "\n";
  // Moves are numbered from 1 for the reader, while baskets, storages and cells keep their indices
  // from 0.
  for (size_t i = 0; i < r.solution.size(); ++i) {
    const SolvedMove& m = r.solution[i];
    std::cout << "  " << i + 1 << ". basket " << m.basket << " -> storage " << m.storage << " at "
              << cellText(m.hit) << ":";
    for (eng::IVec3 c : m.cells) std::cout << " " << cellText(c);
    std::cout << "\n";
  }
}

void writeJson(eng::JsonWriter& w, const ClosetReport& r) {
  w.beginObject();
  w.key("closet").value(r.closet).key("file").value(r.file).key("proved").value(r.proved);
  w.key("problem").value(r.problem);
  w.key("storages").value(r.storages).key("openStorages").value(r.openable);
  w.key("baskets").value(r.baskets).key("items").value(r.items);
  w.key("itemCells").value(r.itemCells).key("freeCells").value(r.freeCells);
  w.key("placementsTried").value(r.placementsTried);
  w.key("playThroughs").value(r.playThroughs).key("deadEnds").value(r.deadEnds);
  w.key("difficulty").value(r.difficulty);
  // For a closet that is not proved this list may still hold moves, those of the storage types
  // solved before the failure.
  w.key("moves").beginArray();
  for (const SolvedMove& m : r.solution) {
    w.beginObject().key("basket").value(m.basket).key("storage").value(m.storage);
    w.key("hit").beginArray().value(m.hit.x).value(m.hit.y).value(m.hit.z).endArray();
    w.key("cells").beginArray();
    for (eng::IVec3 c : m.cells) w.beginArray().value(c.x).value(c.y).value(c.z).endArray();
    w.endArray().endObject();
  }
  w.endArray().endObject();
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value but comes last matches no branch that takes one and ends in the
    // final else, hence "incomplete" in that message.
    const bool hasValue = i + 1 < argc;
    if (a == "--all") {
      args.all = true;
    } else if (a == "--json") {
      args.json = true;
    } else if (a == "--content" && hasValue) {
      args.content = argv[++i];
    } else if ((a == "--closet" || a == "--plays" || a == "--seed") && hasValue) {
      // The increment also consumes the value, so the loop does not read it as an option.
      const std::optional<int> n = number(argv[++i]);
      if (!n || *n < 0) return usage(a + " needs a whole number of at least 0");
      if (a == "--closet") args.closets.push_back(*n);
      if (a == "--plays") args.options.playThroughs = *n;
      if (a == "--seed") args.options.seed = static_cast<unsigned>(*n);
    } else {
      return usage("unknown or incomplete argument \"" + a + "\"");
    }
  }
  // Equal means both or neither: with no arguments both sides are false, and with `--all --closet
  // 3` both are true.
  if (args.all == !args.closets.empty()) return usage("give either --closet N or --all");
  if (!std::filesystem::is_directory(args.content))
    return usage("no content folder " + args.content.string());
  eng::Resources::setContentRoot(args.content);
  // Filled only after the test above, which relies on `closets` holding just what was asked for by
  // number.
  if (args.all)
    for (int n = 0; n <= kLastCloset; ++n) args.closets.push_back(n);

  eng::JsonWriter json;
  if (args.json) json.beginArray();
  int status = 0;
  for (int n : args.closets) {
    const ClosetReport report = solveCloset(n, args.options);
    if (!report.readable) {
      // One message, naming the file and the place; nothing more is played.
      std::cerr << "closet-solve: " << report.problem << "\n";
      // In JSON mode nothing has been printed yet, so the output stays empty; in text mode the
      // reports of earlier closets are already out.
      return 2;
    }
    // Once set to 1 the status stays there, and the remaining closets are still solved and
    // reported.
    if (!report.proved) status = 1;
    if (args.json) {
      writeJson(json, report);
    } else {
      printText(report);
    }
  }
  // The array is printed in one piece after the last closet.
  if (args.json) std::cout << json.endArray().str() << "\n";
  return status;
}
