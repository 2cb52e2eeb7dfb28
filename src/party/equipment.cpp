// equipment.cpp -- exchanging equipment with the party's stocks, and changing jobs.
#include <cstdio>

#include "core/gameState.h"
#include "core/text.h"
#include "party/dialogue.h"
#include "party/party.h"

namespace {

// Swaps a hero's worn piece with one from the party's stocks, and moves a hero to another job at
// the cost of a third of some values. changeEquipment asks for hero, kind and stock entry in turn;
// the kind, 0 for the weapon and 1 to 4 for armour, shield, hat and shoes, then picks the stock,
// the worn piece and the place in the weight sum. The checks come before the exchange, so a
// refused or abandoned choice changes nothing.
constexpr const char* kindNames[] = {"공격무기", "갑옷", "방패", "모자", "신발"};
constexpr const char* jobNames[] = {"무사", "승려", "도둑", "도사", "사냥꾼"};

bool jobMayWield(int job, int weaponKind)
{
    // Jobs count from 1 in the order of jobNames. A job outside 1 to 5 has no restriction.
    switch (job) {
    case 1: return weaponKind != 4 && weaponKind != 5;
    case 2: return weaponKind == 4;
    case 3: return weaponKind == 2;
    case 4: return weaponKind == 3;
    case 5: return weaponKind == 5;
    default: return true;
    }
}

// Staves and bows take both hands.
bool twoHanded(int weaponKind)
{
    return weaponKind == 3 || weaponKind == 5;
}

template <class Record> int weightOf(const Record& piece)
{
    // Kind 0 marks an empty place whatever its weight says: removeEntry, for one, leaves the old
    // weight behind when it empties an entry.
    return piece.kind != 0 ? piece.weight : 0;
}

ArmourRecord* armourStock(int kind)
{
    // Must keep the same numbering as armourPiece, or a swap would put a piece of one kind in the
    // place of another. Kind 4 takes the default.
    switch (kind) {
    case 1: return gameState.armourBag;
    case 2: return gameState.shieldBag;
    case 3: return gameState.hatBag;
    default: return gameState.shoesBag;
    }
}

ArmourRecord& armourPiece(HeroRecord& hero, int kind)
{
    switch (kind) {
    case 1: return hero.armour;
    case 2: return hero.shield;
    case 3: return hero.hat;
    default: return hero.shoes;
    }
}

// The whole equipment's weight with `replacing` worn in place of the piece of `kind`.
int weightWith(const HeroRecord& hero, int kind, int replacing)
{
    int weights[5] = {weightOf(hero.weapon), weightOf(hero.armour), weightOf(hero.shield),
                      weightOf(hero.hat), weightOf(hero.shoes)};
    // With weights 10, 20, 5, 2 and 3, trying a shield (kind 2) of 8 gives 43, not 48, as the old
    // shield's 5 drops out. A strength of exactly 43 is enough for the callers.
    weights[kind] = replacing;
    return weights[0] + weights[1] + weights[2] + weights[3] + weights[4];
}

template <class Record> void listStock(const Record* stock)
{
    // Empty entries are listed too, so the chosen row is also the index into the stock.
    for (int i = 0; i < STOCK_ENTRIES; ++i) {
        char row[MENU_ROW_BYTES];
        std::snprintf(row, sizeof row, T("%s:%d근"),
                      fieldText(stock[i].name, sizeof stock[i].name).c_str(), stock[i].weight);
        setMenuRow(i, row);
    }
}

template <class Record> void exchange(Record& a, Record& b)
{
    Record held = a;
    a = b;
    b = held;
}

} // namespace

void changeEquipment()
{
    sayNote("082");
    int h = chooseHero();
    if (h < 0 || gameState.heroes[h].hp <= 0) return;
    HeroRecord& hero = gameState.heroes[h];

    sayNote("083");
    for (int i = 0; i < 5; ++i)
        setMenuRow(i, T(kindNames[i]));
    int kind = chooseStandardRow(5);
    if (kind < 0 || kind > 4) return;

    if (kind == 0)
        listStock(gameState.weaponBag);
    else
        listStock(armourStock(kind));
    int q = chooseStandardRow(STOCK_ENTRIES);
    if (q < 0 || q >= STOCK_ENTRIES) return;

    if (kind == 0) {
        WeaponRecord& offered = gameState.weaponBag[q];
        if (offered.kind == 0) return;
        if (!jobMayWield(hero.job, offered.kind)) return sayNote("084");
        if (hero.strength < weightWith(hero, 0, offered.weight)) return sayNote("085");
        // A hero without a weapon hands back an empty record, and the entry becomes free for
        // addToStock to fill.
        exchange(offered, hero.weapon);
        return;
    }
    ArmourRecord& offered = armourStock(kind)[q];
    if (offered.kind == 0) return;
    if (hero.strength < weightWith(hero, kind, offered.weight)) return sayNote("085");
    if (kind == 2 && twoHanded(hero.weapon.kind)) return sayNote("086");
    exchange(offered, armourPiece(hero, kind));
}

void changeJob()
{
    sayNote("087");
    int h = chooseHero();
    if (h < 0) return;
    HeroRecord& hero = gameState.heroes[h];

    sayNote("088");
    for (int i = 0; i < 5; ++i)
        setMenuRow(i, T(jobNames[i]));
    int j = chooseStandardRow(5);
    // Choosing the job the hero already has stops here, before any value is cut.
    if (j < 0 || j > 4 || hero.job == j + 1) return;

    // The product is worked out as int, so 20000 becomes 40000 and then 13333 without wrapping;
    // fractions are dropped, so 50 gives 33. The cut applies again at each change of job.
    auto twoThirds = [](int value) { return static_cast<int16_t>(value * 2 / 3); };
    hero.job = static_cast<int8_t>(j + 1);
    hero.mpMax = twoThirds(hero.mpMax);
    hero.mp = hero.mpMax;
    hero.apMax = twoThirds(hero.apMax);
    hero.ap = hero.apMax;
    hero.attack = twoThirds(hero.attack);
    hero.defence = twoThirds(hero.defence);
}
