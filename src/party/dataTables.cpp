// dataTables.cpp -- records read by number from the data tables into the party's stocks.
#include <cstring>

#include "party/dialogue.h"
#include "party/party.h"
#include "shell/files.h"
#include "shell/gameState.h"
#include "shell/text.h"

bool readTableRecord(const char* file, int n, void* out, size_t size)
{
    if (n < 0) return false;
    return readFileRange(dataFile(file), long(n) * long(size), out, size);
}

// A gain whose record is not there adds nothing rather than garbage.
static void refuseGain()
{
    sayNote("118");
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

void addItem(int n)
{
    InventorySlot record;
    if (!readTableRecord("item.dta", n, &record, sizeof record)) return refuseGain();
    for (InventorySlot& slot : gameState.inventory) {
        if (slot.kind == 0) {
            slot = record;
            return;
        }
        // A full stack no longer counts as the same item, so nothing wraps round.
        if (slot.kind == record.kind && slot.value == record.value && slot.count < STACK_MAX) {
            ++slot.count;
            return;
        }
    }
    for (int i = 0; i < INVENTORY_SLOTS; ++i)
        writeMenuRow(i, fieldText(gameState.inventory[i].name, sizeof record.name));
    int chosen = chooseEntryToGiveUp("111", INVENTORY_SLOTS);
    if (chosen >= 0) gameState.inventory[chosen] = record;
}

template <class Record>
static void addToStock(const char* file, int n, Record (&stock)[STOCK_ENTRIES], MessageId full)
{
    Record record;
    if (!readTableRecord(file, n, &record, sizeof record)) return refuseGain();
    for (Record& entry : stock) {
        if (entry.kind == 0) {
            entry = record;
            return;
        }
    }
    for (int i = 0; i < STOCK_ENTRIES; ++i) writeMenuRow(i, fieldText(stock[i].name, sizeof record.name));
    int chosen = chooseEntryToGiveUp(full, STOCK_ENTRIES);
    if (chosen >= 0) stock[chosen] = record;
}

void addWeapon(int n) { addToStock("awepon.dta", n, gameState.weaponBag, "112"); }
void addArmour(int n) { addToStock("dwepon.dta", n, gameState.armourBag, "112"); }
void addShield(int n) { addToStock("dwepon.dta", n, gameState.shieldBag, "112"); }
void addHat(int n) { addToStock("dwepon.dta", n, gameState.hatBag, "112"); }
void addShoes(int n) { addToStock("dwepon.dta", n, gameState.shoesBag, "112"); }
void addAttackSpell(int n) { addToStock("amagic.dta", n, gameState.attackSpellBag, "113"); }
void addDefenceSpell(int n) { addToStock("dmagic.dta", n, gameState.defenceSpellBag, "113"); }
void addSkill(int n) { addToStock("pilsal.dta", n, gameState.skillBag, "114"); }

void removeItem(int slot)
{
    if (slot < 0 || slot >= INVENTORY_SLOTS) return;
    InventorySlot* inventory = gameState.inventory;
    // A count below 1 in a used slot is bad data: treat it as the last piece.
    if (inventory[slot].count > 1) {
        --inventory[slot].count;
        return;
    }
    for (int i = slot; i + 1 < INVENTORY_SLOTS; ++i) inventory[i] = inventory[i + 1];
    InventorySlot& last = inventory[INVENTORY_SLOTS - 1];
    last.kind = 0;
    // Written as a plain string copy: the bytes after its NUL keep what they held.
    const char* none = T("없음");
    std::memcpy(last.name, none, std::strlen(none) + 1);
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

void joinHero(int n)
{
    tryJoinHero(n);
}
