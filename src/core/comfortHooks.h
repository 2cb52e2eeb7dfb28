// comfortHooks.h -- what the game's own screens hand to the comforts.
//
// The comforts live above the game; where one must add to a screen of the
// game (the save list, a battle, a shop), the screen calls through this
// table. Every entry is null until the comforts put theirs in, and each of
// theirs does nothing while its comfort is off, so the game's screens are
// the rules' own.
#pragma once

#include <string>
#include <vector>

// What one deed in battle did to hit points: who (a hero 0..3, an enemy
// slot 0..3 as 4..7) and by how much (less than 0 is harm).
struct DeedChange {
    int who;
    int amount;
};

struct ComfortHooks {
    // A slot (0..3) was just written in full.
    void (*slotSaved)(int slot) = nullptr;
    // The save or load list's row for a slot; "" keeps the rules' "데이타 N" (cp949).
    std::string (*slotRow)(int slot) = nullptr;
    // The cursor of the save or load list is on a slot (-1: the list closed).
    void (*slotCursor)(int slot) = nullptr;
    // A battle was set up and begins; it was won, with this money.
    void (*battleBegins)() = nullptr;
    void (*battleWon)(int money) = nullptr;
    // A deed in battle: who acted (as DeedChange::who), under what name (a
    // spell, a move, an item, cp949; "" for a plain blow) and what it did.
    void (*battleDeed)(int actor, const std::string& what,
                       const std::vector<DeedChange>& changes) = nullptr;
    // A shop's list: the cursor is on a piece (its bag as the towns number
    // them, its record of the data table), or the list closed (record -1).
    void (*stockCursor)(int bag, int record) = nullptr;
    // Before a purchase takes the money: false when the player says no.
    bool (*askBeforePaying)(int price) = nullptr;
};

extern ComfortHooks comfortHooks;
