// Every state the recorded playthrough of the free pack passes through (each
// `state` dump of its script) saved to a slot and loaded back byte for byte:
// the game never writes a save it would then refuse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "core/saveFiles.h"
#include "platform/platform.h"
#include "scratchDir.h"
#include "sequences/sequences.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace {

// The script with each dump written to a file of its own, numbered in order.
std::string numberDumps(const std::string& script, const fs::path& dumps, int& count)
{
    std::istringstream in(script);
    std::string line, out;
    count = 0;
    while (std::getline(in, line)) {
        if (line.rfind("state ", 0) == 0)
            line = "state " + (dumps / ("st." + std::to_string(count++))).string();
        out += line + "\n";
    }
    return out;
}

} // namespace

TEST(PlaythroughSaves, EveryStateOfThePlaythroughLoadsBackByteForByte)
{
    ScratchDir dir;
    // Thousands of dumps, each synced as it is written: kept in memory when
    // the machine has a memory file system.
    fs::path dumps = dir.path / "dumps";
    if (::access("/dev/shm", W_OK) == 0)
        dumps = fs::path("/dev/shm") / ("ravmel-playthrough-" + std::to_string(::getpid()));
    fs::create_directories(dumps);
    std::ifstream keys(std::string(RAVMEL_TEST_DIR) + "/playthrough/playthrough.keys");
    std::stringstream script;
    script << keys.rdbuf();
    int count = 0;
    {
        std::ofstream(dir.file("run.keys")) << numberDumps(script.str(), dumps, count);
    }
    ASSERT_GT(count, 100);

    setDataDirectory(RAVMEL_DATA_DIR);
    PlatformOptions options;
    options.headless = true;
    options.scriptFile = dir.file("run.keys");
    std::string error;
    ASSERT_TRUE(platformInit(options, error)) << error;
    titleShown = 0;
    clearQuitForTests();
    runMainLoop();
    platformShutdown();
    clearQuitForTests();

    setSaveDirectory(dumps.string());
    std::set<std::vector<uint8_t>> seen;
    for (int n = 0; n < count; ++n) {
        std::vector<uint8_t> state;
        ASSERT_TRUE(readWholeFile((dumps / ("st." + std::to_string(n))).string(), state)) << n;
        ASSERT_EQ(state.size(), size_t(GAME_STATE_SIZE)) << n;
        if (!seen.insert(state).second) continue;
        // The same state with every name filling its field, as a pack whose
        // "hero.dta" or "install.dta" names are ten bytes long gives it.
        std::vector<uint8_t> fullNames = state;
        for (int h = 0; h < 4; ++h)
            std::memset(fullNames.data() + offsetof(GameState, heroes) + h * sizeof(HeroRecord) +
                            offsetof(HeroRecord, name),
                        0xB0, sizeof HeroRecord::name);
        for (const std::vector<uint8_t>* image : {&state, &fullNames}) {
            std::memcpy(&gameState, image->data(), GAME_STATE_SIZE);
            ASSERT_TRUE(writeGameState(saveSlotPath(n % 4))) << n;
            std::memset(&gameState, 0xA5, sizeof gameState);
            ASSERT_TRUE(readGameState(saveSlotPath(n % 4))) << "dump " << n << " was refused";
            ASSERT_EQ(std::memcmp(&gameState, image->data(), GAME_STATE_SIZE), 0) << n;
        }
    }
    EXPECT_GT(seen.size(), 100u);
    fs::remove_all(dumps);
}
