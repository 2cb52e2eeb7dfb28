// filePaths.h -- std::filesystem paths from and to the program's UTF-8 strings,
// and on Windows the folders the system names for the program and the user.
//
// The program's paths are UTF-8 everywhere. On Windows a filesystem path made
// from a narrow string would read it in the C library's locale, so there the
// conversion goes through UTF-16 explicitly; elsewhere it is the string as is.
#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
std::wstring utf8ToWide(const std::string& utf8);
std::string wideToUtf8(const std::wstring& wide);

// The running program's own file (ravmel.exe), in UTF-8.
std::string windowsProgramPath();
// The user's roaming application data (%APPDATA%) and Pictures folders; empty
// when Windows names none.
std::string windowsAppDataFolder();
std::string windowsPicturesFolder();
#endif

inline std::filesystem::path filePath(const std::string& utf8)
{
#ifdef _WIN32
    return std::filesystem::path(utf8ToWide(utf8));
#else
    return std::filesystem::path(utf8);
#endif
}

inline std::string pathText(const std::filesystem::path& path)
{
#ifdef _WIN32
    return wideToUtf8(path.wstring());
#else
    return path.string();
#endif
}
