// posixCallsWindows.cpp -- the POSIX calls Windows has under other names
// (posixCalls.h), and the conversions and folders of filePaths.h.
#ifdef _WIN32
#include "platform/posixCalls.h"

#include <shlobj.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "platform/filePaths.h"

#undef rename

namespace {

// Every file opens in binary mode, as on POSIX: the C runtime's default is
// text mode, which would turn bytes 13 10 into 10 and stop reading at 26.
const bool binaryFiles = [] {
    // Sets the mode for opens that name none. It runs during static initialisation, whose order
    // between source files is not fixed, so static initialisers elsewhere should not open files.
    _fmode = _O_BINARY;
    return true;
}();

} // namespace

int replacingRename(const char* from, const char* to)
{
    // Write-through makes the call return only after the move has reached the disk.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    errno = GetLastError() == ERROR_FILE_NOT_FOUND ? ENOENT : EACCES;
    return -1;
}

int link(const char* from, const char* to)
{
    // CreateHardLinkA takes the new name first, hence the swapped arguments.
    if (CreateHardLinkA(to, from, nullptr)) return 0;
    errno = EPERM;
    return -1;
}
int kill(pid_t pid, int signal)
{
    // Limited query access is enough to read an exit code. Any signal but 0 opens nothing and ends
    // in EINVAL.
    HANDLE process =
        signal == 0 ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid)) : nullptr;
    DWORD code = 0;
    // A finished process can still be opened while someone holds a handle to it, so opening alone
    // does not prove that it runs.
    bool running = process && GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    if (process) CloseHandle(process);
    if (running) return 0;
    errno = signal == 0 ? ESRCH : EINVAL;
    return -1;
}

std::wstring utf8ToWide(const std::string& utf8)
{
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    // The first call only measures, the second fills. As the length is passed explicitly, no
    // terminator is counted and embedded zeros survive: the two bytes of "é" give a size of 1.
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), size);
    return wide;
}

std::string wideToUtf8(const std::wstring& wide)
{
    if (wide.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string utf8(size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), size, nullptr,
                            nullptr);
    return utf8;
}

std::string windowsProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD got = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (got == 0) return {};
        // A path cut short returns the full buffer size, so only a smaller result is complete.
        // Otherwise the buffer doubles from 260 to 520, 1040 and so on.
        if (got < path.size()) {
            path.resize(got);
            return wideToUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

namespace {

std::string knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::string found;
    if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK && path) found = wideToUtf8(path);
    // The buffer is the caller's to free whether or not the lookup succeeded; null is accepted. On
    // failure the result is an empty string.
    CoTaskMemFree(path);
    return found;
}

} // namespace

std::string windowsAppDataFolder()
{
    return knownFolder(FOLDERID_RoamingAppData);
}

std::string windowsPicturesFolder()
{
    return knownFolder(FOLDERID_Pictures);
}
#endif
