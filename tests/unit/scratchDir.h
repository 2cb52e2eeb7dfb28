// scratchDir.h -- a fresh directory per test, used as the data and save directory.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"

struct ScratchDir {
    std::filesystem::path path;

    ScratchDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/' || c == ' ') c = '_';
        // The process id keeps apart runs of the same test at once (ctest -j,
        // several build trees on one machine).
        path = std::filesystem::path(::testing::TempDir()) /
               ("ravmel-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        setDataDirectory(path.string());
        setSaveDirectory(path.string());
    }
    ~ScratchDir()
    {
        setDataDirectory("");
        setSaveDirectory("");
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        std::filesystem::remove(path.parent_path(), ignored); // only when empty
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        FILE* f = std::fopen(file(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::vector<uint8_t> read(const std::string& name) const
    {
        std::vector<uint8_t> bytes;
        readWholeFile(file(name), bytes);
        return bytes;
    }
    std::string text(const std::string& name) const
    {
        std::vector<uint8_t> bytes = read(name);
        return std::string(bytes.begin(), bytes.end());
    }
};
