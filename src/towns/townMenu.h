// townMenu.h -- the menu every inn, shop and hall opens, and its row writers.
#pragma once

#include <cstdio>
#include <span>

#include "towns/towns.h"
#include "widgets/widgets.h"

// Every town menu opens at (280, 100) in colours 15 and 4.
inline int townMenu(int rows)
{
    return selectFromMenu(280, 100, rows, 15, 4);
}

// A cp949 text into a menu row, cut to the row's size.
inline void putMenuRow(int row, const char* text)
{
    setMenuRow(row, text);
}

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
