// stockMenus.cpp -- what every shop's stock shares: its rows per town, its menu, one purchase.
#include <algorithm>

#include "core/comfortHooks.h"
#include "core/gameState.h"
#include "core/text.h"
#include "party/party.h"
#include "towns/townMenu.h"
#include "towns/towns.h"

using enum StockBag;

namespace {

// The list on the screen, for the comforts that follow its cursor.
std::span<const StockRow> shownStock;

void tellStockCursor(int row)
{
    bool on = row >= 0 && row < static_cast<int>(shownStock.size());
    comfortHooks.stockCursor(on ? static_cast<int>(shownStock[row].bag) : 0,
                             on ? shownStock[row].record : -1);
}

} // namespace

std::span<const StockRow> stockOf(std::span<const StockRow> table, int mapNumber)
{
    auto first = std::find_if(table.begin(), table.end(),
                              [&](const StockRow& r) { return r.mapNumber == mapNumber; });
    auto last = std::find_if(first, table.end(),
                             [&](const StockRow& r) { return r.mapNumber != mapNumber; });
    return {first, last};
}

bool addToBag(StockBag bag, int record)
{
    switch (bag) {
    case WEAPON: return addWeapon(record);
    case ARMOUR: return addArmour(record);
    case SHIELD: return addShield(record);
    case HAT: return addHat(record);
    case SHOES: return addShoes(record);
    case ITEM: return addItem(record);
    case ATTACK_SPELL: return addAttackSpell(record);
    case DEFENCE_SPELL: return addDefenceSpell(record);
    case SKILL: return addSkill(record);
    }
    return false;
}

void buyFromStock(std::span<const StockRow> stock)
{
    if (stock.empty()) return;
    int rows = static_cast<int>(std::min<size_t>(stock.size(), MENU_ROWS));
    for (int i = 0; i < rows; ++i)
        setMenuRow(i, T(stock[i].menuText));
    shownStock = stock;
    menuCursorMoved = comfortHooks.stockCursor ? tellStockCursor : nullptr;
    int choice = selectStandardMenu(rows);
    menuCursorMoved = nullptr;
    if (choice < 0) return;
    const StockRow& row = stock[choice];
    if (row.price > gameState.money) {
        showMessageThenWait("132");
        return;
    }
    if (comfortHooks.askBeforePaying && !comfortHooks.askBeforePaying(row.price)) return;
    // Paid for exactly when placed: a record missing from a short data file
    // places nothing and costs nothing, while a piece laid over a given-up
    // entry is a purchase even when the two are alike.
    if (!addToBag(row.bag, row.record)) return;
    gameState.money = static_cast<int16_t>(gameState.money - row.price);
    showMessage("141");
}
