// townMenu.h -- what the inns, shops and halls share: name rows and the stock menus
// (stockMenus.cpp).
#pragma once

#include <cstdio>
#include <span>

#include "towns/towns.h"
#include "widgets/widgets.h"

// A fixed-width name field (not always NUL-terminated) into a menu row.
inline void putNameRow(int row, const char* field, int width)
{
    char name[MENU_ROW_BYTES];
    std::snprintf(name, sizeof name, "%.*s", width, field);
    setMenuRow(row, name);
}

// The rows of a stock table that belong to one map.
std::span<const StockRow> stockOf(std::span<const StockRow> table, int mapNumber);
// The stock menu and one purchase from it: the price check, the piece into
// its bag, the money taken.
void buyFromStock(std::span<const StockRow> stock);
