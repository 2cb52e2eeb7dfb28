// Save slots: exact layout, byte-for-byte round trip, refusal of bad files.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/files.h"
#include "core/gameState.h"
#include "core/saveFiles.h"
#include "platform/platform.h"
#include "scratchDir.h"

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
    for (HeroRecord& hero : gameState.heroes)
        hero.name[sizeof hero.name - 1] = '\0';
}

// The temporary files a write left in the directory (none, once it is done).
std::vector<std::string> temporaries(const ScratchDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
    return names;
}

// This process's temporary name for `name` in the scratch directory.
std::string ownTemporary(const ScratchDir& dir, const std::string& name)
{
    return dir.file(name + "." + std::to_string(::getpid()) + ".tmp");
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
    EXPECT_TRUE(temporaries(dir).empty());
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
        {"empty", 0, -1, 0},
        {"one short", 4206, -1, 0},
        {"no party", 4207, 42, 0},
        {"party of 5", 4207, 42, 5},
        {"map 27", 4207, 34, 27},
        {"map -1", 4207, 34, 0xFF},
        {"view origin x 51", 4207, 35, 51},
        {"view origin y 51", 4207, 36, 51},
        {"posY -1", 4207, 36, 0xFF},
        {"facing 8", 4207, 33, 8},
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

    // Whole-file damage.
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>(4207, 0x00), std::vector<uint8_t>(4207, 0xFF)}) {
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

// The limits of the header: what indexes a table is checked up to its last
// entry; money and the way back load as written, whatever they hold.
TEST(SaveFiles, TheHeaderLoadsAsWrittenUpToTheLimitsOfTheTables)
{
    ScratchDir dir;
    fillState(5);
    ASSERT_TRUE(writeGameState(dir.file("good")));
    const std::vector<uint8_t> good = dir.read("good");
    const struct {
        const char* what;
        int offset;
        std::vector<uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"money -1", 40, {0xFF, 0xFF}, true},
        {"money 0", 40, {0, 0}, true},
        {"money 30000", 40, {0x30, 0x75}, true},
        {"money 30001", 40, {0x31, 0x75}, true},
        {"money 32767", 40, {0xFF, 0x7F}, true},
        {"money -32768", 40, {0x00, 0x80}, true},
        {"facing 7", 33, {7}, true},
        {"facing 8", 33, {8}, false},
        {"view origin 50, 50", 35, {50, 50}, true},
        {"view origin x 51", 35, {51}, false},
        {"view origin y 51", 36, {51}, false},
        {"map 26", 34, {26}, true},
        {"map 27", 34, {27}, false},
        {"a party of 4", 42, {4}, true},
        {"a party of 5", 42, {5}, false},
        {"a way back to map 27", 37, {27}, true},
        {"a way back to x -1", 38, {0xFF}, true},
        {"a way back to y 51", 39, {51}, true},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = good;
        std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + c.offset);
        dir.write("slot", file);
        fillState(77);
        std::vector<uint8_t> before = stateBytes();
        EXPECT_EQ(isValidStateImage(file.data(), file.size()), c.loads) << c.what;
        EXPECT_EQ(readGameState(dir.file("slot")), c.loads) << c.what;
        EXPECT_EQ(stateBytes(), c.loads ? file : before) << c.what;
    }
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
    std::filesystem::create_directory(ownTemporary(dir, "save.000"));
    fillState(2);
    EXPECT_FALSE(writeGameState(saveSlotPath(0)));
    EXPECT_EQ(dir.read("save.000"), old);
    // A slot in a directory that does not exist fails cleanly too.
    EXPECT_FALSE(writeGameState(dir.file("no/such/dir/save.002")));
}

TEST(SaveFiles, TrailingBytesAreIgnoredAndFullNamesLoad)
{
    ScratchDir dir;
    fillState(5);
    // Every name of the party fills its 10 bytes: joining from "hero.dta"
    // and a new game from "install.dta" take such names, so saves hold them.
    for (HeroRecord& hero : gameState.heroes)
        std::memset(hero.name, 'A', sizeof hero.name);
    const std::vector<uint8_t> saved = stateBytes();
    ASSERT_TRUE(writeGameState(saveSlotPath(0)));
    std::vector<uint8_t> longer = saved;
    longer.resize(4207 + 5000, 0xEE);
    dir.write("save.001", longer);
    dir.write("install.dta", longer);
    for (const char* name : {"save.000", "save.001"}) {
        fillState(9);
        EXPECT_TRUE(readGameState(dir.file(name))) << name;
        EXPECT_EQ(stateBytes(), saved) << name;
    }
    fillState(9);
    EXPECT_TRUE(readGameState(dir.file("install.dta"), false));
    EXPECT_EQ(stateBytes(), saved);
}

namespace {

struct Fault {
    const char* what;
    WriteStep step;
    int error;  // 0: the process dies at that step
    bool saved; // the new version is in the slot afterwards
};

// Every step of a save, failing and as a crash.
const Fault SAVE_FAULTS[] = {
    {"open, read-only directory", WriteStep::OPEN, EROFS, false},
    {"open, no permission", WriteStep::OPEN, EACCES, false},
    {"write, disk full", WriteStep::WRITE, ENOSPC, false},
    {"short write, disk full", WriteStep::SHORT_WRITE, ENOSPC, false},
    {"fsync", WriteStep::FSYNC, EIO, false},
    {"close", WriteStep::CLOSE, EIO, false},
    {"holding the old version", WriteStep::BACKUP_LINK, EMLINK, true},
    {"rename", WriteStep::RENAME, EXDEV, false},
    {"backup rename", WriteStep::BACKUP_RENAME, EIO, true},
    {"crash at open", WriteStep::OPEN, 0, false},
    {"crash in a short write", WriteStep::SHORT_WRITE, 0, false},
    {"crash at fsync", WriteStep::FSYNC, 0, false},
    {"crash at close", WriteStep::CLOSE, 0, false},
    {"crash holding the old version", WriteStep::BACKUP_LINK, 0, false},
    {"crash at the rename", WriteStep::RENAME, 0, false},
    {"crash at the backup rename", WriteStep::BACKUP_RENAME, 0, true},
    {"crash at the directory sync", WriteStep::DIRECTORY_SYNC, 0, true},
};

} // namespace

TEST(SaveFiles, AnInterruptedSaveLeavesSlotAndBackupAsTheyWere)
{
    ScratchDir dir;
    for (const Fault& f : SAVE_FAULTS) {
        SCOPED_TRACE(f.what);
        injectWriteFault(WriteStep::NONE, 0);
        std::filesystem::remove(dir.file("save.000"));
        std::filesystem::remove(dir.file("save.000.bak"));
        fillState(1);
        ASSERT_TRUE(writeGameState(saveSlotPath(0)));
        fillState(2);
        ASSERT_TRUE(writeGameState(saveSlotPath(0)));
        const std::vector<uint8_t> slot = dir.read("save.000"), backup = dir.read("save.000.bak");
        fillState(3);
        const std::vector<uint8_t> third = stateBytes();
        injectWriteFault(f.step, f.error);
        bool reported = writeGameState(saveSlotPath(0));
        injectWriteFault(WriteStep::NONE, 0);
        // A failure is reported as one unless the new version is in place.
        if (f.error != 0) {
            EXPECT_EQ(reported, f.saved);
        }
        EXPECT_EQ(dir.read("save.000"), f.saved ? third : slot);
        // The old backup goes only when the slot it held is the backup now.
        std::vector<uint8_t> now = dir.read("save.000.bak");
        if (f.saved && f.step != WriteStep::BACKUP_LINK && f.step != WriteStep::BACKUP_RENAME)
            EXPECT_EQ(now, slot);
        else
            EXPECT_EQ(now, backup);
        if (f.error != 0) { // only a held previous version may be left
            for (const std::string& name : temporaries(dir))
                EXPECT_EQ(name.rfind("save.000.bak.", 0), 0u) << name;
        }
        // The previous version that could not become the backup is kept
        // under the name it was held by, and the next start moves it there.
        std::vector<std::string> held = heldBackups(dir.file("save.000.bak"));
        if (f.step == WriteStep::BACKUP_RENAME) {
            ASSERT_EQ(held.size(), 1u);
            EXPECT_EQ(dir.read(std::filesystem::path(held[0]).filename().string()), slot);
        }
        finishInterruptedRestores();
        EXPECT_TRUE(heldBackups(dir.file("save.000.bak")).empty());
        bool nothingHeld = f.step == WriteStep::BACKUP_LINK;
        EXPECT_EQ(dir.read("save.000.bak"), f.saved && !nothingHeld ? slot : backup);
        EXPECT_EQ(dir.read("save.000"), f.saved ? third : slot);
        // The next save goes through whatever a crash left behind.
        fillState(4);
        const std::vector<uint8_t> fourth = stateBytes();
        ASSERT_TRUE(writeGameState(saveSlotPath(0)));
        EXPECT_EQ(dir.read("save.000"), fourth);
        EXPECT_EQ(dir.read("save.000.bak"), f.saved ? third : slot);
        EXPECT_TRUE(temporaries(dir).empty());
    }

    // Once the rename is done the save is kept, whatever the directory sync says.
    fillState(5);
    const std::vector<uint8_t> fifth = stateBytes(), before = dir.read("save.000");
    injectWriteFault(WriteStep::DIRECTORY_SYNC, EIO);
    EXPECT_TRUE(writeGameState(saveSlotPath(0)));
    EXPECT_EQ(dir.read("save.000"), fifth);
    EXPECT_EQ(dir.read("save.000.bak"), before);
}

// --restore swaps slot and backup; whatever step fails or crashes, both
// versions are still there, and the next start finishes a crashed swap.
TEST(SaveFiles, ARestoreInterruptedAtAnyStepLosesNeither)
{
    ScratchDir dir;
    const struct {
        const char* what;
        WriteStep step;
        int error;
    } faults[] = {
        {"none", WriteStep::NONE, 0},
        {"slot aside", WriteStep::SWAP_ASIDE, EIO},
        {"backup in", WriteStep::SWAP_IN, EIO},
        {"slot out", WriteStep::SWAP_OUT, EIO},
        {"directory sync", WriteStep::DIRECTORY_SYNC, EIO},
        {"crash: slot aside", WriteStep::SWAP_ASIDE, 0},
        {"crash: backup in", WriteStep::SWAP_IN, 0},
        {"crash: slot out", WriteStep::SWAP_OUT, 0},
        {"crash: directory sync", WriteStep::DIRECTORY_SYNC, 0},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        injectWriteFault(WriteStep::NONE, 0);
        for (const char* name : {"save.003", "save.003.bak", "save.003.swap"})
            std::filesystem::remove(dir.file(name));
        fillState(1);
        ASSERT_TRUE(writeGameState(saveSlotPath(3)));
        fillState(2);
        ASSERT_TRUE(writeGameState(saveSlotPath(3)));
        const std::vector<uint8_t> current = dir.read("save.003"), older = dir.read("save.003.bak");
        injectWriteFault(f.step, f.error);
        RestoreResult result = restoreBackup(3);
        injectWriteFault(WriteStep::NONE, 0);
        bool swapped = dir.read("save.003") == older;
        if (f.error != 0 || f.step == WriteStep::NONE) {
            bool done = f.step == WriteStep::NONE || f.step == WriteStep::DIRECTORY_SYNC;
            EXPECT_EQ(result, done ? RestoreResult::DONE : RestoreResult::FAILED);
            EXPECT_EQ(swapped, done);
        } else {
            finishInterruptedRestores(); // the next start
            swapped = dir.read("save.003") == older;
        }
        // Either as they were or swapped, never one version twice or lost.
        EXPECT_EQ(dir.read("save.003"), swapped ? older : current);
        EXPECT_EQ(dir.read("save.003.bak"), swapped ? current : older);
        EXPECT_FALSE(std::filesystem::exists(dir.file("save.003.swap")));
    }
    // A second restore undoes the first.
    const std::vector<uint8_t> current = dir.read("save.003"), older = dir.read("save.003.bak");
    ASSERT_EQ(restoreBackup(3), RestoreResult::DONE);
    ASSERT_EQ(restoreBackup(3), RestoreResult::DONE);
    EXPECT_EQ(dir.read("save.003"), current);
    EXPECT_EQ(dir.read("save.003.bak"), older);
    // No backup, or one that is no save: nothing changes.
    std::filesystem::remove(dir.file("save.003.bak"));
    EXPECT_EQ(restoreBackup(3), RestoreResult::NO_BACKUP);
    dir.write("save.003.bak", std::vector<uint8_t>(4207, 0xFF));
    EXPECT_EQ(restoreBackup(3), RestoreResult::NO_BACKUP);
    EXPECT_EQ(dir.read("save.003"), current);
}

TEST(SaveFiles, BackupHoldsThePreviousVersionAndStaleTemporariesAreReplaced)
{
    ScratchDir dir;
    fillState(1);
    ASSERT_TRUE(writeGameState(saveSlotPath(2)));
    EXPECT_FALSE(std::filesystem::exists(dir.file("save.002.bak"))); // nothing came before
    const std::vector<uint8_t> first = stateBytes();

    // Half-written, read-only temporary files left by crashes: this
    // process's own name, a process that is gone, an older version's name;
    // a running process's temporary file is its save in progress and stays.
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string goneName = "save.002." + std::to_string(gone) + ".tmp";
    const std::string liveName = "save.002." + std::to_string(::getppid()) + ".tmp";
    for (const std::string& stale : {std::string("save.002.tmp"), goneName, liveName}) {
        dir.write(stale, std::vector<uint8_t>(100, 0xEE));
        ::chmod(dir.file(stale).c_str(), 0444);
    }
    dir.write("save.002." + std::to_string(::getpid()) + ".tmp", std::vector<uint8_t>(7, 1));
    fillState(2);
    const std::vector<uint8_t> second = stateBytes();
    ASSERT_TRUE(writeGameState(saveSlotPath(2)));
    EXPECT_EQ(dir.read("save.002"), second);
    EXPECT_EQ(dir.read("save.002.bak"), first);
    EXPECT_EQ(temporaries(dir), std::vector<std::string>{liveName});

    fillState(3);
    ASSERT_TRUE(writeGameState(saveSlotPath(2)));
    EXPECT_EQ(dir.read("save.002.bak"), second);
}

// --restore with the slot gone and only its backup left: the backup is copied
// in and stays the backup; a copy that fails or dies leaves the backup whole.
TEST(SaveFiles, ARestoreWithOnlyTheBackupLeftCopiesItIn)
{
    ScratchDir dir;
    fillState(1);
    ASSERT_TRUE(writeGameState(saveSlotPath(0)));
    fillState(2);
    ASSERT_TRUE(writeGameState(saveSlotPath(0)));
    const std::vector<uint8_t> older = dir.read("save.000.bak");
    const struct {
        const char* what;
        WriteStep step;
        int error;
    } faults[] = {
        {"none", WriteStep::NONE, 0},
        {"open", WriteStep::OPEN, EACCES},
        {"rename", WriteStep::RENAME, EXDEV},
        {"crash at the rename", WriteStep::RENAME, 0},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        std::filesystem::remove(dir.file("save.000"));
        injectWriteFault(f.step, f.error);
        RestoreResult result = restoreBackup(0);
        injectWriteFault(WriteStep::NONE, 0);
        bool done = f.step == WriteStep::NONE;
        EXPECT_EQ(result, done ? RestoreResult::DONE : RestoreResult::FAILED);
        EXPECT_EQ(std::filesystem::exists(dir.file("save.000")), done);
        if (done) {
            EXPECT_EQ(dir.read("save.000"), older);
        }
        finishInterruptedRestores(); // the next start
        EXPECT_EQ(dir.read("save.000.bak"), older);
    }
}

// Two programs saving the same slot at once: each save has a temporary name
// of its own, so every save succeeds, the slot is always one whole version
// and the later save stands.
TEST(SaveFiles, TwoProgramsSavingOneSlotBothSucceed)
{
    ScratchDir dir;
    constexpr int SAVES = 300;
    fillState(1);
    const std::vector<uint8_t> mine = stateBytes();
    fillState(2);
    const std::vector<uint8_t> theirs = stateBytes();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        char go;
        (void)!::read(ready[0], &go, 1);
        int failed = 0;
        for (int i = 0; i < SAVES; ++i)
            failed += !writeGameState(saveSlotPath(0));
        ::_exit(failed == 0 ? 0 : 1);
    }
    fillState(1);
    (void)!::write(ready[1], "x", 1);
    int failed = 0;
    for (int i = 0; i < SAVES; ++i) {
        failed += !writeGameState(saveSlotPath(0));
        std::vector<uint8_t> now = dir.read("save.000");
        EXPECT_TRUE(now == mine || now == theirs);
    }
    int status = 0;
    ::waitpid(other, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the other program's saves failed";
    // The later save stands.
    ASSERT_TRUE(writeGameState(saveSlotPath(0)));
    EXPECT_EQ(dir.read("save.000"), mine);
    const std::vector<uint8_t> backup = dir.read("save.000.bak");
    EXPECT_TRUE(backup == mine || backup == theirs);
    // A move to the backup that lost a race with the other program keeps the
    // version it held under its held name; the next start moves it, and then
    // nothing of either program is left about.
    finishInterruptedRestores();
    for (const std::string& name : temporaries(dir))
        ADD_FAILURE() << "left: " << name;
}

// Under a file size limit (`ulimit -f`) a save fails as any failed write
// does, with the slot as it was, instead of the signal ending the game.
TEST(SaveFiles, AFileSizeLimitFailsTheSaveNotTheGame)
{
    ScratchDir dir;
    fillState(1);
    ASSERT_TRUE(writeGameState(saveSlotPath(1)));
    const std::vector<uint8_t> old = dir.read("save.001");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platformCatchSignals();
        struct rlimit limit = {1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        fillState(2);
        ::_exit(writeGameState(saveSlotPath(1)) ? 3 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was reported as made";
    EXPECT_EQ(dir.read("save.001"), old);
    EXPECT_TRUE(temporaries(dir).empty());
}
