// shopFigures.cpp -- in shops: the power of the piece under the cursor beside what the leader
// wears, and a question before paying.
#include <cstring>
#include <string>
#include <vector>

#include "comforts/comforts.h"
#include "comforts/comfortsInside.h"
#include "core/comfortHooks.h"
#include "core/comfortSettings.h"
#include "core/gameState.h"
#include "core/text.h"
#include "display/display.h"
#include "party/party.h"
#include "towns/towns.h"
#include "widgets/widgets.h"

namespace {

constexpr int LEFT = 450, TOP = 100, RIGHT = 626, BOTTOM = 160;

// The screen below the box, one byte a pixel. It is also the flag for an open box: empty means
// that nothing is covered.
std::vector<uint8_t> under;

// A name may fill its whole field with no closing zero, so the length is bounded by the width.
std::string fieldUtf8(const char* field, size_t width)
{
    return toUtf8(std::string(field, strnlen(field, width)));
}

// Copies the box's area into `under` or back out of it. The caller must have sized `under` to the
// full 176 x 60 = 10560 bytes first.
void keepUnder(bool keep)
{
    uint8_t* visible = platformSurface(SURFACE_VISIBLE);
    for (int y = TOP; y < BOTTOM; ++y) {
        uint8_t* row = visible + y * SCREEN_WIDTH + LEFT;
        uint8_t* kept = under.data() + (y - TOP) * (RIGHT - LEFT);
        if (keep)
            std::memcpy(kept, row, RIGHT - LEFT);
        else
            std::memcpy(row, kept, RIGHT - LEFT);
    }
    if (!keep) platformVisibleChanged(TOP, BOTTOM);
}

// The piece's power and what the leader has on in its place; false for a
// piece that is not worn (an item, a spell).
bool figures(StockBag bag, int record, int& power, std::string& worn, int& wornPower)
{
    const HeroRecord& leader = gameState.heroes[0];
    if (bag == StockBag::WEAPON) {
        WeaponRecord piece;
        if (!readTableRecord("awepon.dta", record, &piece, sizeof piece)) return false;
        power = piece.power;
        worn = fieldUtf8(leader.weapon.name, sizeof leader.weapon.name);
        wornPower = leader.weapon.power;
        return true;
    }
    // Any other bag gives a null pointer, and the test below then returns false before the table
    // is read.
    const ArmourRecord* on = bag == StockBag::ARMOUR   ? &leader.armour
                             : bag == StockBag::SHIELD ? &leader.shield
                             : bag == StockBag::HAT    ? &leader.hat
                             : bag == StockBag::SHOES  ? &leader.shoes
                                                       : nullptr;
    ArmourRecord piece;
    if (!on || !readTableRecord("dwepon.dta", record, &piece, sizeof piece)) return false;
    power = piece.power;
    worn = fieldUtf8(on->name, sizeof on->name);
    wornPower = on->power;
    return true;
}

// Follows the shop's cursor; a negative record means it has left the list. The screen is saved
// once, when the box first opens, so moving between pieces draws over the old box without saving
// it as background.
void stockCursor(int bag, int record)
{
    if (!comfortOn("shop_figures") || !display) return;
    if (under.empty()) {
        if (record < 0) return;
        under.resize((RIGHT - LEFT) * (BOTTOM - TOP));
        keepUnder(true);
    }
    int power = 0, wornPower = 0;
    std::string worn;
    // A piece that is not worn only hides the box: `under` is kept for the next piece. It is
    // emptied when the cursor leaves, so the next visit saves a fresh screen.
    if (record < 0 || !figures(static_cast<StockBag>(bag), record, power, worn, wornPower)) {
        keepUnder(false);
        if (record < 0) under.clear();
        return;
    }
    bool en = comfortsInEnglish();
    std::string first = (en ? "power " : "힘 ") + std::to_string(power);
    std::string second = (en ? "now " : "지금 ") + std::to_string(wornPower) + " " + worn;
    drawBox(VISIBLE, LEFT, TOP, RIGHT, BOTTOM, 1);
    drawText(VISIBLE, LEFT + 8, TOP + 10, toCp949(first).c_str(), 15);
    drawText(VISIBLE, LEFT + 8, TOP + 32, toCp949(second).c_str(), 15);
}

// True lets the purchase go on, so with the comfort off nothing is asked and the sale runs as
// usual.
bool askBeforePaying(int price)
{
    if (!comfortOn("shop_question")) return true;
    bool en = comfortsInEnglish();
    std::string yes =
        en ? "Pay " + std::to_string(price) + " nyang" : std::to_string(price) + "냥을 내고 산다";
    setMenuRow(0, toCp949(yes));
    setMenuRow(1, toCp949(en ? "Do not buy" : "사지 않는다"));
    // Only the first row pays; any other result of the menu counts as a refusal.
    return selectFromMenu(280, 300, 2, 15, 4) == 0;
}

} // namespace

// Fills two entries of the shared hook table. removeSlotDetails() resets that whole table, so
// these need installing again after it.
void installShopFigures()
{
    comfortHooks.stockCursor = stockCursor;
    comfortHooks.askBeforePaying = askBeforePaying;
}
