// fightChooser.cpp -- the heroes' orders when the fight runner plays: plain blows, or a careful
// player.
#include <cstdlib>

#include "battle/battle.h"
#include "core/gameState.h"
#include "input/input.h"
#include "shell/shell.h"

namespace {

const BattleOrder PASS{};

bool anyEnemyAlive()
{
    for (const EnemyRecord& e : enemies)
        if (e.hp > 0) return true;
    return false;
}

int livingEnemies()
{
    int n = 0;
    for (const EnemyRecord& e : enemies)
        n += e.hp > 0;
    return n;
}

// The living enemy nearest by columns within the blow's reach (the
// weapon's reach and one), the upper row first; -1 for none.
int nearestEnemy(const HeroRecord& h)
{
    int best = -1, bestDistance = 0, bestRow = 0;
    for (int k = 0; k < ENEMY_SLOTS; ++k) {
        const EnemyRecord& e = enemies[k];
        int distance = std::abs(e.battleCol - h.battleCol);
        if (e.hp <= 0 || distance > h.weapon.reach + 1) continue;
        if (best < 0 || distance < bestDistance ||
            (distance == bestDistance && e.battleRow < bestRow)) {
            best = k;
            bestDistance = distance;
            bestRow = e.battleRow;
        }
    }
    return best;
}

// One column nearer the enemies, when that cell is free.
BattleOrder stepForward(const HeroRecord& h)
{
    int col = h.battleCol, row = h.battleRow;
    if (col < 1 || col >= GRID_COLS || row < 0 || row >= GRID_ROWS) return PASS;
    if (battleGrid[row][col - 1] != GRID_EMPTY) return PASS;
    BattleOrder order;
    order.command = 1;
    order.step = KEY_LEFT;
    return order;
}

// A blow at the nearest enemy (the armour-breaking move instead when the
// hero has it and the enemy still has armour), else a step forward.
BattleOrder blowOrStep(const HeroRecord& h, bool moves)
{
    int target = nearestEnemy(h);
    if (target < 0) return stepForward(h);
    BattleOrder order;
    order.enemy = target;
    order.command = 0;
    for (int r = 0; moves && r < 5; ++r) {
        const SkillRecord& move = h.skills[r];
        if (move.kind == 15 && h.ap >= move.apNeeded && enemies[target].defence > 0) {
            order.command = 3;
            order.row = r;
            break;
        }
    }
    return order;
}

bool down(const HeroRecord& h)
{
    return h.status == STATUS_ASLEEP || (h.hp <= 0 && h.status == STATUS_FAINTED);
}

bool low(const HeroRecord& h)
{
    return h.hp > 0 && h.hp * 100 < h.hpMax * 45;
}

// The strongest spell of the kinds asked for that the hero can pay; -1 for none.
int strongestSupport(const HeroRecord& h, int kindA, int kindB)
{
    int best = -1;
    for (int r = 0; r < 10; ++r) {
        const DefenceSpellRecord& s = h.defenceSpells[r];
        if ((s.kind != kindA && s.kind != kindB) || h.mp < s.mpCost) continue;
        if (best < 0 || s.power > h.defenceSpells[best].power) best = r;
    }
    return best;
}

// The first spell of that kind the hero can pay; -1 for none.
int firstSupport(const HeroRecord& h, int kind)
{
    for (int r = 0; r < 10; ++r)
        if (h.defenceSpells[r].kind == kind && h.mp >= h.defenceSpells[r].mpCost) return r;
    return -1;
}

bool knowsSupportSpells(const HeroRecord& h)
{
    for (const DefenceSpellRecord& s : h.defenceSpells)
        if (s.kind != 0) return true;
    return false;
}

// The strongest healing tonic the party carries; -1 for none.
int bestTonic()
{
    int best = -1;
    for (int r = 0; r < 20; ++r) {
        const InventorySlot& item = gameState.inventory[r];
        if (item.kind != ITEM_HP_TONIC || item.count <= 0) continue;
        if (best < 0 || item.value > gameState.inventory[best].value) best = r;
    }
    return best;
}

// Wakes or revives the first hero down, else heals the worst wounded one
// (under 45% of its hp) by the strongest healing spell, else, with no
// support spell at all and a hero under 30%, gives that hero a tonic.
BattleOrder support(const HeroRecord& h)
{
    BattleOrder order;
    order.command = 4;
    int wake = firstSupport(h, 5);
    for (int i = 0; i < partyCount() && wake >= 0; ++i) {
        if (!down(gameState.heroes[i])) continue;
        order.row = wake;
        order.hero = i;
        return order;
    }
    int worst = -1;
    for (int i = 0; i < partyCount(); ++i) {
        const HeroRecord& y = gameState.heroes[i];
        if (!low(y)) continue;
        const HeroRecord* w = worst < 0 ? nullptr : &gameState.heroes[worst];
        if (!w || y.hp * w->hpMax < w->hp * y.hpMax) worst = i;
    }
    if (worst < 0) return PASS;
    order.hero = worst;
    if ((order.row = strongestSupport(h, 1, 2)) >= 0) return order;
    const HeroRecord& y = gameState.heroes[worst];
    if (y.hp * 10 >= y.hpMax * 3 || knowsSupportSpells(h) || (order.row = bestTonic()) < 0)
        return PASS;
    order.command = 5;
    return order;
}

// The attack spell that takes the most hp (a spell on all counts once for
// every enemy standing), on the weakest enemy when it strikes one.
BattleOrder attackSpell(const HeroRecord& h)
{
    int best = -1, bestWorth = 0;
    for (int r = 0; r < 10; ++r) {
        const AttackSpellRecord& s = h.attackSpells[r];
        if ((s.kind != 6 && s.kind != 7) || h.mp < s.mpCost) continue;
        int worth = s.power * (s.kind == 7 ? livingEnemies() : 1);
        if (best < 0 || worth > bestWorth) {
            best = r;
            bestWorth = worth;
        }
    }
    if (best < 0) return PASS;
    BattleOrder order;
    order.command = 2;
    order.row = best;
    for (int k = 0; k < ENEMY_SLOTS && h.attackSpells[best].kind == 6; ++k)
        if (enemies[k].hp > 0 && (order.enemy < 0 || enemies[k].hp < enemies[order.enemy].hp))
            order.enemy = k;
    return order;
}

} // namespace

BattleOrder plainOrder(int hero, bool again)
{
    if (again || !anyEnemyAlive()) return PASS;
    return blowOrStep(gameState.heroes[hero], false);
}

BattleOrder fullOrder(int hero, bool again)
{
    if (again) return PASS;
    const HeroRecord& h = gameState.heroes[hero];
    BattleOrder order = support(h);
    if (order.command >= 0 || !anyEnemyAlive()) return order;
    order = attackSpell(h);
    return order.command >= 0 ? order : blowOrStep(h, true);
}
