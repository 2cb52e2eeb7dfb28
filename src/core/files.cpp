// files.cpp -- the data and save directories, whole-file reads and safe writes.
#include "core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "platform/platform.h"

namespace {

std::string dataDir;
std::string saveDir; // empty: saves go to the data directory

std::string join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Data made on a system that ignores case may come as "LAND.TIL": when the
// exact name is missing, take the one entry that matches without case.
std::string findIgnoringCase(const std::string& dir, const std::string& name)
{
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// A special file where a data file belongs is said once per name on the
// terminal; the game goes on as if the file were missing.
void tellNotRegular(const std::string& path, const std::string& why)
{
    static std::set<std::string> told;
    if (why != "not a regular file" || !told.insert(path).second) return;
    std::fprintf(stderr, "ravmel: %s: not a regular file, treated as missing\n", path.c_str());
}

WriteStep faultStep = WriteStep::NONE;
int faultError = 0;
bool crashing = false; // a test's crash: nothing after the faulted step runs

// True (with errno set) when a test asked this step to fail; the fault is
// then used up. An error of 0 is a crash at that step: from then on every
// step fails and nothing is cleaned up, as when the process is killed.
bool faulted(WriteStep step)
{
    if (crashing) return true;
    if (faultStep != step) return false;
    faultStep = WriteStep::NONE;
    crashing = faultError == 0;
    errno = crashing ? EIO : faultError;
    return true;
}

// Undoing after a failure; after a crash nothing runs any more.
void tidy(const std::string& path)
{
    if (!crashing) ::unlink(path.c_str());
}

bool renamed(WriteStep step, const std::string& from, const std::string& to)
{
    return !faulted(step) && ::rename(from.c_str(), to.c_str()) == 0;
}

bool writeAll(int fd, const uint8_t* data, size_t size)
{
    if (faulted(WriteStep::WRITE)) return false;
    if (faultStep == WriteStep::SHORT_WRITE && !crashing) {
        size_t half = size / 2;
        bool wrote = half == 0 || ::write(fd, data, half) == ssize_t(half);
        (void)wrote;
        faulted(WriteStep::SHORT_WRITE);
        return false;
    }
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Writes the temporary file whole and durable; false (and no temporary
// file left) on any failure.
bool writeTemporary(const std::string& temp, const uint8_t* data, size_t size)
{
    // A stale temporary file from an interrupted save is never read: it is
    // removed, so one left read-only or half-written cannot get in the way.
    if (!crashing) ::unlink(temp.c_str());
    int fd = faulted(WriteStep::OPEN)
                 ? -1
                 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data, size);
    ok = ok && !faulted(WriteStep::FSYNC) && ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0 && !faulted(WriteStep::CLOSE);
    if (ok && closed) return true;
    tidy(temp);
    return false;
}

// A device or a pipe takes the bytes as they come: no temporary file, no backup.
bool writeThrough(int fd, const uint8_t* data, size_t size)
{
    bool ok = writeAll(fd, data, size);
    bool closed = ::close(fd) == 0 && !faulted(WriteStep::CLOSE);
    return ok && closed;
}

// The current file held under a second name `held` (a copy where the file
// system has no links) until the new file is in place. False when there is
// no current file or it cannot be held; the old backup is then kept.
bool holdCurrent(const std::string& path, const std::string& held)
{
    if (!crashing) ::unlink(held.c_str());
    if (!exists(path) || faulted(WriteStep::BACKUP_LINK)) return false;
    if (::link(path.c_str(), held.c_str()) == 0) return true;
    std::vector<uint8_t> old;
    return readWholeFile(path, old) && writeTemporary(held, old.data(), old.size());
}

// Makes the renames in the directory durable; where the platform keeps
// written files elsewhere (the browser's IndexedDB), it copies them there.
void syncDirectoryOf(const std::string& path)
{
    platformFilesChanged();
    int dfd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    bool synced = !faulted(WriteStep::DIRECTORY_SYNC) && ::fsync(dfd) == 0;
    (void)synced;
    ::close(dfd);
}

} // namespace

void setDataDirectory(const std::string& dir)
{
    dataDir = dir;
}
const std::string& dataDirectory()
{
    return dataDir;
}

void setSaveDirectory(const std::string& dir)
{
    saveDir = dir;
}

const std::string& saveDirectory()
{
    return saveDir.empty() ? dataDir : saveDir;
}

std::string dataFile(const std::string& name)
{
    std::string path = join(dataDir, name);
    if (exists(path)) return path;
    std::string other = findIgnoringCase(dataDir, name);
    return other.empty() ? path : join(dataDir, other);
}

std::string saveFile(const std::string& name)
{
    return join(saveDirectory(), name);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit)
{
    std::string why;
    if (readRegularFile(path, bytes, limit, why)) return true;
    tellNotRegular(path, why);
    return false;
}

bool readFileRange(const std::string& path, long offset, void* out, size_t size)
{
    if (offset < 0) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) tellNotRegular(path, "not a regular file");
    std::vector<uint8_t> bytes(ok ? size : 0);
    size_t have = 0;
    while (ok && have < size) {
        ssize_t n = ::pread(fd, bytes.data() + have, size - have, off_t(offset) + off_t(have));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            have += size_t(n);
    }
    ::close(fd);
    if (ok && size > 0) std::memcpy(out, bytes.data(), size);
    return ok;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                         const std::string& backupPath)
{
    // A device or a pipe named as the file is written through, never replaced.
    OutputTarget out;
    std::string why;
    if (!platformOpenOutput(path, out, why)) return false;
    if (out.through) return writeThrough(out.fd, static_cast<const uint8_t*>(data), size);
    // Through a symlink the file it names is replaced; the link stays.
    const std::string& target = out.path;
    if (!crashing) platformRemoveStaleTemporaries(target);
    std::string temp = platformTemporaryName(target);
    if (!writeTemporary(temp, static_cast<const uint8_t*>(data), size)) return false;
    // The old file becomes the backup only once the new one is in place, so
    // a save that fails before that leaves the file and its old backup.
    std::string held = backupPath.empty() ? "" : platformTemporaryName(backupPath);
    bool holding = !held.empty() && holdCurrent(target, held);
    if (!renamed(WriteStep::RENAME, temp, target)) {
        tidy(temp);
        if (holding) tidy(held);
        return false;
    }
    // A held version that cannot become the backup keeps its held name, and
    // the next start finishes the move (heldBackups): it is the only copy.
    if (holding) {
        bool moved = renamed(WriteStep::BACKUP_RENAME, held, backupPath);
        (void)moved;
    }
    // Past the rename the new file is in place and reads back, so a failed
    // directory sync is not reported as a lost save (that would be the
    // false message).
    syncDirectoryOf(target);
    return !crashing;
}

bool swapFiles(const std::string& a, const std::string& b)
{
    std::string aside = a + ".swap";
    if (exists(aside)) return false; // an earlier swap is not finished
    if (!renamed(WriteStep::SWAP_ASIDE, a, aside)) return false;
    if (!renamed(WriteStep::SWAP_IN, b, a)) {
        if (!crashing) ::rename(aside.c_str(), a.c_str());
        return false;
    }
    if (!renamed(WriteStep::SWAP_OUT, aside, b)) {
        if (!crashing && ::rename(a.c_str(), b.c_str()) == 0) ::rename(aside.c_str(), a.c_str());
        return false;
    }
    syncDirectoryOf(a);
    return !crashing;
}

std::string finishInterruptedSwap(const std::string& a, const std::string& b)
{
    std::string aside = a + ".swap";
    if (!exists(aside)) return "";
    bool haveA = exists(a), haveB = exists(b);
    bool done;
    std::string what;
    if (haveA && haveB) {
        return aside + " is left from an earlier swap of " + a + " and " + b + "; it is kept";
    } else if (haveB) { // stopped after the first rename: the other two follow
        done = ::rename(b.c_str(), a.c_str()) == 0 && ::rename(aside.c_str(), b.c_str()) == 0;
        what = "completed";
    } else if (haveA) { // stopped after the second
        done = ::rename(aside.c_str(), b.c_str()) == 0;
        what = "completed";
    } else { // no second version to swap with: put the one back
        done = ::rename(aside.c_str(), a.c_str()) == 0;
        what = "undone";
    }
    syncDirectoryOf(a);
    if (!done) return "an interrupted swap of " + a + " and " + b + " could not be finished";
    return "an interrupted swap of " + a + " and " + b + " was " + what;
}

std::vector<std::string> heldBackups(const std::string& backupPath)
{
    std::string dir = directoryOf(backupPath);
    std::string base = backupPath.substr(backupPath.find_last_of('/') + 1) + ".";
    std::vector<std::pair<timespec, std::string>> found;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return {};
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.size() < base.size() + 3 || name.compare(0, base.size(), base) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        std::string path = backupPath.substr(0, backupPath.size() + 1 - base.size()) + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back({modifiedTime(st), path});
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec < b.first.tv_sec
                                                : a.first.tv_nsec < b.first.tv_nsec;
    });
    std::vector<std::string> paths;
    for (const auto& f : found)
        paths.push_back(f.second);
    return paths;
}

void injectWriteFault(WriteStep step, int error)
{
    faultStep = step;
    faultError = error;
    crashing = false;
}
