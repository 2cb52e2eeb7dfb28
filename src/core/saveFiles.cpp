// saveFiles.cpp -- writing and reading the 4207-byte state files.
#include "core/saveFiles.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/files.h"
#include "core/gameState.h"

namespace {

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

// A party member's name must end inside its field, or every text that shows
// it would run on into the next field.
bool partyNamesEnd(const uint8_t* bytes, int partySize)
{
    for (int h = 0; h < partySize; ++h) {
        const uint8_t* name = bytes + offsetof(GameState, heroes) + h * sizeof(HeroRecord) +
                              offsetof(HeroRecord, name);
        if (!std::memchr(name, 0, sizeof HeroRecord::name)) return false;
    }
    return true;
}

} // namespace

bool isValidStateImage(const uint8_t* bytes, size_t size)
{
    if (!bytes || size != GAME_STATE_SIZE) return false;
    GameState header;
    std::memcpy(&header, bytes, GAME_STATE_HEADER_SIZE);
    return within(header.partySize, 1, 4) &&
           isPlace(header.mapNumber, header.posX, header.posY) && within(header.facing, 0, 7) &&
           isPlace(header.returnMap, header.returnX, header.returnY) &&
           within(header.money, 0, MONEY_MAX) && partyNamesEnd(bytes, header.partySize);
}

// The slot's previous version is kept beside it as "<slot>.bak".
bool writeGameState(const std::string& path)
{
    return writeFileAtomically(path, &gameState, GAME_STATE_SIZE, path + ".bak");
}

bool readGameState(const std::string& path, bool checkHeader)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes) || bytes.size() != GAME_STATE_SIZE) return false;
    if (checkHeader && !isValidStateImage(bytes.data(), bytes.size())) return false;
    std::memcpy(&gameState, bytes.data(), GAME_STATE_SIZE);
    return true;
}

void applyNewGameHeader()
{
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
    std::snprintf(name, sizeof name, "save.%03d", slot < 0 ? 0 : slot % 1000);
    return saveFile(name);
}
