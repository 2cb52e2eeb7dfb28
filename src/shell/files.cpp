// files.cpp -- the data and save directories, whole-file reads and safe writes.
#include "shell/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

std::string dataDir;
std::string saveDir; // empty: saves go to the data directory

// An empty directory leaves the name relative to the working directory. A closing slash is not
// doubled: "saves" and "saves/" both give "saves/a.dat".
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
    // An empty directory means the working directory here, just as it does in join.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            // The name is copied because the entry belongs to the open directory and does not
            // outlive closedir.
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// One write may take only part of the data: of 100 bytes the first call may take 60, and the loop
// comes round for the other 40.
bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a failure, or the loop could turn for ever.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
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

// The exact name wins over one that differs in case. When neither is there, the exact path is
// returned, so a caller can still name the file it wanted.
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

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buffer[65536];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, f);
        bytes.insert(bytes.end(), buffer, buffer + n);
        // A short read means the end or an error, and only ferror tells which. A file of exactly
        // 65536 bytes takes a second read, of 0 bytes.
        if (n < sizeof buffer) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

// A range that runs past the end of the file gives false, though the bytes before the end may
// already be in the output.
bool readFileRange(const std::string& path, long offset, void* out, size_t size)
{
    if (offset < 0) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, size, f) == size;
    std::fclose(f);
    return ok;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size)
{
    // The temporary file lies beside the target, since rename cannot cross file systems.
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size);
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // The close stands first so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here loses nothing.
    size_t slash = path.find_last_of('/');
    // "a/b.dat" gives "a", "/b.dat" gives "/", and a bare "b.dat" gives ".".
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
