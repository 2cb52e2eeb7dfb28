// towns.h -- inns, shops and the training hall.
#pragma once

#include <span>

struct HeroRecord;

void runInn();
void runEquipmentShop();
void buyEquipment();
void sellEquipment();
void runItemShop();
void buyItem();
void runMagicShop();
void buyMagic();
void runTrainingHall();

// Where a bought piece goes: the five equipment bags, the inventory, the
// three stocks of unlearned spells and moves.
enum class StockBag {
    WEAPON,
    ARMOUR,
    SHIELD,
    HAT,
    SHOES,
    ITEM,
    ATTACK_SPELL,
    DEFENCE_SPELL,
    SKILL
};

// One row of a shop's stock, in menu order.
struct StockRow {
    int mapNumber;
    const char* menuText; // UTF-8 here; shown as cp949
    int price;
    StockBag bag;
    int record; // record number in the bag's data file
};

// The rows a town sells (empty for a map without that shop).
std::span<const StockRow> equipmentStock(int mapNumber);
std::span<const StockRow> itemStock(int mapNumber);
std::span<const StockRow> magicStock(int mapNumber);
// Copies a record of a data file into its bag through the party's add
// operations; true when it was placed (what a purchase is paid for).
bool addToBag(StockBag bag, int record);

// Price of a night at the inn of a map, -1 where the map has no inn.
int innPrice(int mapNumber);
// The night's effect on the party: full hp, the fainted get up, the poisoned faint.
void restForNight();

// Sells entry `index` (0..9) of an equipment bag (weapon, armour, shield, hat,
// shoes) for half its price; false, nothing changed, when it cannot be sold.
bool sellFromBag(StockBag bag, int index);

// Number of attributes the training hall raises, and their ceilings (0 for
// a number that is no attribute).
constexpr int TRAINING_ATTRIBUTES = 6;
int trainingCeiling(int attribute);
// Turns every full ten points of experience into points of attribute 0..5;
// false, nothing changed, when the hero has fewer than ten.
bool trainHero(HeroRecord& hero, int attribute);
