// specialMoves.cpp -- the special moves (필살기): weakening blows, heavy blows and sweeps.
#include <cstdio>
#include <cstdlib>

#include "battle/battle.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "input/input.h"
#include "widgets/widgets.h"

namespace {

// A field lowered by an amount, never below 0 (by value: the fields are packed).
int16_t lowered(int16_t field, int amount)
{
    int v = field - amount;
    return saturate16(v < 0 ? 0 : v);
}

int atLeastOne(int damage)
{
    return damage < 1 ? 1 : damage;
}

void hit(int slot, int damage)
{
    enemies[slot].hp = saturate16(enemies[slot].hp - damage);
}

int cursorReach(int kind, const HeroRecord& h)
{
    switch (kind) {
    case 11:
    case 12:
    case 13: return 3;
    case 15: return h.weapon.reach + 1;
    default: return h.weapon.reach;
    }
}

// Single-target moves: prompt, cursor, the change, then the animation.
int singleTargetMove(int hero, int kind)
{
    HeroRecord& h = gameState.heroes[hero];
    showMessage("178");
    int t = chooseTarget(hero, cursorReach(kind, h));
    if (gameQuitting()) return DONE;
    if (t < 0) return AGAIN;
    EnemyRecord& foe = enemies[t];
    const int w = h.weapon.power + h.attack;
    bool damages = true;
    // Each r10 of a formula is a draw of its own, taken in the order written.
    switch (kind) {
    case 11:
        foe.attack = lowered(foe.attack, 20 + randomBelow(10));
        damages = false;
        break;
    case 12:
        foe.defence = lowered(foe.defence, 30 + randomBelow(10));
        damages = false;
        break;
    case 13:
    case 15:
        foe.defence = lowered(foe.defence, 30 + randomBelow(10));
        hit(t, atLeastOne(w - foe.defence + randomBelow(10)));
        break;
    case 14: hit(t, atLeastOne(2 * w - foe.defence + randomBelow(10))); break;
    case 17:
        foe.defence = lowered(foe.defence, 30 + randomBelow(10));
        hit(t, atLeastOne(2 * (w - foe.defence + randomBelow(10))));
        break;
    }
    heroCell(hero) += 1;
    stepPause();
    heroCell(hero) += 1;
    stepPause();
    enemyCell(t) += 2;
    stepPause();
    heroCell(hero) -= 2;
    enemyCell(t) -= 2;
    if (damages && foe.hp <= 0) defeatEnemy(t);
    return DONE;
}

// Sweeps swing first and then ask where: every living enemy closer than
// the weapon's reach is struck.
int sweepMove(int hero, int kind)
{
    HeroRecord& h = gameState.heroes[hero];
    heroCell(hero) += 1;
    stepPause();
    heroCell(hero) += 1;
    stepPause();
    int t = chooseTarget(hero, h.weapon.reach);
    if (gameQuitting()) return DONE;
    if (t < 0) {
        heroCell(hero) -= 2;
        return AGAIN;
    }
    const int w = h.weapon.power + h.attack;
    const int d = enemies[t].defence;
    bool struck[ENEMY_SLOTS] = {};
    for (int k = 0; k < ENEMY_SLOTS; ++k) {
        if (enemies[k].hp <= 0 || std::abs(enemies[k].battleCol - h.battleCol) >= h.weapon.reach)
            continue;
        struck[k] = true;
        enemyCell(k) += 2;
        int base = w - d + randomBelow(10);
        hit(k, atLeastOne(kind == 18 ? 2 * base : base));
    }
    stepPause();
    heroCell(hero) -= 2;
    for (int k = 0; k < ENEMY_SLOTS; ++k) {
        if (!struck[k]) continue;
        enemyCell(k) -= 2;
        if (enemies[k].hp <= 0) defeatEnemy(k);
    }
    return DONE;
}

} // namespace

int specialMoveCommand(int hero)
{
    HeroRecord& h = gameState.heroes[hero];
    for (int r = 0; r < 5; ++r) {
        char name[sizeof h.skills[r].name + 1];
        copyName(name, h.skills[r].name, sizeof h.skills[r].name);
        char text[MENU_ROW_BYTES];
        std::snprintf(text, sizeof text, "%s:%d", name, h.skills[r].apNeeded);
        setMenuRow(r, text);
    }
    int row = battleOrders ? orderedRow(5) : selectStandardMenu(5);
    if (gameQuitting()) return DONE;
    if (row < 0 || row >= 5) return AGAIN;
    const SkillRecord move = h.skills[row];
    if (move.kind == 0) return AGAIN;
    // ap is a threshold only: a special move does not use it up.
    if (h.ap < move.apNeeded) {
        showMessage("098");
        return AGAIN;
    }
    int result = DONE;
    nameDeed(move.name, sizeof move.name);
    if (move.kind == 16 || move.kind == 18)
        result = sweepMove(hero, move.kind);
    else if (move.kind >= 11 && move.kind <= 17)
        result = singleTargetMove(hero, move.kind);
    if (gameQuitting()) return DONE;
    if (result == AGAIN) return AGAIN;
    drawBattleView();
    h.experience = cappedAdd(h.experience, 2);
    return DONE;
}
