// inn.cpp -- resting at the inn for the town's price.
#include <cstdio>
#include <iterator>

#include "core/gameState.h"
#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "towns/townMenu.h"
#include "towns/towns.h"

namespace {

constexpr int FIRST_INN_MAP = 9;
constexpr int INN_PRICES[] = {5, 10, 12, 13, 20, 40, 35, 30, 30, 14}; // maps 9..18

void showPrice(int price)
{
    char line[64];
    std::snprintf(line, sizeof line, T("숙박료는 %d냥입니다"), price);
    clearMessageWindow();
    drawText(VISIBLE, MESSAGE_WINDOW_LEFT, MESSAGE_TEXT_Y, line, 15); // a pixel left of the lines
}

} // namespace

int innPrice(int mapNumber)
{
    int i = mapNumber - FIRST_INN_MAP;
    if (i < 0 || i >= static_cast<int>(std::size(INN_PRICES))) return -1;
    return INN_PRICES[i];
}

void restForNight()
{
    for (int i = 0; i < partyCount(); ++i) {
        HeroRecord& hero = gameState.heroes[i];
        hero.hp = hero.hpMax;
        if (hero.status == STATUS_FAINTED) hero.status = STATUS_NORMAL;
        // Tested after the wake-up on purpose: poison is not slept off.
        if (hero.status == STATUS_POISONED) {
            hero.status = STATUS_FAINTED;
            hero.hp = 0;
        }
    }
}

void runInn()
{
    // Only the towns of maps 9..18 have a price; anywhere else the keeper
    // has no room to let, so there is nothing to offer.
    int price = innPrice(gameState.mapNumber);
    if (price < 0) return;

    showMessage("165");
    setMenuRow(0, T("묵어감"));
    setMenuRow(1, T("그냥감"));
    if (selectStandardMenu(2) != 0) return;

    showPrice(price);
    if (gameState.money < price) {
        showMessageThenWait("129");
        return;
    }
    gameState.money = static_cast<int16_t>(gameState.money - price);
    restForNight();

    delay(200);
    if (display) display->fadeOut();
    if (display) display->fadeIn();
    showMessageThenWait("130");
}
