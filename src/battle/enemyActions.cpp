// enemyActions.cpp -- the enemies' half of a battle cycle: blows, poison, sleep, advancing.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/battle.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "sound/sound.h"
#include "widgets/widgets.h"

namespace {

// Only columns count, so a foe hits across rows. With reach 1, a foe in column 2 reaches heroes in
// columns 1 to 3. A hero without hp is out of reach.
bool inReach(int slot, int hero)
{
    const HeroRecord& h = gameState.heroes[hero];
    return h.hp >= 1 && std::abs(h.battleCol - enemies[slot].battleCol) <= enemies[slot].reach;
}

// Moves the foe one column right when that cell is free; otherwise it stays put. The redraw and
// the pause happen either way.
void advance(int slot)
{
    EnemyRecord& foe = enemies[slot];
    // The old cell is cleared while battleCol still names it; once battleCol changes, the figure
    // would be left behind.
    enemyCell(slot) = GRID_EMPTY;
    // Column 3 is the last: a foe at 2 can step to 3, and the test keeps the grid index from going
    // past it.
    if (foe.battleCol >= 0 && foe.battleCol < 3 && foe.battleRow >= 0 &&
        foe.battleRow < GRID_ROWS && battleGrid[foe.battleRow][foe.battleCol + 1] == GRID_EMPTY)
        foe.battleCol += 1;
    enemyCell(slot) = foe.figure;
    drawBattleView();
    delay(200);
}

// The foe steps into its strike frame, the hero flinches, both come back.
void lunge(int slot, int hero)
{
    enemyCell(slot) += 1;
    stepPause();
    heroCell(hero) = gameState.heroes[hero].battleFigure + HURT_OFFSET;
    stepPause();
    enemyCell(slot) -= 1;
    heroCell(hero) = heroFigure(hero);
}

// The blow itself, shared by the ordinary and the heavy strike.
void strike(int slot, int hero, int times)
{
    HeroRecord& h = gameState.heroes[hero];
    // Deed ids 0 to 3 are heroes and enemies start at 4, so slot 0 becomes 4.
    DeedWatch deed(slot + 4);
    playSound(2);
    lunge(slot, hero);
    int armour = h.defence + h.armour.power + h.shield.power + h.hat.power + h.shoes.power;
    // The floor of 1 applies before the multiplier: attack 30 against armour 18 gives 12, or 24
    // for a heavy strike, while attack 10 gives 1 or 2.
    int damage = enemies[slot].attack - armour;
    if (damage <= 1) damage = 1;
    int hp = h.hp - times * damage;
    if (hp < 1) {
        h.hp = 0;
        h.status = STATUS_FAINTED;
        // This must follow lunge, which ends by putting the hero's figure back in the cell.
        heroCell(hero) = GRID_EMPTY;
    } else {
        h.hp = saturate16(hp);
    }
    deed.tell();
    drawBattleView();
}

// Writes a status attack's text on the slot's line of the message area.
void statusText(int slot, int hero, const char* formatUtf8)
{
    if (gameQuitting()) return;
    const HeroRecord& h = gameState.heroes[hero];
    // The name field may be full with no terminator, so the copy has one extra byte for it.
    char name[sizeof h.name + 1];
    std::memcpy(name, h.name, sizeof h.name);
    name[sizeof h.name] = '\0';
    char text[128];
    // The translated format must keep exactly one %s, for the hero's name.
    std::snprintf(text, sizeof text, T(formatUtf8), name);
    clearMessageWindow();
    drawText(VISIBLE, MESSAGE_TEXT_X, MESSAGE_TEXT_Y + MESSAGE_LINE_HEIGHT * slot, text, 15);
}

} // namespace

void runEnemyTurn(int enemyType)
{
    for (int k = 0; k < ENEMY_SLOTS; ++k) {
        if (gameQuitting()) return;
        if (enemies[k].hp > 0 && enemies[k].status != STATUS_ASLEEP) enemyAct(enemyType, k);
    }
}

// Draws a hero at random, falls back to the first one in reach, and advances if there is none.
// Type 12, for example, skips the first two tests without a draw and poisons on one result in
// eight.
void enemyAct(int enemyType, int slot)
{
    int party = partyCount();
    // An empty party still draws, from a range of 1; h is then 0, which is not below party, so the
    // foe just advances.
    int h = randomBelow(party > 0 ? party : 1);
    delay(200);
    if (h >= party || !inReach(slot, h)) {
        h = -1;
        for (int i = 0; i < party && h < 0; ++i)
            if (inReach(slot, i)) h = i;
    }
    if (h < 0) {
        advance(slot);
        return;
    }
    // Only the tests that apply to this type draw a number, in this order.
    if (enemyType > 21 && randomBelow(15) == 0)
        enemyHeavyStrike(slot, h);
    else if (enemyType > 17 && randomBelow(10) == 0)
        enemySleepSpell(slot, h);
    else if (enemyType > 9 && randomBelow(8) == 0)
        enemyPoison(slot, h);
    else
        enemyStrike(slot, h);
}

void enemyStrike(int slot, int hero)
{
    strike(slot, hero, 1);
}

void enemyHeavyStrike(int slot, int hero)
{
    strike(slot, hero, 2);
}

// Costs the hero no hp; the new status replaces whatever was there, sleep included.
void enemyPoison(int slot, int hero)
{
    lunge(slot, hero);
    gameState.heroes[hero].status = STATUS_POISONED;
    drawBattleView();
    statusText(slot, hero, "적이 독을 사용해서 %s가 중독되었습니다.");
}

void enemySleepSpell(int slot, int hero)
{
    HeroRecord& h = gameState.heroes[hero];
    spellFlash();
    heroCell(hero) = h.battleFigure + HURT_OFFSET;
    stepPause();
    heroCell(hero) = heroFigure(hero);
    h.status = STATUS_ASLEEP;
    drawBattleView();
    statusText(slot, hero, "적이 도술을 사용해서 %s가 수면상태가 되었습니다.");
}
