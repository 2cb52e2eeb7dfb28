// files.h -- where game files are read from and saves are written to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The data directory (default: the working directory).
void setDataDirectory(const std::string& dir);
const std::string& dataDirectory();
// The directory saves and "error.txt" go to (empty, the default: the data directory).
void setSaveDirectory(const std::string& dir);
const std::string& saveDirectory();

// Full path of a game file named by its plain name ("say.txt").
std::string dataFile(const std::string& name);
// Full path of a file the game writes ("save.000", "error.txt").
std::string saveFile(const std::string& name);

// The most any game file is read of: no format the game reads holds more.
constexpr size_t MAX_FILE_BYTES = 64u << 20;

// Reads a whole file, at most `limit` bytes of it (the rest is ignored);
// false when it cannot be opened or read. Only regular files are read: a
// FIFO, a device or a directory counts as missing (said on the terminal).
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                   size_t limit = MAX_FILE_BYTES);
// Reads `size` bytes at `offset` of a regular file; false (and nothing
// read) unless all of them are there.
bool readFileRange(const std::string& path, long offset, void* out, size_t size);
// Writes through a temporary file of this process's own ("<path>.<pid>.tmp",
// platformTemporaryName) that is synced, closed and renamed over the target,
// then syncs the directory; a failed write never destroys the old file. A
// symlink is followed (the file it names is replaced); a device or a pipe is
// written through; anything else is refused (platformOpenOutput). With a
// `backupPath`, the old file (if any) becomes the backup once the new file
// is in place; when that last move fails the old file keeps the name it was
// held under (heldBackups). False when any step up to that rename failed;
// the old file and its backup are then as they were.
bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                         const std::string& backupPath = "");
// Exchanges the contents of two existing files by three renames through
// "<a>.swap", so that at every instant both versions exist under some name.
// False when a step failed; the files are then put back as they were where
// the renames allow, else finishInterruptedSwap sets them right.
bool swapFiles(const std::string& a, const std::string& b);
// After a crash inside swapFiles: completes the swap (or undoes it when only
// one version is left). "" when there was nothing to do, else what was done.
std::string finishInterruptedSwap(const std::string& a, const std::string& b);

// The versions a write held aside for `backupPath` ("<backup>.tmp" or
// "<backup>.<anything>.tmp") and could not move to it, oldest first.
std::vector<std::string> heldBackups(const std::string& backupPath);

// Tests only: the next write or swap fails at `step` with errno `error`;
// SHORT_WRITE writes half the data, then fails. An error of 0 stops there
// as a crash would: no later step and no tidying up runs (until the next
// injectWriteFault).
enum class WriteStep {
    NONE,
    OPEN,
    WRITE,
    SHORT_WRITE,
    FSYNC,
    CLOSE,
    BACKUP_LINK,   // the current file held under the backup's temporary name
    RENAME,        // the new file in place
    BACKUP_RENAME, // the held file becomes the backup
    DIRECTORY_SYNC,
    SWAP_ASIDE, // swapFiles: a to "<a>.swap"
    SWAP_IN,    // b to a
    SWAP_OUT,   // "<a>.swap" to b
};
void injectWriteFault(WriteStep step, int error);
