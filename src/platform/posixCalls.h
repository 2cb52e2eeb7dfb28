// posixCalls.h -- the POSIX file calls the program uses, on Windows as well.
//
// MinGW's C runtime has open, read, write, stat, access, unlink and the
// directory calls under their POSIX names; what it lacks is filled in here.
// Files are opened in binary mode throughout (posixCallsWindows.cpp), and
// narrow paths are UTF-8 (the manifest's code page).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>

#include <cerrno>

#ifndef O_NONBLOCK
#define O_NONBLOCK 0 // Windows has no FIFOs to wait on
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC O_NOINHERIT
#endif
#ifndef O_DIRECTORY
#define O_DIRECTORY 0 // a directory does not open: there is nothing to sync
#endif
#ifndef X_OK
#define X_OK 0 // a directory's search right
#endif

#ifndef S_ISLNK
#define S_ISLNK(mode) 0 // no symlinks to follow here
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(mode) 0
#endif
#define F_GETFL 3
#define F_SETFL 4

// File status flags: nothing to read or change (no O_NONBLOCK on Windows).
inline int fcntl(int, int, ...)
{
    return 0;
}

inline ssize_t readlink(const char*, char*, size_t)
{
    errno = EINVAL; // not a symlink
    return -1;
}

inline int fsync(int fd)
{
    return _commit(fd);
}

// read() at an offset; the file position moves, which no caller minds.
inline ssize_t pread(int fd, void* buffer, size_t size, off_t offset)
{
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return ::read(fd, buffer, unsigned(size));
}

inline int lstat(const char* path, struct stat* st)
{
    return stat(path, st);
}

// rename() that replaces an existing target, as POSIX's does.
int replacingRename(const char* from, const char* to);
#define rename(from, to) replacingRename(from, to)
// A second name for a file (NTFS hard links); -1 where there are none.
int link(const char* from, const char* to);
// Only whether a process is there (signal 0): 0, else -1 with ESRCH.
int kill(pid_t pid, int signal);
#endif

#include <ctime>

// When a file was last changed, to the nanosecond where the system says.
inline timespec modifiedTime(const struct stat& st)
{
#ifdef _WIN32
    return timespec{st.st_mtime, 0};
#else
    return st.st_mtim;
#endif
}
