// battleItems.cpp -- using an item of the party's inventory during a battle.
#include <cstdio>
#include <cstring>

#include "battle/battle.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "core/text.h"
#include "input/input.h"
#include "party/dialogue.h"
#include "party/party.h"
#include "widgets/widgets.h"

namespace {

// The fields are packed: they are passed by value, never by reference.
int16_t raisedTo(int16_t field, int value, int16_t max)
{
    // The sum is made in int, so a large value cannot wrap before the limit applies: 45 + 20 with
    // a max of 50 gives 50. A field already above max comes down to it.
    int v = field + value;
    return saturate16(v > max ? max : v);
}

bool isBau(const HeroRecord& h)
{
    char name[sizeof h.name + 1];
    copyName(name, h.name, sizeof h.name);
    return std::strcmp(name, T("바우")) == 0;
}

} // namespace

// Each AGAIN here leaves hero and inventory untouched; an item is removed only once its effect has
// been applied.
int itemCommand()
{
    // Menu row r shows inventory slot r, which lets the menu's answer serve directly as the slot
    // index.
    for (int r = 0; r < 20; ++r) {
        char name[sizeof gameState.inventory[r].name + 1];
        copyName(name, gameState.inventory[r].name, sizeof gameState.inventory[r].name);
        setMenuRow(r, name);
    }
    int slot = battleOrders ? orderedRow(20) : selectFromMenu(280, 30, 20, 15, 4);
    if (gameQuitting()) return DONE;
    if (slot < 0 || slot >= 20) return AGAIN;
    const InventorySlot item = gameState.inventory[slot];
    nameDeed(item.name, sizeof item.name);

    const char* ask;
    switch (item.kind) {
    case ITEM_HP_TONIC:
    case ITEM_AP_TONIC:
    case ITEM_AP_ELIXIR: ask = "115"; break;
    case ITEM_STRENGTH: ask = "116"; break;
    case ITEM_ANTIDOTE:
    case ITEM_BAU_REMEDY: ask = "117"; break;
    // This returns ahead of removeItem, so the item stays in the inventory.
    default:
        showMessage("118"); // not for battle; the turn is still spent
        return DONE;
    }
    showMessage(ask);
    int t = battleOrders ? orderedHero() : chooseHero();
    if (gameQuitting()) return DONE;
    if (t < 0) return AGAIN;
    HeroRecord& h = gameState.heroes[t];

    const char* done;
    switch (item.kind) {
    case ITEM_HP_TONIC:
        // A tonic works only on a hero still standing; it cannot revive one.
        if (h.hp <= 0) return AGAIN;
        h.hp = raisedTo(h.hp, item.value, h.hpMax);
        done = "170";
        break;
    case ITEM_STRENGTH:
        h.strength = saturate16(h.strength + item.value);
        done = "174";
        break;
    case ITEM_AP_TONIC:
    case ITEM_AP_ELIXIR:
        if (h.hp <= 0) return AGAIN;
        h.ap = raisedTo(h.ap, item.value, h.apMax);
        done = item.kind == ITEM_AP_TONIC ? "173" : "171";
        break;
    case ITEM_ANTIDOTE:
        if (h.status != STATUS_POISONED) return AGAIN;
        h.status = STATUS_NORMAL;
        done = "172";
        break;
    // The first switch has already returned for every kind not listed there, so only the remedy
    // arrives here.
    default: // ITEM_BAU_REMEDY, the remedy only 바우 knows how to use; it is not used up
        if (!isBau(h)) return AGAIN;
        // Rolls of 0 to 4 restore 30 to 34 hp, up to hpMax.
        h.hp = raisedTo(h.hp, 30 + randomBelow(5), h.hpMax);
        spellFlash();
        showMessage("170");
        return DONE;
    }
    removeItem(slot);
    spellFlash();
    showMessage(done);
    return DONE;
}
