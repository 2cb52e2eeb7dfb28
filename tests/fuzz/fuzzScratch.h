// fuzzScratch.h -- a fuzz target's own scratch folder, made on first use.
#pragma once

#include <filesystem>

#include "core/files.h"

// "<temp>/<name>", created if missing.
inline std::filesystem::path fuzzScratchFolder(const char* name)
{
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    return folder;
}

// The same folder, made the game's data directory, for targets that load files by name.
inline std::filesystem::path fuzzDataFolder(const char* name)
{
    auto folder = fuzzScratchFolder(name);
    setDataDirectory(folder.string());
    return folder;
}
