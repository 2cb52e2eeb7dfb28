// targetCursor.cpp -- the frame the player moves over the grid to pick an enemy.
#include <cstdlib>
#include <string>

#include "battle/battle.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "core/speech.h"
#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "widgets/widgets.h"

namespace {

// The frame is 40 pixels square, while columns are 80 apart and rows 40: column 2, row 1 spans 361
// to 401 across and 120 to 160 down.
void drawCursor(int col, int row)
{
    if (gameQuitting()) return;
    drawFrame(VISIBLE, 201 + 80 * col, 80 + 40 * row, 241 + 80 * col, 120 + 40 * row, 4);
}

void speakCell(int col, int row)
{
    if (speechOn) speak(battleCellText(col, row));
}

} // namespace

// Returns the lowest matching slot, or -1. Slots without hp are passed over, so a fallen enemy's
// old position cannot be targeted.
int livingEnemyAt(int col, int row)
{
    for (int k = 0; k < ENEMY_SLOTS; ++k)
        if (enemies[k].battleCol == col && enemies[k].battleRow == row && enemies[k].hp > 0)
            return k;
    return -1;
}

// Columns are spoken from 1. A living enemy is named before any hero, and a cell with only a
// fainted hero is called empty.
std::string battleCellText(int col, int row)
{
    std::string text = T(row == 0 ? "윗줄 " : "아랫줄 ") + std::to_string(col + 1) + T("칸: ");
    int k = livingEnemyAt(col, row);
    if (k >= 0) return text + T("적, 체력 ") + std::to_string(enemies[k].hp);
    for (int h = 0; h < partyCount(); ++h) {
        const HeroRecord& hero = gameState.heroes[h];
        if (hero.battleCol == col && hero.battleRow == row && hero.hp > 0) {
            char name[sizeof hero.name + 1];
            copyName(name, hero.name, sizeof hero.name);
            return text + name + T(", 체력 ") + std::to_string(hero.hp);
        }
    }
    return text + T("비어 있다");
}

// Returns an enemy slot, or -1 both for a cell without a living enemy and for quitting, so callers
// check gameQuitting first.
int chooseTarget(int hero, int reach)
{
    if (battleOrders) return orderedEnemy(hero, reach);
    showMessage("092");
    const int home = gameState.heroes[hero].battleCol;
    int col = home, row = gameState.heroes[hero].battleRow;
    drawCursor(col, row);
    speakCell(col, row);
    for (;;) {
        KeyCode key = waitKeyPress();
        if (key == -1 || gameQuitting()) return -1;
        if (key == KEY_UP && row - 1 >= 0) row -= 1;
        if (key == KEY_DOWN && row + 1 <= 1) row += 1;
        // Reach is measured from the hero's column, not from the cursor: from column 3 with reach
        // 2 the cursor gets to column 1 but not 0. Rows are not limited by reach.
        if (key == KEY_LEFT && col - 1 >= 0 && std::abs(home - (col - 1)) <= reach) col -= 1;
        if (key == KEY_RIGHT && col + 1 <= 3 && std::abs(home - (col + 1)) <= reach) col += 1;
        loopDelay(100);
        // Redrawing the view wipes the old frame before the new one is drawn.
        drawBattleView();
        drawCursor(col, row);
        // Enter does not move the cursor, so its cell has already been spoken.
        if (key != KEY_ENTER) speakCell(col, row);
        if (key == KEY_ENTER) break;
    }
    // No cancel key: a cell without a living enemy gives up.
    return livingEnemyAt(col, row);
}
