/*
 * Replaces a file by writing a temporary beside it and renaming that over the target, so the old
 * content stays in place until the new is complete. Links are resolved and the target's kind and
 * permissions checked before anything is created; devices and pipes branch off to a direct write.
 * From the first write on, errors collect in one errno value, and the first one skips the
 * remaining steps, except that the descriptor is still closed.
 */
#include "engine/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

namespace eng {
namespace {

namespace fs = std::filesystem;

bool fail(std::string* error, const fs::path& file, const std::string& what) {
  if (error) *error = file.string() + ": " + what;
  return false;
}

std::string systemError(int code) { return std::strerror(code); }

/// Writes all of `bytes` to `fd`; the errno of the failure, or 0.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // One call may take only part of the bytes; the loop drops what was written and goes on with
    // the rest.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      // A signal arrived before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

/// Removes what killed runs left of their writes of `file`: temporaries whose process is gone.
void removeStaleTemporaries(const fs::path& file) {
  const std::string prefix = "." + file.filename().string() + ".tmp";
  std::error_code ec;
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
      continue;
    const long pid = std::stol(name.substr(prefix.size()));
    // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone means it is
    // gone; a process of another user gives EPERM, and its temporary stays.
    if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

/// Writes into a device or pipe as it is.
bool writeInPlace(const fs::path& file, std::string_view bytes, std::string* error) {
  // Without O_CREAT: if the device or pipe has vanished since the check, no plain file appears in
  // its place.
  const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return fail(error, file, "cannot be written (" + systemError(errno) + ")");
  int code = writeAll(fd, bytes);
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code != 0) return fail(error, file, "could not be written whole (" + systemError(code) + ")");
  return true;
}

}  // namespace

fs::path wholeFileTemporary(const fs::path& file, long pid) {
  return file.parent_path() / ("." + file.filename().string() + ".tmp" + std::to_string(pid));
}

bool writeWholeFile(const fs::path& requested, std::string_view bytes, std::string* error) {
  // A link is followed: the file it leads to is replaced, the link stays.
  fs::path file = requested;
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(requested, ec))) {
    // The weak form accepts a target that does not exist yet, so a dangling link gets its file
    // created.
    file = fs::weakly_canonical(requested, ec);
    if (ec) return fail(error, requested, "cannot be followed (" + ec.message() + ")");
  }

  struct stat old {};
  const bool exists = ::stat(file.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return fail(error, requested, "is a folder");
  if (exists && !S_ISREG(old.st_mode)) return writeInPlace(requested, bytes, error);
  // Root may write anything; a file nobody may write was made read-only on purpose.
  if (exists && (::access(file.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0))
    return fail(error, requested, "is read-only; it was left as it is");

  removeStaleTemporaries(file);
  // In the target's own folder, since a rename cannot cross file systems.
  const fs::path temp = wholeFileTemporary(file, ::getpid());
  // O_TRUNC empties a leftover bearing this process's own id, which the cleanup above passes over.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail(error, requested, "cannot be written (" + systemError(errno) + ")");
  int code = writeAll(fd, bytes);
  // The mode given to open is cut by the umask, so an existing file's permissions are set
  // explicitly.
  if (code == 0 && exists && ::fchmod(fd, old.st_mode & 07777) != 0) code = errno;
  // Flushed before the rename; otherwise a crash could leave the new name on content that never
  // reached the disk.
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temp.c_str(), file.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(temp.c_str());
    return fail(error, requested, "could not be written (" + systemError(code) + ")");
  }
  return true;
}

}  // namespace eng
