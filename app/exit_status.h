#pragma once
// The exit statuses of `closet`, for the headless runner and the window alike.

/// A bad option, script or content file; a message on stderr says which.
inline constexpr int kBadInput = 2;
/// The game played, but the store never took some of what it wrote (another program held it
/// locked past the wait, the disk was full, it is read-only), or the saved progress could not
/// be read: progress was lost, so the run did not succeed.
inline constexpr int kNotSaved = 1;

/// Closes the store after a run that ended with `status`: kNotSaved, after a message, when some
/// written values never reached it, else `status`.
int closeStore(int status);
