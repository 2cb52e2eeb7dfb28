// Any save slot: refused without touching the game, or its first 4207 bytes
// loaded byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/files.h"
#include "core/gameState.h"
#include "core/saveFiles.h"
#include "fuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path dir = fuzzScratchFolder("ravmel-fuzz-save");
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
    }
    return 0;
}
