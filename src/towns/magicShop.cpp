// magicShop.cpp -- spells and special moves, paid for here and learned later.
#include "core/gameState.h"
#include "core/text.h"
#include "input/input.h"
#include "towns/townMenu.h"
#include "towns/towns.h"

namespace {

using enum StockBag;

// Records of "amagic.dta" (attack), "dmagic.dta" (support) and "pilsal.dta"
// (special moves), in menu order per town.
constexpr StockRow MAGIC_STOCK[] = {
    {9, "쥐 불  :30냥", 30, ATTACK_SPELL, 0},
    {9, "살짝나아:50냥", 50, DEFENCE_SPELL, 0},
    {9, "안아퍼:40냥", 40, DEFENCE_SPELL, 11},
    {10, "시원~하다:60냥", 60, ATTACK_SPELL, 7},
    {10, "조금나아:100냥", 100, DEFENCE_SPELL, 1},
    {10, "다나아  :80냥", 80, DEFENCE_SPELL, 5},
    {10, "멀리쏘기:150냥", 150, SKILL, 4},
    {11, "큰불  :130냥", 130, ATTACK_SPELL, 1},
    {11, "꽤모두나아:200냥", 200, DEFENCE_SPELL, 6},
    {11, "소매치기  :120냥", 120, SKILL, 0},
    {12, "썰렁하군:190냥", 190, ATTACK_SPELL, 8},
    {12, "많이모두나아:380냥", 380, DEFENCE_SPELL, 7},
    {12, "암습 : 700냥", 700, SKILL, 3},
    {13, "천불  :310냥", 310, ATTACK_SPELL, 2},
    {13, "졸립지?:450냥", 450, ATTACK_SPELL, 4},
    {13, "많이나아:200냥", 200, DEFENCE_SPELL, 2},
    {13, "날치기:270냥", 270, SKILL, 1},
    {14, "얼어죽겠다:800냥", 800, ATTACK_SPELL, 10},
    {14, "만땅나아:700냥", 700, DEFENCE_SPELL, 4},
    {14, "만땅모두나아:1000냥", 1000, DEFENCE_SPELL, 9},
    {14, "왕창쏘기:800냥", 800, SKILL, 7},
    {15, "국민소득만불:700냥", 700, ATTACK_SPELL, 3},
    {15, "골때려 : 730냥", 730, ATTACK_SPELL, 6},
    {15, "까꿍!: 900냥", 900, DEFENCE_SPELL, 12},
    {15, "왕창모두나아:720냥", 720, DEFENCE_SPELL, 8},
    {15, "모아쏘기:500냥", 500, SKILL, 6},
    {16, "아이추워:380냥", 380, ATTACK_SPELL, 9},
    {16, "뾰로롱 : 300냥", 300, DEFENCE_SPELL, 10},
    {16, "몽땅쏘기: 310냥", 310, SKILL, 5},
    {17, "무겁지?:570냥", 570, ATTACK_SPELL, 5},
    {17, "왕창나아:350냥", 350, DEFENCE_SPELL, 3},
    {17, "퍽치기: 410냥", 410, SKILL, 2},
};

} // namespace

// A record number means something only together with its bag: map 9 lists record 0 twice, once as
// ATTACK_SPELL and once as DEFENCE_SPELL, and addToBag picks the list by the bag.
std::span<const StockRow> magicStock(int mapNumber)
{
    return stockOf(MAGIC_STOCK, mapNumber);
}

// Money is taken only after addToBag has accepted the record. A price equal to the purse is
// allowed: on map 9, a purse of 40 buys the row priced 40 and is left with 0, while the row priced
// 50 shows message 132 and costs nothing.
void buyMagic()
{
    buyFromStock(magicStock(gameState.mapNumber));
}

void runMagicShop()
{
    showMessage("168");
    setMenuRow(0, T("도술을산다"));
    setMenuRow(1, T("나간다"));
    if (selectStandardMenu(2) == 0) {
        buyMagic();
        // The pause follows each return from buyMagic, bought or not, and keeps message 141 from
        // being replaced at once by 131 after a purchase.
        delay(800);
    }
    showMessageThenWait("131");
}
