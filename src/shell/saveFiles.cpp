// saveFiles.cpp -- writing and reading the 4207-byte state files.
#include "shell/saveFiles.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "shell/files.h"
#include "shell/gameState.h"

// Moves the global gameState to and from disk as one raw image, so the struct's memory layout is
// the file format. Loading fills a local buffer first and, on request, checks the header's ranges
// there.
bool isValidStateImage(const uint8_t* bytes, size_t size)
{
    if (!bytes || size != GAME_STATE_SIZE) return false;
    GameState header;
    std::memcpy(&header, bytes, GAME_STATE_HEADER_SIZE);
    return header.partySize >= 1 && header.partySize <= 4 && header.mapNumber >= 0 &&
           header.mapNumber <= 26 && header.posX >= 0 && header.posX <= 50 && header.posY >= 0 &&
           header.posY <= 50 && header.facing >= 0 && header.facing <= 7;
}

bool writeGameState(const std::string& path)
{
    return writeFileAtomically(path, &gameState, GAME_STATE_SIZE);
}

bool readGameState(const std::string& path, bool checkHeader)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes) || bytes.size() != GAME_STATE_SIZE) return false;
    if (checkHeader && !isValidStateImage(bytes.data(), bytes.size())) return false;
    // Reached only once the checks pass, so a failed load leaves the running state untouched.
    std::memcpy(&gameState, bytes.data(), GAME_STATE_SIZE);
    return true;
}

void applyNewGameHeader()
{
    // Clears the header alone; the state bytes after it keep their old values.
    std::memset(&gameState, 0, GAME_STATE_HEADER_SIZE);
    gameState.facing = 0;
    gameState.mapNumber = 9;
    gameState.posX = 30;
    gameState.posY = 50;
    gameState.returnMap = 5;
    gameState.returnX = 39;
    gameState.returnY = 30;
    gameState.money = 100;
    gameState.partySize = 1;
}

std::string saveSlotPath(int slot)
{
    char name[16];
    // Negative slots become 0 and large ones wrap: 1007 gives save.007, the same name as slot 7.
    std::snprintf(name, sizeof name, "save.%03d", slot < 0 ? 0 : slot % 1000);
    return saveFile(name);
}
