// Data and save directories, and the reads every loader relies on.
#include <gtest/gtest.h>

#include "scratchDir.h"
#include <sys/stat.h>

#include <filesystem>

#include "core/files.h"
#include "core/settings.h"

// A name is looked up without regard to case and comes back as spelled on disk; one that is not
// found comes back as asked, inside the data directory.
TEST(Files, DataNamesMatchWithoutCaseAndSavesFollowTheDataDirectory)
{
    ScratchDir dir;
    dir.write("LAND.TIL", {1, 2, 3});
    dir.write("say.txt", {4});
    EXPECT_EQ(dataFile("land.til"), dir.file("LAND.TIL"));
    EXPECT_EQ(dataFile("say.txt"), dir.file("say.txt"));
    EXPECT_EQ(dataFile("none.dta"), dir.file("none.dta"));
    EXPECT_EQ(saveFile("save.000"), dir.file("save.000"));
    // The directory need not exist, since only the path is built.
    setSaveDirectory("/elsewhere");
    EXPECT_EQ(saveFile("error.txt"), "/elsewhere/error.txt");
}

TEST(Files, RangeReadsAreAllOrNothing)
{
    ScratchDir dir;
    dir.write("f", {10, 11, 12, 13});
    uint8_t out[3] = {0, 0, 0};
    // Offset 1 with 3 bytes ends exactly at the end of the 4-byte file; offset 2 would need a
    // fifth byte and fails.
    EXPECT_TRUE(readFileRange(dir.file("f"), 1, out, 3));
    EXPECT_EQ(out[2], 13);
    EXPECT_FALSE(readFileRange(dir.file("f"), 2, out, 3));
    EXPECT_FALSE(readFileRange(dir.file("f"), -1, out, 1));
    EXPECT_FALSE(readFileRange(dir.file("missing"), 0, out, 1));
    // Starts non-empty to show that a failed whole read clears the vector.
    std::vector<uint8_t> bytes{9};
    EXPECT_FALSE(readWholeFile(dir.file("missing"), bytes));
    EXPECT_TRUE(bytes.empty());
}

// A FIFO would block an ordinary open until a writer came, /dev/zero never
// ends, a directory is no file: each reads as a missing file, at once.
TEST(Files, SpecialFilesInPlaceOfDataFilesReadAsMissing)
{
    ScratchDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path / "zero");
    std::filesystem::create_directory(dir.path / "folder");
    for (const char* name : {"fifo", "zero", "folder"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes{9};
        EXPECT_FALSE(readWholeFile(dir.file(name), bytes));
        EXPECT_TRUE(bytes.empty());
        // Unlike the vector, a caller's buffer keeps its contents when a range read fails.
        uint8_t out[4] = {7, 7, 7, 7};
        EXPECT_FALSE(readFileRange(dir.file(name), 0, out, sizeof out));
        EXPECT_EQ(out[0], 7);
        Settings settings;
        std::vector<std::string> problems;
        loadSettings(dir.file(name), settings, problems);
        // Settings are optional, so an unreadable file is not reported as a problem.
        EXPECT_TRUE(problems.empty());
    }
}

TEST(Files, ReadsStopAtTheirLimit)
{
    ScratchDir dir;
    std::vector<uint8_t> big(100000);
    // Neighbouring bytes differ, so a dropped or doubled byte shows.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i);
    dir.write("big", big);
    std::vector<uint8_t> bytes;
    // A file over the limit is cut there and the read still succeeds.
    ASSERT_TRUE(readWholeFile(dir.file("big"), bytes, 4207));
    EXPECT_EQ(bytes, std::vector<uint8_t>(big.begin(), big.begin() + 4207));
    // Reads into the same vector, so the earlier 4207 bytes must be replaced, not added to.
    ASSERT_TRUE(readWholeFile(dir.file("big"), bytes));
    EXPECT_EQ(bytes, big);
}
