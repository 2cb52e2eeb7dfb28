// comfortHooks.h -- what the game's own screens hand to the comforts.
//
// The comforts live above the game; where one must add to a screen of the
// game (the save list, a battle, a shop), the screen calls through this
// table. Every entry is null until the comforts put theirs in, and each of
// theirs does nothing while its comfort is off, so the game's screens are
// the rules' own.
#pragma once

#include <string>

struct ComfortHooks {
    // A slot (0..3) was just written in full.
    void (*slotSaved)(int slot) = nullptr;
    // The save or load list's row for a slot; "" keeps the rules' "데이타 N" (cp949).
    std::string (*slotRow)(int slot) = nullptr;
    // The cursor of the save or load list is on a slot (-1: the list closed).
    void (*slotCursor)(int slot) = nullptr;
};

extern ComfortHooks comfortHooks;
