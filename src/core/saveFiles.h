// saveFiles.h -- the 4207-byte state files: slots "save.000".."save.003", "install.dta".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct GameState;

// Checks a state image: right length, a header whose fields are in range and
// party names that end inside their fields.
bool isValidStateImage(const uint8_t* bytes, size_t size);
// Writes the whole state; the slot's previous version becomes "<path>.bak".
// False when the file could not be written (the old file is then left as it was).
bool writeGameState(const std::string& path);
// Replaces the whole state from the file; false (state untouched) when the
// file is missing or not 4207 bytes long, or, with checkHeader, when a header
// field is out of range. "install.dta" is read without the header check,
// since a new game overwrites its header anyway.
bool readGameState(const std::string& path, bool checkHeader = true);
// The new-game settings of the header after reading "install.dta".
void applyNewGameHeader();
// Name of save slot 0..3 in the save directory.
std::string saveSlotPath(int slot);
