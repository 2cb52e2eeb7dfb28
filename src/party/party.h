// party.h -- data tables and inventory, equipment and jobs, the party menu.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct HeroRecord;

constexpr int INVENTORY_SLOTS = 20;
constexpr int STOCK_ENTRIES = 10;
constexpr int STACK_MAX = 127;  // `count` is a signed byte

void addItem(int n);
void addWeapon(int n);
void addArmour(int n);
void addShield(int n);
void addHat(int n);
void addShoes(int n);
void addAttackSpell(int n);
void addDefenceSpell(int n);
void addSkill(int n);
void joinHero(int n);
void removeItem(int slot);

// Record n of a data table; false (out untouched) when the file is missing
// or ends before the record does.
bool readTableRecord(const char* file, int n, void* out, size_t size);
// joinHero telling whether the hero came in: false when the record could not
// be read or the party has no room (nothing changed, the player was told).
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
