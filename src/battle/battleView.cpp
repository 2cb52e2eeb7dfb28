// battleView.cpp -- the battle screen: ground, figures on the grid, overlay, hero panels.
#include <cstdio>
#include <cstring>

#include "battle/battle.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "display/display.h"
#include "widgets/widgets.h"

namespace {

void drawGrid()
{
    for (int c = 0; c < GRID_COLS; ++c) {
        // Row 1 after row 0 of the same column: the nearer figure overlaps.
        for (int r = 0; r < GRID_ROWS; ++r) {
            int32_t n = battleGrid[r][c];
            if (n == GRID_EMPTY || n < 0) continue;
            drawSprite(battleSprites, n, 221 + 80 * c, r == 0 ? 122 : 162);
        }
    }
}

void drawHeroPanel(int h)
{
    const HeroRecord& hero = gameState.heroes[h];
    int x = 120 * h;
    drawPanel(BACK, 91 + x, 200, 191 + x, 220, 5, 1);
    drawPanel(BACK, 91 + x, 232, 191 + x, 290, 5, 1);
    char name[sizeof hero.name + 1];
    std::memcpy(name, hero.name, sizeof hero.name);
    name[sizeof hero.name] = '\0';
    drawText(BACK, 113 + x, 202, name, 0);
    char line[32];
    std::snprintf(line, sizeof line, "HP : %3d/%3d", hero.hp, hero.hpMax);
    drawText(BACK, 93 + x, 235, line, 15);
    std::snprintf(line, sizeof line, "MP : %3d/%3d", hero.mp, hero.mpMax);
    drawText(BACK, 93 + x, 254, line, 15);
    std::snprintf(line, sizeof line, "AP : %3d/%3d", hero.ap, hero.apMax);
    drawText(BACK, 93 + x, 271, line, 15);
}

} // namespace

void drawBattleView()
{
    // After a quit the devices are gone; nothing may be drawn any more.
    if (!display || !display->ready() || gameQuitting()) return;
    display->clearSurface(BACK, 0);
    int ground = gameState.mapNumber < 8 ? 1 : 0;
    drawSprite(frameSprites, ground, 241, 172);
    drawSprite(frameSprites, ground, 401, 172);
    drawGrid();
    drawSprite(frameSprites, 2, 320, 480);
    for (int h = 0; h < partyCount(); ++h)
        drawHeroPanel(h);
    bool keepNote = noteToKeep();
    if (keepNote) drawKeptNote(BACK);
    display->present();
    if (keepNote) noteKeptThroughPresent();
}
