// partyTurn.cpp -- each hero's command menu, the plain attack and the move.
#include <cstring>
#include <string>

#include "battle/battle.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "core/speech.h"
#include "core/text.h"
#include "input/input.h"
#include "sound/sound.h"
#include "widgets/widgets.h"

namespace {

// Shows the six commands and runs the chosen one. AGAIN means that the command was not carried out
// and the same hero must choose once more.
int runCommand(int hero, bool again)
{
    static const char* const TEXTS[6] = {"공  격",   "이  동", "도  술",
                                         "필 살 기", "법  술", "아이템사용"};
    for (int r = 0; r < 6; ++r)
        setMenuRow(r, T(TEXTS[r]));
    const HeroRecord& h = gameState.heroes[hero];
    if (speechOn) {
        // Who acts, before the screen and the menu are said.
        char name[sizeof h.name + 1];
        copyName(name, h.name, sizeof h.name);
        speak(name + std::string(T("의 차례")));
    }
    // When battleOrders is set, the command comes from there and no menu opens; again tells it
    // that the last command was turned back. The menu follows the hero: column 3, row 1 puts it at
    // 420, 140.
    int choice = battleOrders
                     ? orderedCommand(hero, again)
                     : selectFromMenu(180 + 80 * h.battleCol, 100 + 40 * h.battleRow, 6, 15, 4);
    DeedWatch deed(hero);
    int result = DONE; // Esc: the hero passes
    switch (choice) {
    case 0: result = attackCommand(hero); break;
    case 1: result = moveCommand(hero); break;
    case 2: result = attackSpellCommand(hero); break;
    case 3: result = specialMoveCommand(hero); break;
    case 4: result = supportSpellCommand(hero); break;
    case 5: result = itemCommand(); break;
    default: break;
    }
    deed.tell();
    return result;
}

} // namespace

void runPartyTurn()
{
    if (battleOrders) battleOrders->partyTurnBegins();
    for (int hero = 0; hero < partyCount(); ++hero) {
        delay(100);
        int result = DONE;
        bool again = false;
        // Hp and status are read afresh on each pass, and a fainted or sleeping hero counts as
        // DONE without a menu.
        do {
            if (gameQuitting()) return;
            const HeroRecord& h = gameState.heroes[hero];
            bool canAct = h.hp > 0 && h.status != STATUS_ASLEEP;
            // Must be read before result is overwritten; it is false on the first pass because
            // result starts as DONE.
            again = result == AGAIN;
            result = canAct ? runCommand(hero, again) : DONE;
            if (gameQuitting()) return;
            drawBattleView();
        } while (result == AGAIN);
        delay(100);
    }
}

int attackCommand(int hero)
{
    HeroRecord& h = gameState.heroes[hero];
    int t = chooseTarget(hero, h.weapon.reach + 1);
    // chooseTarget also gives -1 on quitting, so this test comes first to keep the message from
    // showing.
    if (gameQuitting()) return DONE;
    if (t == -1) {
        showMessage("093");
        return AGAIN;
    }
    EnemyRecord& foe = enemies[t];
    // Power 10 and attack 15 against defence 20 with a draw of 4 give 9; a result below 1 becomes
    // 1.
    int damage = h.weapon.power + h.attack - foe.defence + randomBelow(10);
    if (damage < 1) damage = 1;
    foe.hp = saturate16(foe.hp - damage);
    // The point is earned by the blow itself, whether or not the foe falls.
    h.experience = cappedAdd(h.experience, 1);

    heroCell(hero) += 1;
    stepPause();
    heroCell(hero) += 1;
    playSound(2);
    stepPause();
    enemyCell(t) += 2;
    stepPause();
    // Takes back the frame steps added above, so both cells hold their earlier values before
    // defeatEnemy runs.
    heroCell(hero) -= 2;
    enemyCell(t) -= 2;
    if (foe.hp <= 0) defeatEnemy(t);
    drawBattleView();
    return DONE;
}

// Waits until a key gives a legal step of one cell. Blocked or unknown keys are ignored and do not
// cost the turn; Esc goes back to the menu.
int moveCommand(int hero)
{
    showMessage("091");
    HeroRecord& h = gameState.heroes[hero];
    for (;;) {
        KeyCode key = battleOrders ? orderedStep() : waitKeyPress();
        if (key == -1 || gameQuitting()) return DONE;
        if (key == KEY_ESC) {
            drawBattleView();
            return AGAIN;
        }
        int col = h.battleCol, row = h.battleRow;
        if (col < 0 || col >= GRID_COLS || row < 0 || row >= GRID_ROWS) continue;
        if (key == KEY_UP && row == 1)
            row = 0;
        else if (key == KEY_DOWN && row == 0)
            row = 1;
        else if (key == KEY_LEFT && col >= 1 && col <= 3)
            col -= 1;
        else if (key == KEY_RIGHT && col >= 0 && col <= 2)
            col += 1;
        else
            continue;
        // An occupied cell, whether by friend or foe, refuses the step and the loop waits for
        // another key.
        if (battleGrid[row][col] != GRID_EMPTY) continue;
        // Clear, move, then draw: heroCell has to be used for the old place before the position
        // changes.
        heroCell(hero) = GRID_EMPTY;
        h.battleCol = static_cast<int8_t>(col);
        h.battleRow = static_cast<int8_t>(row);
        heroCell(hero) = heroFigure(hero);
        drawBattleView();
        return DONE;
    }
}
