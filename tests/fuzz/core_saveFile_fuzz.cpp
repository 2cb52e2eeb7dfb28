// Any save slot: refused without touching the game, or its first 4207 bytes
// loaded byte for byte; a loaded one is then played on the free pack for a
// few hundred frames (a walk, the menus, a battle) with the keys the rest of
// the input picks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "battle/battle.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "core/saveFiles.h"
#include "fuzzHost.h"
#include "fuzzScratch.h"
#include "input/input.h"
#include "shell/shell.h"

namespace {

// Walking, the command menu and its choices, the field commands F1..F8.
constexpr int PLAY_KEYS[] = {200, 208, 203, 205, 200, 208, 203, 205, 57, 28, 28,
                             1,   59,  60,  61,  62,  63,  64,  65,  66, 0};
constexpr size_t PLAY_PASSES = 300;

void play(const uint8_t* data, size_t size)
{
    std::vector<int> keys;
    for (size_t i = GAME_STATE_SIZE; i < size && keys.size() < 64; ++i)
        keys.push_back(PLAY_KEYS[data[i] % (sizeof PLAY_KEYS / sizeof *PLAY_KEYS)]);
    if (keys.empty()) keys = {205, 205, 208, 57, 28, 1};
    fuzzhost::start(keys, 2 * PLAY_PASSES, 60000);
    resetRandom(uint32_t(size));
    loadAssets();
    setStartingState(data, GAME_STATE_SIZE);
    continueFromStartingState();
    for (size_t pass = 0; pass < PLAY_PASSES && !gameQuitting(); ++pass)
        if (gameTick()) break;
    // A battle with whatever party the save holds, its foe chosen by the input.
    if (!gameQuitting()) {
        uint8_t pick = size > GAME_STATE_SIZE ? data[size - 1] : 0;
        runBattle(int8_t(pick % 32), int8_t(1 + pick / 32 % 4));
    }
    fuzzhost::stop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path dir = fuzzScratchFolder("ravmel-fuzz-save");
    // The free pack is read, never written: saves and error.txt go to the scratch folder.
    static const bool placed = (setDataDirectory(RAVMEL_FUZZ_PACK), setSaveDirectory(dir), true);
    (void)placed;
    const std::string path = (dir / "save.000").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    bool valid = size >= GAME_STATE_SIZE && isValidStateImage(data, GAME_STATE_SIZE);
    std::memset(&gameState, 0x5A, sizeof gameState);
    bool loaded = readGameState(path, true);
    if (loaded != valid) __builtin_trap();
    if (loaded && std::memcmp(&gameState, data, GAME_STATE_SIZE) != 0) __builtin_trap();
    if (!loaded) {
        const uint8_t* state = reinterpret_cast<const uint8_t*>(&gameState);
        for (size_t i = 0; i < sizeof gameState; ++i)
            if (state[i] != 0x5A) __builtin_trap();
        return 0;
    }
    play(data, size);
    return 0;
}
