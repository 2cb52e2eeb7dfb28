// equipmentShop.cpp -- the weapon and armour shops: one purchase or one sale a visit.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/gameState.h"
#include "core/text.h"
#include "input/input.h"
#include "party/party.h"
#include "towns/townMenu.h"
#include "towns/towns.h"

namespace {

using enum StockBag;

// Records of "awepon.dta" (weapons) and "dwepon.dta" (hats 0-5, shoes 6-10,
// shields 11-14, body armour 15-24), in menu order per town.
constexpr StockRow EQUIPMENT_STOCK[] = {
    {9, "회초리  : 50냥", 50, WEAPON, 0},      {9, "단검    : 30냥", 30, WEAPON, 3},
    {9, "가죽연갑:80냥", 80, ARMOUR, 15},      {9, "나막신  : 30냥", 30, SHOES, 6},
    {9, "나무방패:100냥", 100, SHIELD, 11},    {10, "죽 도   : 80냥", 80, WEAPON, 6},
    {10, "나무활  :100냥", 100, WEAPON, 9},    {10, "가죽갑주:120냥", 120, ARMOUR, 20},
    {10, "모자    : 30냥", 30, HAT, 0},        {11, "긴단검  :180냥", 180, WEAPON, 4},
    {11, "죽  창  : 90냥", 90, WEAPON, 12},    {11, "사슬연갑:150냥", 150, ARMOUR, 16},
    {11, "짚신    : 65냥", 65, SHOES, 7},      {12, "단  검  : 30냥", 30, WEAPON, 3},
    {12, "죽  도  : 80냥", 80, WEAPON, 6},     {12, "사슬갑주:250냥", 250, ARMOUR, 21},
    {12, "초  립  : 70냥", 70, HAT, 1},        {12, "소가죽방패:200냥", 200, SHIELD, 12},
    {13, "목  검  :340냥", 340, WEAPON, 7},    {13, "몽둥이  :250냥", 250, WEAPON, 1},
    {13, "동 갑 주:570냥", 570, ARMOUR, 22},   {13, "동 연 갑:310냥", 310, ARMOUR, 17},
    {13, "고 무 신:120냥", 120, SHOES, 8},     {13, "삿  갓  :130냥", 130, HAT, 2},
    {14, "맥  궁 :1000냥", 1000, WEAPON, 11},  {14, "당파창 : 980냥", 980, WEAPON, 14},
    {14, "어린갑주:1200냥", 1200, ARMOUR, 24}, {14, "철투구 : 550냥", 550, HAT, 4},
    {14, "동방패 : 370냥", 370, SHIELD, 13},   {15, "선  장 : 500냥", 500, WEAPON, 2},
    {15, "장  검 : 800냥", 800, WEAPON, 8},    {15, "철연갑 : 530냥", 530, ARMOUR, 18},
    {15, "가죽신 : 390냥", 390, SHOES, 9},     {16, "선  장 : 500냥", 500, WEAPON, 2},
    {16, "장  창 : 400냥", 400, WEAPON, 13},   {16, "철갑주 : 890냥", 890, ARMOUR, 23},
    {16, "동투구 : 300냥", 300, HAT, 4},       {16, "철방패 : 800냥", 800, SHIELD, 14},
    {17, "세  검 : 430냥", 430, WEAPON, 5},    {17, "국  궁 : 400냥", 400, WEAPON, 10},
    {17, "어린연갑:1000냥", 1000, ARMOUR, 19}, {17, "군  화 : 570냥", 570, SHOES, 10},
    {17, "어린투구:900냥", 900, HAT, 5},
};

// The bounds check in sellEntry, the name list and the sale menu all use this count, so each bag
// passed to them must hold at least ten records.
constexpr int BAG_ENTRIES = 10;
constexpr int NAME_BYTES = 10;

// Works for weapon and armour records alike, since it reads just their kind and price. On false,
// neither the purse nor the bag has changed.
template <typename Record> bool sellEntry(Record* bag, int index)
{
    if (index < 0 || index >= BAG_ENTRIES) return false;
    const Record& piece = bag[index];
    // A price of 0 marks a piece the shops do not take; a negative one
    // could only come from a broken table and would cost the seller money.
    if (piece.kind == 0 || piece.price <= 0) return false;
    // Half the record's own price, rounded down: a piece priced 65 brings 32. The price is read
    // through a reference into the bag, so this must come before the entry is removed.
    gameState.money = cappedAdd(gameState.money, piece.price / 2);
    removeEntry(bag, BAG_ENTRIES, index);
    return true;
}

// Writes all ten rows, empty entries included, so that a menu row number is also the bag index
// sellFromBag expects.
template <typename Record> void putBagNames(const Record* bag)
{
    for (int i = 0; i < BAG_ENTRIES; ++i)
        putNameRow(i, bag[i].name, NAME_BYTES);
}

// The four armour kinds share one record type, so one pointer type serves them all. Weapons,
// items, spells and skills give null, which sellFromBag turns into a refusal.
ArmourRecord* armourBagOf(StockBag bag)
{
    switch (bag) {
    case ARMOUR: return gameState.armourBag;
    case SHIELD: return gameState.shieldBag;
    case HAT: return gameState.hatBag;
    case SHOES: return gameState.shoesBag;
    default: return nullptr;
    }
}

// The sale menu's rows, in order.
constexpr StockBag SALE_BAGS[] = {WEAPON, ARMOUR, SHIELD, HAT, SHOES};

} // namespace

// Gives a view into the table, not a copy. stockOf takes the first unbroken run of the town's
// rows, so rows of one town must stay adjacent: map 9 yields five, map 18 none.
std::span<const StockRow> equipmentStock(int mapNumber)
{
    return stockOf(EQUIPMENT_STOCK, mapNumber);
}

bool sellFromBag(StockBag bag, int index)
{
    if (bag == WEAPON) return sellEntry(gameState.weaponBag, index);
    ArmourRecord* armour = armourBagOf(bag);
    return armour && sellEntry(armour, index);
}

void buyEquipment()
{
    buyFromStock(equipmentStock(gameState.mapNumber));
}

void sellEquipment()
{
    showMessage("137");
    setMenuRow(0, T("공격무기"));
    setMenuRow(1, T(" 갑  옷"));
    setMenuRow(2, T(" 방  패"));
    setMenuRow(3, T(" 투  구"));
    setMenuRow(4, T(" 신  발"));
    // The choice indexes SALE_BAGS, so the five rows above must keep its order; row 2 is SHIELD.
    int category = selectStandardMenu(int(std::size(SALE_BAGS)));
    if (category < 0) return;
    StockBag bag = SALE_BAGS[category];

    if (bag == WEAPON)
        putBagNames(gameState.weaponBag);
    else
        putBagNames(armourBagOf(bag));
    showMessage("138");
    int index = selectStandardMenu(BAG_ENTRIES);
    // A negative index from a menu left without a choice ends here too, with the same refusal as
    // an empty or unpriced entry.
    if (!sellFromBag(bag, index)) {
        showMessageThenWait("139");
        return;
    }
    showMessage("142");
}

void runEquipmentShop()
{
    showMessage("167");
    setMenuRow(0, T("무기를산다"));
    setMenuRow(1, T("무기를판다"));
    setMenuRow(2, T("그냥감"));
    int choice = selectStandardMenu(3);
    // Leaving skips the pause and message 131; a purchase or sale that came to nothing still gets
    // both.
    if (choice != 0 && choice != 1) return;
    if (choice == 0)
        buyEquipment();
    else
        sellEquipment();
    delay(500);
    showMessageThenWait("131");
}
