#pragma once
// Faults at the file layer: in a child process, counts the file writes of the
// VFS that the database codec wraps (pwrite, write, ftruncate, unlink) and
// kills the process with SIGKILL at the n-th, so a test reaches every write
// of a transaction, its commit included.
namespace testsupport {
namespace FileKillSwitch {

// From now on the process dies at the killAt-th write (LONG_MAX: it only counts).
void install(long killAt);
// The writes counted since install.
long count();

} // namespace FileKillSwitch
} // namespace testsupport
