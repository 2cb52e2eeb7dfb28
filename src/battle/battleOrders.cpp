// battleOrders.cpp -- the orders a hero's turn takes instead of the menus' answers.
#include <cstdlib>

#include "battle/battle.h"
#include "core/gameState.h"

const BattleOrders* battleOrders = nullptr;

namespace {
BattleOrder current;
}

int orderedCommand(int hero, bool again)
{
    current = battleOrders->orderFor(hero, again);
    return current.command >= 0 && current.command < 6 ? current.command : -1;
}

int orderedRow(int rows)
{
    return current.row >= 0 && current.row < rows ? current.row : -1;
}

int orderedEnemy(int hero, int reach)
{
    int k = current.enemy;
    if (k < 0 || k >= ENEMY_SLOTS || enemies[k].hp <= 0) return -1;
    const HeroRecord& h = gameState.heroes[hero];
    // The cursor starts on the hero's column and moves within the grid.
    int col = enemies[k].battleCol, row = enemies[k].battleRow;
    if (col < 0 || col >= GRID_COLS || row < 0 || row >= GRID_ROWS) return -1;
    if (std::abs(h.battleCol - col) > reach) return -1;
    // What stands first on that cell, as the cursor's Enter finds it.
    return livingEnemyAt(col, row);
}

int orderedHero()
{
    return current.hero >= 0 && current.hero < partyCount() ? current.hero : -1;
}

int orderedStep()
{
    int key = current.step;
    current.step = -1;
    return key;
}
