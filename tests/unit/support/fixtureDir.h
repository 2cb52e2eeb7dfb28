// fixtureDir.h -- a scratch data directory for tests that read game files.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/files.h"

// Makes an empty directory under the system's temp dir and points the game's
// data and save directories at it; removed again when the test ends.
class FixtureDir {
public:
    explicit FixtureDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("ravmel-" + name))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        setDataDirectory(path_.string());
        setSaveDirectory(path_.string());
    }
    ~FixtureDir() { std::filesystem::remove_all(path_); }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
