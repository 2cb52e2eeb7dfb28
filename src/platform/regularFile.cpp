// regularFile.cpp -- bounded reads of regular files, never blocking on a FIFO or a device.
#include "platform/platform.h"
#include "platform/posixCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool readRegularFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit,
                     std::string& why)
{
    bytes.clear();
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return false;
    }
    size_t expected = st.st_size > 0 ? size_t(st.st_size) : 0;
    bytes.resize(expected < limit ? expected : limit);
    size_t have = 0;
    bool ok = true;
    // The file may grow or shrink while it is read: the loop goes by what
    // read() gives, up to the limit.
    for (;;) {
        if (have == bytes.size()) {
            if (have >= limit) break;
            bytes.resize(have + (limit - have < 65536 ? limit - have : 65536));
        }
        ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    ::close(fd);
    bytes.resize(ok ? have : 0);
    return ok;
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
