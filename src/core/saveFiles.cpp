// saveFiles.cpp -- writing and reading the 4207-byte state files.
#include "core/saveFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/files.h"
#include "core/gameState.h"
#include "platform/platform.h"

namespace {

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

// A save that put its new version in place but could not move the old one
// to the backup left it under its held name: the move is finished here. A
// held file that is the slot itself (a save stopped before its rename) is
// no version of its own and goes; one that is not a whole state (a copy cut
// short by a crash) is left alone.
std::vector<std::string> finishHeldBackups(const std::string& path, const std::string& backup)
{
    std::vector<std::string> done;
    std::vector<uint8_t> slot, held;
    bool haveSlot = readStateImage(path, slot);
    for (const std::string& name : heldBackups(backup)) {
        if (!readStateImage(name, held)) {
            done.push_back(name + " is not a whole save; it is kept");
        } else if (haveSlot && held == slot) {
            ::unlink(name.c_str());
        } else if (::rename(name.c_str(), backup.c_str()) == 0) {
            done.push_back("the previous version of " + path + ", held as " + name +
                           ", became its backup " + backup);
        } else {
            done.push_back(name + " (the previous version of " + path +
                           ") could not become its backup; it is kept");
        }
    }
    return done;
}

} // namespace

bool isValidStateImage(const uint8_t* bytes, size_t size)
{
    if (!bytes || size != GAME_STATE_SIZE) return false;
    GameState header;
    std::memcpy(&header, bytes, GAME_STATE_HEADER_SIZE);
    // Only what would index past a table is refused. Money beyond the cap
    // or below zero harms nothing (a gain is capped, a price above the money
    // is refused), and the way back is checked by the exit that takes it.
    return within(header.partySize, 1, 4) && isPlace(header.mapNumber, header.posX, header.posY) &&
           within(header.facing, 0, 7);
}

// The slot's previous version is kept beside it as "<slot>.bak".
bool writeGameState(const std::string& path)
{
    return writeFileAtomically(path, &gameState, GAME_STATE_SIZE, path + ".bak");
}

bool readStateImage(const std::string& path, std::vector<uint8_t>& bytes)
{
    // The layout is read in order: bytes past the 4207th are not the game's.
    return readWholeFile(path, bytes, GAME_STATE_SIZE) && bytes.size() == GAME_STATE_SIZE;
}

bool readGameState(const std::string& path, bool checkHeader)
{
    std::vector<uint8_t> bytes;
    if (!readStateImage(path, bytes)) return false;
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

RestoreResult restoreBackup(int slot)
{
    std::string path = saveSlotPath(slot), backup = path + ".bak";
    finishHeldBackups(path, backup);
    finishInterruptedSwap(path, backup);
    std::vector<uint8_t> older;
    if (!readStateImage(backup, older) || !isValidStateImage(older.data(), older.size()))
        return RestoreResult::NO_BACKUP;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) // no slot to swap with: the backup is copied in
        return writeFileAtomically(path, older.data(), older.size()) ? RestoreResult::DONE
                                                                     : RestoreResult::FAILED;
    return swapFiles(path, backup) ? RestoreResult::DONE : RestoreResult::FAILED;
}

std::vector<std::string> finishInterruptedRestores()
{
    std::vector<std::string> done;
    for (int slot = 0; slot < SAVE_SLOTS; ++slot) {
        std::string path = saveSlotPath(slot);
        for (const std::string& what : finishHeldBackups(path, path + ".bak"))
            done.push_back(what);
        std::string what = finishInterruptedSwap(path, path + ".bak");
        if (!what.empty()) done.push_back(what);
    }
    return done;
}

std::string saveSlotPath(int slot)
{
    char name[16];
    std::snprintf(name, sizeof name, "save.%03d", slot < 0 ? 0 : slot % 1000);
    return saveFile(name);
}

std::string slotLabel(int slot)
{
    char label[48];
    std::snprintf(label, sizeof label, "데이타 %d (save.%03d)", slot + 1,
                  slot < 0 ? 0 : slot % 1000);
    return label;
}
