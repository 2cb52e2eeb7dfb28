// fuzzScratch.h -- a fuzz target's own scratch folder, made on first use.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/files.h"

// "<temp>/<name>-<pid>", created if missing. The process id keeps apart
// two runs of one target at once (two worktrees fuzzing on one machine),
// which would otherwise read each other's files.
inline std::filesystem::path fuzzScratchFolder(const char* name)
{
    auto folder = std::filesystem::temp_directory_path() /
                  (std::string(name) + "-" + std::to_string(::getpid()));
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
