// The shops' stock tables: shown prices, row counts, records that fit their bags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/text.h"
#include "towns/towns.h"
#include "widgets/widgets.h"

namespace {

// The number written just before the "냥" of a menu text.
int shownPrice(const std::string& text)
{
    // In "암습 : 700냥" this is the position right after 700; `start` then walks back to the 7 and
    // the result is 700.
    size_t end = text.rfind("냥");
    size_t start = end;
    // The cast matters because bytes of Korean text can be negative as plain char, and
    // std::isdigit is undefined for such values.
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1])))
        --start;
    // -1 stands for a text without digits before the unit, so the comparison with a row's positive
    // price fails.
    return start == end ? -1 : std::stoi(text.substr(start, end - start));
}

// Record ranges of each bag's data file ("dwepon.dta" holds all four armour kinds).
bool recordFitsBag(StockBag bag, int record)
{
    // The four armour kinds share one file, so their ranges join without gap or overlap from 0 to
    // 24. Weapons, items, spells and skills each count from 0.
    switch (bag) {
    case StockBag::HAT: return record >= 0 && record <= 5;
    case StockBag::SHOES: return record >= 6 && record <= 10;
    case StockBag::SHIELD: return record >= 11 && record <= 14;
    case StockBag::ARMOUR: return record >= 15 && record <= 24;
    case StockBag::WEAPON: return record >= 0 && record <= 14;
    case StockBag::ITEM: return record >= 0 && record <= 16;
    case StockBag::ATTACK_SPELL: return record >= 0 && record <= 10;
    case StockBag::DEFENCE_SPELL: return record >= 0 && record <= 12;
    case StockBag::SKILL: return record >= 0 && record <= 7;
    }
    return false;
}

struct Shop {
    const char* name;
    // A plain function pointer, which lets the test tell the shops apart by comparing it with the
    // function's name.
    std::span<const StockRow> (*stock)(int);
};

const Shop SHOPS[] = {{"equipment", equipmentStock}, {"item", itemStock}, {"magic", magicStock}};

} // namespace

TEST(TownStock, EveryRowShowsItsPriceAndFitsItsBag)
{
    for (const Shop& shop : SHOPS) {
        for (int map = 9; map <= 17; ++map) {
            auto rows = shop.stock(map);
            EXPECT_FALSE(rows.empty()) << shop.name << " map " << map;
            for (const StockRow& row : rows) {
                SCOPED_TRACE(std::string(shop.name) + " " + row.menuText);
                EXPECT_EQ(row.mapNumber, map);
                // The price is held twice, in the text the player reads and in the row's number,
                // and the two have to agree.
                EXPECT_EQ(shownPrice(row.menuText), row.price);
                EXPECT_TRUE(recordFitsBag(row.bag, row.record));
                // Strictly less leaves room for the terminating zero. The length is taken after
                // T(), as the conversion can change the number of bytes.
                EXPECT_LT(std::strlen(T(row.menuText)), size_t(MENU_ROW_BYTES));
                bool equipment = shop.stock == equipmentStock;
                bool item = shop.stock == itemStock;
                // Relies on the enum listing the equipment bags first, up to SHOES. Comparing two
                // bools checks both directions: the equipment shop sells nothing else, and no
                // other shop sells equipment.
                EXPECT_EQ(equipment, row.bag <= StockBag::SHOES);
                EXPECT_EQ(item, row.bag == StockBag::ITEM);
            }
        }
    }
}

TEST(TownStock, RowCountsPerTown)
{
    // Both tables are indexed by map - 9, so map 12 is the fourth number.
    const int magicRows[] = {3, 4, 3, 3, 4, 4, 5, 3, 3}; // maps 9..17
    const int equipmentRows[] = {5, 4, 4, 5, 6, 5, 4, 5, 5};
    for (int map = 9; map <= 17; ++map) {
        EXPECT_EQ(magicStock(map).size(), size_t(magicRows[map - 9])) << map;
        EXPECT_EQ(equipmentStock(map).size(), size_t(equipmentRows[map - 9])) << map;
        EXPECT_EQ(itemStock(map).size(), 2u) << map;
    }
    EXPECT_STREQ(magicStock(12).back().menuText, "암습 : 700냥");
    // Maps without a town sell nothing.
    for (int map : {-1, 0, 8, 18, 26, 127}) {
        // 8 and 18 border the range of towns. Map 18 has an inn price but no shop.
        EXPECT_TRUE(equipmentStock(map).empty()) << map;
        EXPECT_TRUE(itemStock(map).empty()) << map;
        EXPECT_TRUE(magicStock(map).empty()) << map;
    }
}
