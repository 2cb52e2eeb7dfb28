// party.h -- data tables and inventory, equipment and jobs, the party menu.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/text.h"

struct HeroRecord;

constexpr int INVENTORY_SLOTS = 20;
constexpr int STOCK_ENTRIES = 10;
constexpr int STACK_MAX = 127; // `count` is a signed byte

// The adders put record n of their table into the inventory or a stock.
// True when the piece was placed (stacked, in a free entry, or over the
// entry the player gave up); false when the record could not be read or the
// game ended in the choice, and then nothing changed.
bool addItem(int n);
bool addWeapon(int n);
bool addArmour(int n);
bool addShield(int n);
bool addHat(int n);
bool addShoes(int n);
bool addAttackSpell(int n);
bool addDefenceSpell(int n);
bool addSkill(int n);
void removeItem(int slot);

// Takes entry `index` out of a list of `entries` (the inventory, a stock or
// bag): the later entries move up one place and the last becomes empty --
// kind 0 and the name "없음", its other bytes kept as they were.
template <class Record> void removeEntry(Record* list, int entries, int index)
{
    if (index < 0 || index >= entries) return;
    for (int i = index; i + 1 < entries; ++i)
        list[i] = list[i + 1];
    Record& last = list[entries - 1];
    last.kind = 0;
    // A plain string copy: the bytes after its NUL keep what they held.
    const char* none = T("없음");
    std::memcpy(last.name, none, std::strlen(none) + 1);
}

// Record n of a data table; false (out untouched) when the file is missing
// or ends before the record does.
bool readTableRecord(const char* file, int n, void* out, size_t size);
// Copies record n of "hero.dta" in as the next member (the caller raises the
// party's size); false when the record could not be read or the party has no
// room (nothing changed, the player was told).
bool tryJoinHero(int n);

void changeEquipment();
void changeJob();
void openPartyMenu();
void showPartyStatus();
void changePartyOrder();
void saveToSlot();
void loadFromSlot();
// The load-slot menu shared with the title screen; true when a game was loaded.
bool loadGameMenu();

// The texts of the status pages, cp949: the money line and a hero's 15 lines.
std::string moneyLine();
std::vector<std::string> heroStatusLines(const HeroRecord& hero);
