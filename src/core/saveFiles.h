// saveFiles.h -- the 4207-byte state files: slots "save.000".."save.003", "install.dta".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GameState;

constexpr int SAVE_SLOTS = 4;

// Checks a state image: right length and the header fields that index the
// game's tables in range (party size 1..4, map 0..26, view origin 0..50,
// facing 0..7). Every other field loads as it was written. A name that
// fills its field is read as its 10 bytes.
bool isValidStateImage(const uint8_t* bytes, size_t size);
// Writes the whole state; the slot's previous version becomes "<path>.bak".
// False when the file could not be written (the old file is then left as it was).
bool writeGameState(const std::string& path);
// Replaces the whole state from the file's first 4207 bytes (more are
// ignored); false (state untouched) when the file is missing, not a regular
// file or shorter than 4207 bytes, or, with checkHeader, when a header
// field is out of range. "install.dta" is read without the header check,
// since a new game overwrites its header anyway.
bool readGameState(const std::string& path, bool checkHeader = true);
// The first 4207 bytes of a state file; false when there are fewer.
bool readStateImage(const std::string& path, std::vector<uint8_t>& bytes);
// --restore: "<slot>.bak" becomes the slot and the slot becomes the backup,
// by three renames that keep both versions under some name at every
// instant; an interrupted one is set right first. Without a slot file the
// backup is copied in. NO_BACKUP when the backup is missing or not a save.
enum class RestoreResult { DONE, NO_BACKUP, FAILED };
RestoreResult restoreBackup(int slot);
// At start-up: every slot's swap that a crash interrupted is completed (or
// undone when only one version is left), and a previous version that a save
// could not move to the backup is moved there; what was done, one line each.
std::vector<std::string> finishInterruptedRestores();
// The new-game settings of the header after reading "install.dta".
void applyNewGameHeader();
// Name of save slot 0..3 in the save directory.
std::string saveSlotPath(int slot);
// The slot as the player knows it, with its file: "데이타 2 (save.001)" (UTF-8).
std::string slotLabel(int slot);
