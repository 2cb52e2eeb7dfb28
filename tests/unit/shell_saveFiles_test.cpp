// Save slots: exact layout, byte-for-byte round trip, refusal of bad files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "scratchDir.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/saveFiles.h"

namespace {

// A state with every byte set, a header inside the accepted ranges and
// names that end in their fields.
void fillState(uint8_t seed)
{
    auto* bytes = reinterpret_cast<uint8_t*>(&gameState);
    for (int i = 0; i < GAME_STATE_SIZE; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    gameState.facing = 3;
    gameState.mapNumber = 7;
    gameState.posX = 12;
    gameState.posY = 40;
    gameState.money = 1234;
    gameState.partySize = 2;
    for (HeroRecord& hero : gameState.heroes) hero.name[sizeof hero.name - 1] = '\0';
}

std::vector<uint8_t> stateBytes()
{
    auto* bytes = reinterpret_cast<const uint8_t*>(&gameState);
    return {bytes, bytes + GAME_STATE_SIZE};
}

} // namespace

TEST(SaveFiles, RoundTripIsByteForByteAndLaysFieldsOutAsStored)
{
    ScratchDir dir;
    fillState(11);
    std::vector<uint8_t> saved = stateBytes();
    ASSERT_TRUE(writeGameState(saveSlotPath(1)));
    EXPECT_EQ(saveSlotPath(1), dir.file("save.001"));

    std::vector<uint8_t> file = dir.read("save.001");
    ASSERT_EQ(file.size(), 4207u);
    EXPECT_EQ(file, saved); // heroes beyond the party and empty entries included
    EXPECT_EQ(file[34], 7);
    EXPECT_EQ(file[35], 12);
    EXPECT_EQ(file[36], 40);
    EXPECT_EQ(file[40], 0xD2);
    EXPECT_EQ(file[41], 0x04);

    fillState(99);
    ASSERT_TRUE(readGameState(saveSlotPath(1)));
    EXPECT_EQ(stateBytes(), saved);
    EXPECT_FALSE(std::filesystem::exists(dir.file("save.001.tmp")));
}

TEST(SaveFiles, RefusedFilesLeaveTheStateExactlyAsItWas)
{
    ScratchDir dir;
    fillState(5);
    ASSERT_TRUE(writeGameState(dir.file("good")));
    const std::vector<uint8_t> good = dir.read("good");

    struct Case {
        const char* what;
        size_t size;
        int offset; // header byte to change, -1 none
        uint8_t value;
    };
    const Case cases[] = {
        {"empty", 0, -1, 0},        {"one short", 4206, -1, 0},  {"one long", 4208, -1, 0},
        {"no party", 4207, 42, 0},  {"party of 5", 4207, 42, 5}, {"map 27", 4207, 34, 27},
        {"map -1", 4207, 34, 0xFF}, {"posX 51", 4207, 35, 51},   {"posY -1", 4207, 36, 0xFF},
        {"facing 8", 4207, 33, 8},  {"return map 27", 4207, 37, 27}, {"return x -1", 4207, 38, 0xFF},
        {"return y 51", 4207, 39, 51}, {"money < 0", 4207, 41, 0x80},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad.resize(c.size, 0);
        if (c.offset >= 0) bad[c.offset] = c.value;
        dir.write("bad", bad);
        fillState(77);
        std::vector<uint8_t> before = stateBytes();
        EXPECT_FALSE(readGameState(dir.file("bad"))) << c.what;
        EXPECT_EQ(stateBytes(), before) << c.what;
    }
    EXPECT_FALSE(readGameState(dir.file("missing")));

    // Whole-file damage, and a party member's name that runs past its field.
    std::vector<uint8_t> noNul = good;
    std::memset(noNul.data() + 43 + 616 + 2, 'A', 10); // the second of a party of two
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>(4207, 0x00), std::vector<uint8_t>(4207, 0xFF), noNul}) {
        dir.write("bad", bad);
        fillState(78);
        std::vector<uint8_t> before = stateBytes();
        EXPECT_FALSE(readGameState(dir.file("bad")));
        EXPECT_EQ(stateBytes(), before);
    }

    // Without the header check (install.dta) only the length counts.
    std::vector<uint8_t> oddHeader = good;
    oddHeader[42] = 9;
    dir.write("install.dta", oddHeader);
    EXPECT_TRUE(readGameState(dir.file("install.dta"), false));
}

TEST(SaveFiles, NewGameHeaderClearsEverythingButTheNineFields)
{
    fillState(200);
    std::memset(gameState.eventFlags, 1, sizeof gameState.eventFlags);
    applyNewGameHeader();
    const auto* h = reinterpret_cast<const uint8_t*>(&gameState);
    uint8_t expected[43] = {};
    const uint8_t fields[] = {0, 9, 30, 50, 5, 39, 30, 100, 0, 1}; // bytes 33..42
    std::memcpy(expected + 33, fields, sizeof fields);
    EXPECT_EQ(std::memcmp(h, expected, 43), 0);
}

TEST(SaveFiles, AFailedWriteKeepsTheOldSlot)
{
    ScratchDir dir;
    fillState(1);
    ASSERT_TRUE(writeGameState(saveSlotPath(0)));
    const std::vector<uint8_t> old = dir.read("save.000");
    // The temporary file cannot be made: the write fails before the slot is touched.
    std::filesystem::create_directory(dir.file("save.000.tmp"));
    fillState(2);
    EXPECT_FALSE(writeGameState(saveSlotPath(0)));
    EXPECT_EQ(dir.read("save.000"), old);
    // A slot in a directory that does not exist fails cleanly too.
    EXPECT_FALSE(writeGameState(dir.file("no/such/dir/save.002")));
}

TEST(SaveFiles, AnInterruptedSaveLeavesSlotAndBackupAsTheyWere)
{
    ScratchDir dir;
    fillState(1);
    ASSERT_TRUE(writeGameState(saveSlotPath(0)));
    fillState(2);
    ASSERT_TRUE(writeGameState(saveSlotPath(0)));
    const std::vector<uint8_t> slot = dir.read("save.000"), backup = dir.read("save.000.bak");

    struct Case {
        const char* what;
        WriteStep step;
        int error;
    };
    const Case cases[] = {
        {"open, read-only directory", WriteStep::OPEN, EROFS},
        {"open, no permission", WriteStep::OPEN, EACCES},
        {"write, disk full", WriteStep::WRITE, ENOSPC},
        {"short write, disk full", WriteStep::SHORT_WRITE, ENOSPC},
        {"fsync", WriteStep::FSYNC, EIO},
        {"close", WriteStep::CLOSE, EIO},
        {"rename", WriteStep::RENAME, EXDEV},
    };
    for (const Case& c : cases) {
        fillState(3);
        injectWriteFault(c.step, c.error);
        EXPECT_FALSE(writeGameState(saveSlotPath(0))) << c.what;
        EXPECT_EQ(dir.read("save.000"), slot) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.file("save.000.tmp"))) << c.what;
        // The backup may now be the slot's present version, never anything else.
        std::vector<uint8_t> now = dir.read("save.000.bak");
        EXPECT_TRUE(now == backup || now == slot) << c.what;
        fillState(9);
        ASSERT_TRUE(readGameState(saveSlotPath(0))) << c.what;
        EXPECT_EQ(stateBytes(), slot) << c.what;
    }
    injectWriteFault(WriteStep::NONE, 0);

    // Once the rename is done the save is kept, whatever the directory sync says.
    fillState(4);
    const std::vector<uint8_t> fourth = stateBytes();
    injectWriteFault(WriteStep::DIRECTORY_SYNC, EIO);
    EXPECT_TRUE(writeGameState(saveSlotPath(0)));
    EXPECT_EQ(dir.read("save.000"), fourth);
    EXPECT_EQ(dir.read("save.000.bak"), slot);
}

TEST(SaveFiles, BackupHoldsThePreviousVersionAndStaleTemporariesAreReplaced)
{
    ScratchDir dir;
    fillState(1);
    ASSERT_TRUE(writeGameState(saveSlotPath(2)));
    EXPECT_FALSE(std::filesystem::exists(dir.file("save.002.bak"))); // nothing came before
    const std::vector<uint8_t> first = stateBytes();

    // A half-written, read-only temporary file left by a crash.
    dir.write("save.002.tmp", std::vector<uint8_t>(100, 0xEE));
    ::chmod(dir.file("save.002.tmp").c_str(), 0444);
    fillState(2);
    const std::vector<uint8_t> second = stateBytes();
    ASSERT_TRUE(writeGameState(saveSlotPath(2)));
    EXPECT_EQ(dir.read("save.002"), second);
    EXPECT_EQ(dir.read("save.002.bak"), first);
    EXPECT_FALSE(std::filesystem::exists(dir.file("save.002.tmp")));

    fillState(3);
    ASSERT_TRUE(writeGameState(saveSlotPath(2)));
    EXPECT_EQ(dir.read("save.002.bak"), second);
}
