// dataTables.cpp -- records read by number from the data tables into the party's stocks.
#include <cstring>

#include "core/files.h"
#include "core/gameState.h"
#include "core/text.h"
#include "party/dialogue.h"
#include "party/party.h"

bool readTableRecord(const char* file, int n, void* out, size_t size)
{
    if (n < 0) return false;
    return readFileRange(dataFile(file), long(n) * long(size), out, size);
}

// A gain whose record is not there adds nothing rather than garbage.
static bool refuseGain()
{
    sayNote("118");
    return false;
}

// The full-list choice cannot be refused: asked until a row is chosen.
static int chooseEntryToGiveUp(MessageId message, int rows)
{
    sayNote(message);
    for (;;) {
        int row = chooseRow(280, 20, rows);
        if (row >= 0 || leaving()) return row;
    }
}

bool addItem(int n)
{
    InventorySlot record;
    if (!readTableRecord("item.dta", n, &record, sizeof record)) return refuseGain();
    for (InventorySlot& slot : gameState.inventory) {
        if (slot.kind == 0) {
            slot = record;
            return true;
        }
        // A full stack no longer counts as the same item, so nothing wraps round.
        if (slot.kind == record.kind && slot.value == record.value && slot.count < STACK_MAX) {
            ++slot.count;
            return true;
        }
    }
    for (int i = 0; i < INVENTORY_SLOTS; ++i)
        setMenuRow(i, fieldText(gameState.inventory[i].name, sizeof record.name));
    int chosen = chooseEntryToGiveUp("111", INVENTORY_SLOTS);
    if (chosen < 0) return false; // the game ended in the choice
    gameState.inventory[chosen] = record;
    return true;
}

template <class Record>
static bool addToStock(const char* file, int n, Record (&stock)[STOCK_ENTRIES], MessageId full)
{
    Record record;
    if (!readTableRecord(file, n, &record, sizeof record)) return refuseGain();
    for (Record& entry : stock) {
        if (entry.kind == 0) {
            entry = record;
            return true;
        }
    }
    for (int i = 0; i < STOCK_ENTRIES; ++i)
        setMenuRow(i, fieldText(stock[i].name, sizeof record.name));
    int chosen = chooseEntryToGiveUp(full, STOCK_ENTRIES);
    if (chosen < 0) return false;
    stock[chosen] = record;
    return true;
}

bool addWeapon(int n)
{
    return addToStock("awepon.dta", n, gameState.weaponBag, "112");
}
bool addArmour(int n)
{
    return addToStock("dwepon.dta", n, gameState.armourBag, "112");
}
bool addShield(int n)
{
    return addToStock("dwepon.dta", n, gameState.shieldBag, "112");
}
bool addHat(int n)
{
    return addToStock("dwepon.dta", n, gameState.hatBag, "112");
}
bool addShoes(int n)
{
    return addToStock("dwepon.dta", n, gameState.shoesBag, "112");
}
bool addAttackSpell(int n)
{
    return addToStock("amagic.dta", n, gameState.attackSpellBag, "113");
}
bool addDefenceSpell(int n)
{
    return addToStock("dmagic.dta", n, gameState.defenceSpellBag, "113");
}
bool addSkill(int n)
{
    return addToStock("pilsal.dta", n, gameState.skillBag, "114");
}

void removeItem(int slot)
{
    if (slot < 0 || slot >= INVENTORY_SLOTS) return;
    InventorySlot* inventory = gameState.inventory;
    // A count below 1 in a used slot is bad data: treat it as the last piece.
    if (inventory[slot].count > 1) {
        --inventory[slot].count;
        return;
    }
    removeEntry(inventory, INVENTORY_SLOTS, slot);
}

bool tryJoinHero(int n)
{
    // heroes has four entries: a fifth member would be written past them.
    int index = gameState.partySize;
    HeroRecord record;
    if (index < 0 || index > 3 || !readTableRecord("hero.dta", n, &record, sizeof record)) {
        refuseGain();
        return false;
    }
    gameState.heroes[index] = record;
    return true;
}
