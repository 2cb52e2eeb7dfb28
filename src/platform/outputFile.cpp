// outputFile.cpp -- where a file the program writes goes: replaced whole, written through, or
// refused.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/platform.h"
#include "platform/posixCalls.h"

namespace {

// FIFOs found to have a reader by a check, held open until written: closing
// the check's opening would end a reader such as `cat` before the write.
std::map<std::string, int> heldFifos;

constexpr int MOST_LINKS = 40; // as the kernel allows in one name

std::string directoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The name a chain of symlinks ends at (itself when it is none), so that a
// replace renames over what the link names and the link stays.
bool followLinks(std::string path, std::string& end, std::string& why)
{
    for (int i = 0; i < MOST_LINKS; ++i) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            end = path;
            return true;
        }
        std::vector<char> link(size_t(st.st_size > 4096 ? st.st_size : 4096) + 2);
        ssize_t n = ::readlink(path.c_str(), link.data(), link.size() - 1);
        if (n < 0) return why = std::strerror(errno), false;
        std::string to(link.data(), size_t(n));
        path = !to.empty() && to[0] == '/' ? to : directoryOf(path) + "/" + to;
    }
    why = std::strerror(ELOOP);
    return false;
}

// Opens a FIFO for writing only if it has a reader (else it would wait for one).
int openFifo(const std::string& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    // The writes themselves wait for the reader as any pipe's do.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int takeHeldFifo(const std::string& path)
{
    auto held = heldFifos.find(path);
    if (held == heldFifos.end()) return -1;
    int fd = held->second;
    heldFifos.erase(held);
    return fd;
}

// What `path` is: through (with an open descriptor), to be replaced (the
// name to replace), or refused with the reason.
bool findOutput(const std::string& path, OutputTarget& target, std::string& why, bool checking)
{
    target = OutputTarget();
    if (path.empty()) return why = "no file name", false;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            if (!followLinks(path, target.path, why)) return false;
            if (checking && ::access(path.c_str(), W_OK) != 0)
                return why = std::strerror(errno), false;
            return true;
        }
        target.through = true;
        if (S_ISFIFO(st.st_mode)) {
            target.fd = takeHeldFifo(path);
            if (target.fd < 0) target.fd = openFifo(path);
            if (target.fd < 0) return why = "a FIFO nobody reads", false;
            return true;
        }
        if (S_ISCHR(st.st_mode)) {
            target.fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (target.fd < 0) return why = std::strerror(errno), false;
            return true;
        }
        target.through = false;
        why = S_ISDIR(st.st_mode)    ? "a directory"
              : S_ISSOCK(st.st_mode) ? "a socket"
                                     : "not a file that can be written";
        return false;
    }
    if (errno != ENOENT) return why = std::strerror(errno), false;
    // Not there yet (or a symlink to a name not there yet): made where the name says.
    if (!followLinks(path, target.path, why)) return false;
    std::string dir = directoryOf(target.path);
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return why = "no directory " + dir, false;
    if (checking && ::access(dir.c_str(), W_OK) != 0) return why = std::strerror(errno), false;
    return true;
}

bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// "save.000.1234.tmp": the process's own temporary name for `name`.
std::string temporaryFor(const std::string& name, long pid)
{
    return name + "." + std::to_string(pid) + ".tmp";
}

bool processGone(long pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

bool platformOpenOutput(const std::string& path, OutputTarget& target, std::string& why)
{
    return findOutput(path, target, why, false);
}

bool platformCheckOutput(const std::string& path, std::string& why)
{
    OutputTarget target;
    if (!findOutput(path, target, why, true)) return false;
    if (target.fd < 0) return true;
    struct stat st;
    if (::fstat(target.fd, &st) == 0 && S_ISFIFO(st.st_mode) && !heldFifos.count(path))
        heldFifos[path] = target.fd;
    else
        ::close(target.fd);
    return true;
}

void platformReleaseOutputs()
{
    for (auto& held : heldFifos)
        ::close(held.second);
    heldFifos.clear();
}

std::string platformTemporaryName(const std::string& name)
{
    return temporaryFor(name, long(::getpid()));
}

void platformRemoveStaleTemporaries(const std::string& name)
{
    // A temporary file is never read; one left by a process that died (or
    // by a version that used "<name>.tmp") is removed. Another live
    // process's is its own write in progress and is left alone.
    std::string dir = directoryOf(name), base = name.substr(name.find_last_of('/') + 1);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        bool legacy = entry == base + ".tmp";
        bool ours = entry.size() > base.size() + 5 &&
                    entry.compare(0, base.size() + 1, base + ".") == 0 &&
                    entry.compare(entry.size() - 4, 4, ".tmp") == 0;
        std::string middle =
            ours ? entry.substr(base.size() + 1, entry.size() - base.size() - 5) : "";
        bool digits = !middle.empty() && middle.size() < 10 &&
                      middle.find_first_not_of("0123456789") == std::string::npos;
        if (legacy || (digits && processGone(std::stol(middle))))
            ::unlink((dir + "/" + entry).c_str());
    }
    ::closedir(d);
}

bool platformWriteOutput(const std::string& path, const void* data, size_t size, std::string& why)
{
    OutputTarget target;
    if (!platformOpenOutput(path, target, why)) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (target.through) {
        bool ok = writeAll(target.fd, bytes, size);
        if (!ok) why = std::strerror(errno);
        if (::close(target.fd) != 0 && ok) ok = false, why = std::strerror(errno);
        return ok;
    }
    platformRemoveStaleTemporaries(target.path);
    std::string temp = platformTemporaryName(target.path);
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return why = std::strerror(errno), false;
    bool ok = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    if (::close(fd) != 0 && ok) ok = false, why = std::strerror(errno);
    if (ok && ::rename(temp.c_str(), target.path.c_str()) != 0)
        ok = false, why = std::strerror(errno);
    if (!ok) ::unlink(temp.c_str());
    if (ok) platformFilesChanged();
    return ok;
}

std::FILE* platformOpenOutputStream(const std::string& path, std::string& why)
{
    OutputTarget target;
    if (!platformOpenOutput(path, target, why)) return nullptr;
    int fd = target.fd;
    // A stream (the trace, a recording) is written as it goes, so a run cut
    // short leaves what it wrote: a regular file is emptied in place.
    if (!target.through)
        fd = ::open(target.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return why = std::strerror(errno), nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        why = std::strerror(errno);
        ::close(fd);
    }
    return file;
}
