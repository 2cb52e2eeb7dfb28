// itemShop.cpp -- food and remedies: two items a town, one purchase a visit.
#include "core/gameState.h"
#include "core/text.h"
#include "input/input.h"
#include "towns/townMenu.h"
#include "towns/towns.h"

namespace {

using enum StockBag;

// Records of "item.dta", in menu order per town.
constexpr StockRow ITEM_STOCK[] = {
    {9, "김치  :10냥", 10, ITEM, 0},          {9, "아이써: 5냥", 5, ITEM, 16},
    {10, "도라지:20냥", 20, ITEM, 10},        {10, "개  떡:15냥", 15, ITEM, 5},
    {11, "삼계탕:30냥", 30, ITEM, 1},         {11, "아이써: 5냥", 5, ITEM, 16},
    {12, "김  치:10냥", 10, ITEM, 0},         {12, "인  삼:35냥", 35, ITEM, 11},
    {13, "산  삼:70냥", 70, ITEM, 12},        {13, "수수떡:30냥", 30, ITEM, 6},
    {14, "뱀사탕:120냥", 120, ITEM, 3},       {14, "송 편:200냥", 200, ITEM, 9},
    {15, "보신탕: 60냥", 60, ITEM, 2},        {15, "동자삼:130냥", 130, ITEM, 13},
    {16, "두루환:200냥", 200, ITEM, 14},      {16, "꿀  떡:100냥", 100, ITEM, 8},
    {17, "달펭이엑기스:200냥", 200, ITEM, 4}, {17, "팥  떡      : 60냥", 60, ITEM, 7},
};

} // namespace

// An empty span for a map without rows, such as 8 or 18; map 9 gives two, records 0 and 16.
std::span<const StockRow> itemStock(int mapNumber)
{
    return stockOf(ITEM_STOCK, mapNumber);
}

// With no stock for the map, buyFromStock returns before any menu is drawn, so the visit goes
// straight on to the pause and message 131.
void buyItem()
{
    buyFromStock(itemStock(gameState.mapNumber));
}

void runItemShop()
{
    showMessage("166");
    setMenuRow(0, T("물건을산다"));
    setMenuRow(1, T("나간다"));
    // Any other result, a negative one included, skips the pause but still ends on message 131.
    if (selectStandardMenu(2) == 0) {
        buyItem();
        delay(800);
    }
    showMessageThenWait("131");
}
