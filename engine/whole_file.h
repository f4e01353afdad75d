#pragma once
// Writing a file whole: a reader (the game, closet-solve, a share) finds either the old file or
// the whole new one, never a half-written one, and a write that fails (a full disk, a file it
// may not replace) says so instead of leaving a truncated file behind.
//
// The bytes go to a temporary file beside the target (".NAME.tmpPID", hidden and without the
// target's extension, so nothing that lists pictures or closets takes it), are flushed to the
// disk and renamed over the target. A temporary left by a run that was killed is removed by the
// next write of the same file. A file that is not a plain file (a device, a pipe) is written
// straight into, as a write to it cannot be undone anyway.

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

/// Writes `bytes` as the whole of `file`. An existing file keeps its permissions, and one whose
/// permissions do not let this user write it (chmod a-w) is left alone, even by root. False with
/// `error` naming the file and what went wrong; the old file is then as it was.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* error);

/// The temporary name a write of `file` by process `pid` uses.
std::filesystem::path wholeFileTemporary(const std::filesystem::path& file, long pid);

}  // namespace eng
