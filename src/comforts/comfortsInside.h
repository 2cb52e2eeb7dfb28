// comfortsInside.h -- what the comforts' own files share.
#pragma once

#include <cstdint>
#include <string>

// Puts the comforts' calls into the host table (startComforts does).
void installComfortHost();
// The map the party stood on at the field's last pass (-1: none yet).
int& comfortsLastMap();
// Where the page writes ("" nowhere) and whether this run is a replay.
extern std::string comfortsSettingsFile;
extern bool comfortsReplaying;
// The speech comfort's keys, taken out of a poll while speech is on.
void takeSpeechKeys(uint8_t keys[256]);
// At each pass of the field: the speech comfort names a place newly entered.
void sayPlaceIfNew();
// A comfort's own text in the language the player chose (UTF-8).
inline const char* pick(const char* korean, const char* english, bool inEnglish)
{
    return inEnglish ? english : korean;
}
// Slot details: the hooks of the save lists, and the field's picture kept
// at each key read of the field for the next save.
void installSlotDetails();
void removeSlotDetails();
void keepFieldPicture();
// Battle lines: the hooks of the battle, and the line drawn over its frames.
void installBattleLines();
void forgetBattleLine();
void drawBattleLine();
bool battleLineShown();
// The line as it would be drawn now (UTF-8), for tests.
std::string battleLineForTests();
// Shops: the figures beside the list and the question before paying.
void installShopFigures();
