#pragma once
// Counts the transactions in the write-ahead log of an SQLite database in WAL mode, read
// straight from the `-wal` file: a test takes the count before and after an action to see how
// many transactions the action stored its values in.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

/// The committed transactions in `database`'s log since the log was last started afresh (0
/// when there is no log).
inline int walCommits(const std::filesystem::path& database) {
  std::ifstream in(database.string() + "-wal", std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(in), {}};
  auto word = [&](size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(log[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(log[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(log[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(log[at + 3]));
  };
  constexpr size_t kHeader = 32, kFrameHeader = 24;
  if (log.size() < kHeader) return 0;
  const std::uint32_t pageSize = word(8), salt1 = word(16), salt2 = word(20);
  int commits = 0;
  // Frames of this log carry its salts; what follows them is left over from an earlier one.
  for (size_t at = kHeader; at + kFrameHeader + pageSize <= log.size();
       at += kFrameHeader + pageSize) {
    if (word(at + 8) != salt1 || word(at + 12) != salt2) break;
    commits += word(at + 4) != 0;  // a commit frame records the database's size after it
  }
  return commits;
}
