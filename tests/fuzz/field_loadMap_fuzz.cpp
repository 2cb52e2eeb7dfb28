// Map layers and "npc.dta" of any size and content must load without a write
// outside the layers, and walking and wandering on them must stay inside.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files.h"
#include "core/gameState.h"
#include "fuzzScratch.h"
#include "world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path dir = fuzzDataFolder("ravmel-fuzz-map");
    if (size < 4) return 0;
    // The first byte picks whole or cut files, so both paths are explored.
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string body(bytes + 4, size - 4);
    std::string layer = body, npcs = body;
    if (data[3] & 1) {
        layer.resize(MAP_CELLS, '\0');
        npcs.resize(27 * 200, '\0');
    }
    std::ofstream(dir / "1.dta", std::ios::binary) << layer;
    std::ofstream(dir / "1.ojt", std::ios::binary) << layer;
    // Map 9's block holds the fuzzed records.
    std::ofstream(dir / "npc.dta", std::ios::binary) << std::string(9 * 200, '\0') + npcs;
    gameState = GameState{};
    gameState.mapNumber = 9;
    gameState.posX = static_cast<int8_t>(data[0]);
    gameState.posY = static_cast<int8_t>(data[1]);
    gameState.facing = static_cast<int8_t>(data[2]);
    loadMap();
    for (int n = 0; n < 20; ++n) {
        wanderNpcs();
        objectInFront();
    }
    return 0;
}
