// posixCallsWindows.cpp -- the POSIX calls Windows has under other names (posixCalls.h).
#ifdef _WIN32
#include "platform/posixCalls.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>

#undef rename

namespace {

// Every file opens in binary mode, as on POSIX: the C runtime's default is
// text mode, which would turn bytes 13 10 into 10 and stop reading at 26.
const bool binaryFiles = [] {
    _fmode = _O_BINARY;
    return true;
}();

} // namespace

int replacingRename(const char* from, const char* to)
{
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    errno = GetLastError() == ERROR_FILE_NOT_FOUND ? ENOENT : EACCES;
    return -1;
}

int link(const char* from, const char* to)
{
    if (CreateHardLinkA(to, from, nullptr)) return 0;
    errno = EPERM;
    return -1;
}
#endif
