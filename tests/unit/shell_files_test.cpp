// Data and save directories, and the reads every loader relies on.
#include <gtest/gtest.h>

#include "scratchDir.h"
#include "shell/files.h"

TEST(Files, DataNamesMatchWithoutCaseAndSavesFollowTheDataDirectory)
{
    ScratchDir dir;
    dir.write("LAND.TIL", {1, 2, 3});
    dir.write("say.txt", {4});
    // The result carries the spelling found on disk, LAND.TIL. A name with no match, such as
    // none.dta below, comes back as asked, inside the data directory.
    EXPECT_EQ(dataFile("land.til"), dir.file("LAND.TIL"));
    EXPECT_EQ(dataFile("say.txt"), dir.file("say.txt"));
    EXPECT_EQ(dataFile("none.dta"), dir.file("none.dta"));
    EXPECT_EQ(saveFile("save.000"), dir.file("save.000"));
    setSaveDirectory("/elsewhere");
    EXPECT_EQ(saveFile("error.txt"), "/elsewhere/error.txt");
}

TEST(Files, RangeReadsAreAllOrNothing)
{
    ScratchDir dir;
    dir.write("f", {10, 11, 12, 13});
    uint8_t out[3] = {0, 0, 0};
    // Offset 1 plus 3 bytes ends exactly at the file's size of 4; offset 2 would need a fifth
    // byte, so that read is refused.
    EXPECT_TRUE(readFileRange(dir.file("f"), 1, out, 3));
    EXPECT_EQ(out[2], 13);
    EXPECT_FALSE(readFileRange(dir.file("f"), 2, out, 3));
    EXPECT_FALSE(readFileRange(dir.file("f"), -1, out, 1));
    EXPECT_FALSE(readFileRange(dir.file("missing"), 0, out, 1));
    // The old 9 shows that a failed read empties the vector.
    std::vector<uint8_t> bytes{9};
    EXPECT_FALSE(readWholeFile(dir.file("missing"), bytes));
    EXPECT_TRUE(bytes.empty());
}
