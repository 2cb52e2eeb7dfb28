// battleSpells.cpp -- the attack spells and the support spells a hero casts in battle.
#include <cstdio>
#include <cstring>

#include "battle/battle.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "input/input.h"
#include "party/dialogue.h"
#include "widgets/widgets.h"

namespace {

// The spell menu: "name:cost" for every slot, empty ones included.
template <typename Spell> int chooseSpell(const Spell (&spells)[10])
{
    // Row r is spell slot r, so the caller indexes the hero's spell array with the answer.
    for (int r = 0; r < 10; ++r) {
        char name[sizeof spells[r].name + 1];
        copyName(name, spells[r].name, sizeof spells[r].name);
        char text[MENU_ROW_BYTES];
        std::snprintf(text, sizeof text, "%s:%d", name, spells[r].mpCost);
        setMenuRow(r, text);
    }
    return battleOrders ? orderedRow(10) : selectStandardMenu(10);
}

// Target prompt of the single-target attack spells; -1 after "093".
int spellTarget(int hero)
{
    // A reach of 10 exceeds the largest column distance on the grid, 3, so distance rules out no
    // enemy.
    showMessage("177");
    int t = chooseTarget(hero, 10);
    if (t == -1 && !gameQuitting()) showMessage("093");
    return t;
}

// Shows the sprite two numbers above the resting one for a single frame, then restores it. It must
// run before defeatEnemy: taking 2 from an emptied cell would turn 255 into 253, which drawGrid no
// longer skips.
void hurtFrame(int t)
{
    enemyCell(t) += 2;
    stepPause();
    enemyCell(t) -= 2;
}

// Carries out an attack spell; -1 = AGAIN (no target), 0 = failed, 1 = worked.
int castAttackSpell(int hero, const AttackSpellRecord& spell)
{
    int t;
    switch (spell.kind) {
    case 6:
        if ((t = spellTarget(hero)) < 0) return -1;
        spellFlash();
        hurtFrame(t);
        // Power 20 takes 20 to 24 hp. A foe with 22 hp and a roll of 3 drops to -1, and
        // defeatEnemy then sets it to 0.
        enemies[t].hp = saturate16(enemies[t].hp - (spell.power + randomBelow(5)));
        if (enemies[t].hp < 1) defeatEnemy(t);
        return 1;
    case 7:
        spellFlash();
        // All living enemies are raised first so that they share one hurt frame.
        for (int k = 0; k < ENEMY_SLOTS; ++k)
            if (enemies[k].hp > 0) enemyCell(k) += 2;
        stepPause();
        // A slot's hp changes only after its own check, so this loop lowers exactly the cells
        // raised above. The cell is restored before defeatEnemy may empty it.
        for (int k = 0; k < ENEMY_SLOTS; ++k) {
            if (enemies[k].hp <= 0) continue;
            enemyCell(k) -= 2;
            enemies[k].hp = saturate16(enemies[k].hp - (spell.power + randomBelow(10)));
            if (enemies[k].hp < 1) defeatEnemy(k);
        }
        return 1;
    case 8:
        if ((t = spellTarget(hero)) < 0) return -1;
        spellFlash();
        // Only a roll of 0 puts the enemy to sleep; any other reports failure with its status
        // unchanged.
        if (randomBelow(5) != 0) return 0;
        enemies[t].status = STATUS_ASLEEP;
        hurtFrame(t);
        return 1;
    case 9:
        if ((t = spellTarget(hero)) < 0) return -1;
        spellFlash();
        if (randomBelow(4) != 0) return 0;
        // The halving drops the fraction: power 7 lowers attack and defence by 3 each.
        enemies[t].attack = saturate16(enemies[t].attack - spell.power / 2);
        enemies[t].defence = saturate16(enemies[t].defence - spell.power / 2);
        hurtFrame(t);
        return 1;
    case 10: {
        if ((t = spellTarget(hero)) < 0) return -1;
        EnemyRecord& foe = enemies[t];
        // Its own strength turned on it: a sturdy enemy may even gain hp.
        foe.hp = saturate16(foe.hp - (foe.attack - foe.defence - randomBelow(30)));
        spellFlash();
        hurtFrame(t);
        // The hp change above stands whatever this roll says; it only decides which outcome the
        // caller is told.
        bool worked = randomBelow(3) == 0;
        if (foe.hp < 1) defeatEnemy(t);
        return worked ? 1 : 0;
    }
    default: return 1;
    }
}

// Healing adds first and is trimmed here afterwards; hp below the maximum is left alone.
void capHp(HeroRecord& h)
{
    if (h.hp > h.hpMax) h.hp = h.hpMax;
}

// The hero menu again and again until a hero is chosen (no Esc here).
int supportTarget()
{
    // Without a party no hero could ever be chosen, and the loop below would not end.
    if (partyCount() < 1) return -1;
    showMessage("176");
    for (;;) {
        int h = battleOrders ? orderedHero() : chooseHero();
        // A given order is not asked twice: a wrong hero ends the spell.
        if (h >= 0 || gameQuitting() || battleOrders) return h;
    }
}

// Reports no outcome: the caller charges the spell even if it healed nobody.
void castSupportSpell(const DefenceSpellRecord& spell)
{
    int t;
    switch (spell.kind) {
    case 1:
        if ((t = supportTarget()) < 0) return;
        // A fainted hero gains nothing here, though the flash still plays.
        if (gameState.heroes[t].hp > 0) {
            HeroRecord& h = gameState.heroes[t];
            h.hp = saturate16(h.hp + spell.power);
            capHp(h);
        }
        spellFlash();
        return;
    case 2:
        for (int i = 0; i < partyCount(); ++i)
            if (gameState.heroes[i].hp > 0)
                gameState.heroes[i].hp = saturate16(gameState.heroes[i].hp + spell.power);
        for (int i = 0; i < partyCount(); ++i)
            capHp(gameState.heroes[i]);
        spellFlash();
        return;
    case 3: showMessage("095"); return;
    case 4:
        if ((t = supportTarget()) < 0) return;
        if (gameState.heroes[t].status == STATUS_POISONED)
            gameState.heroes[t].status = STATUS_NORMAL;
        spellFlash();
        return;
    case 5: {
        if ((t = supportTarget()) < 0) return;
        HeroRecord& h = gameState.heroes[t];
        if (h.status == STATUS_FAINTED || h.status == STATUS_ASLEEP) {
            // Noted before hp is overwritten, because only a hero who was down needs a new cell;
            // one merely asleep keeps its own.
            bool wasDown = h.hp < 1;
            h.status = STATUS_NORMAL;
            h.hp = saturate16(h.hpMax / 2);
            // A fainted hero lost its cell; it must be seen, struck and moved again.
            if (wasDown && h.hp > 0) placeRevivedHero(t);
        } else {
            // With hp 40 and hpMax 50 this makes 65, which capHp brings back to 50.
            h.hp = saturate16(h.hp + h.hpMax / 2);
            capHp(h);
        }
        spellFlash();
        return;
    }
    default: return;
    }
}

} // namespace

// MP is checked before a target is asked for but paid only after the cast, so giving up the target
// costs nothing. A failed spell costs its MP and earns no experience.
int attackSpellCommand(int hero)
{
    HeroRecord& h = gameState.heroes[hero];
    int row = chooseSpell(h.attackSpells);
    if (row < 0 || gameQuitting()) return gameQuitting() ? DONE : AGAIN;
    const AttackSpellRecord spell = h.attackSpells[row];
    if (spell.kind == 0) return AGAIN;
    if (h.mp < spell.mpCost) {
        showMessage("094");
        return AGAIN;
    }
    // Set just before the cast, since making a DeedWatch clears the name.
    nameDeed(spell.name, sizeof spell.name);
    int outcome = castAttackSpell(hero, spell);
    if (gameQuitting()) return DONE;
    if (outcome < 0) return AGAIN;
    h.mp = saturate16(h.mp - spell.mpCost);
    if (outcome == 0) {
        showMessage("175");
        drawBattleView();
        return DONE;
    }
    drawBattleView();
    h.experience = cappedAdd(h.experience, 2);
    return DONE;
}

int supportSpellCommand(int hero)
{
    HeroRecord& h = gameState.heroes[hero];
    int row = chooseSpell(h.defenceSpells);
    if (row < 0 || gameQuitting()) return gameQuitting() ? DONE : AGAIN;
    const DefenceSpellRecord spell = h.defenceSpells[row];
    // Empty slots are listed in the menu too, so choosing one is turned down here.
    if (spell.kind == 0) return AGAIN;
    if (h.mp < spell.mpCost) {
        showMessage("094");
        return AGAIN;
    }
    nameDeed(spell.name, sizeof spell.name);
    castSupportSpell(spell);
    if (gameQuitting()) return DONE;
    h.mp = saturate16(h.mp - spell.mpCost);
    h.experience = cappedAdd(h.experience, 2);
    drawBattleView();
    return DONE;
}

// ------------------------------------------------------------ shared helpers

void copyName(char* out, const char* field, int width)
{
    // The field may fill its whole width without a terminator, so out needs room for width + 1
    // bytes.
    std::memcpy(out, field, width);
    out[width] = '\0';
}
