// fuzzScratch.h -- a fuzz target's own scratch folder, made on first use.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/files.h"

// The folders made below, removed when the target exits (libFuzzer ends
// with exit(), so static destructors run), so that runs leave nothing behind.
struct FuzzScratchFolders {
    std::vector<std::filesystem::path> made;
    ~FuzzScratchFolders()
    {
        std::error_code ignored;
        for (const auto& folder : made)
            std::filesystem::remove_all(folder, ignored);
    }
};

// "<temp>/<name>-<pid>", created if missing. The process id keeps apart
// two runs of one target at once (two worktrees fuzzing on one machine),
// which would otherwise read each other's files.
inline std::filesystem::path fuzzScratchFolder(const char* name)
{
    auto folder = std::filesystem::temp_directory_path() /
                  (std::string(name) + "-" + std::to_string(::getpid()));
    static FuzzScratchFolders folders;
    if (std::filesystem::create_directories(folder)) folders.made.push_back(folder);
    return folder;
}

// The same folder, made the game's data directory, for targets that load files by name.
inline std::filesystem::path fuzzDataFolder(const char* name)
{
    auto folder = fuzzScratchFolder(name);
    setDataDirectory(folder.string());
    return folder;
}
