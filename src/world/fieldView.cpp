// fieldView.cpp -- the isometric 17x17 diamond around the hero, drawn and presented.
#include "display/display.h"
#include "shell/gameState.h"
#include "shell/shell.h"
#include "world/world.h"

namespace {

// Draws the square of cells around the hero as a diamond on the back surface, lays the frame
// sprite over it and presents the result. Cells are taken row by row, so those higher on the
// screen are drawn before the ones that may overlap them. The map position in gameState is the
// view's corner, which keeps the hero at cell 8, 8.
constexpr int ORIGIN_X = 320;
constexpr int GROUND_Y = 60;
constexpr int FIGURE_Y = 58; // figures stand 2 pixels above their tile's anchor
constexpr int HALF_CELL_X = 16;
constexpr int HALF_CELL_Y = 8;
constexpr int HERO_CELL = 8;
constexpr int OVERLAY_FRAME = 2;

// Poses 4..7 are the mirror images of frames 0..3.
void drawFigure(int base, int pose, int x, int y)
{
    if (pose < 4)
        drawSprite(characterSprites, base + pose, x, y);
    else
        drawSpriteMirrored(characterSprites, base + pose - 4, x, y);
}

void drawCell(int i, int j)
{
    int column = gameState.posX + j;
    int row = gameState.posY + i;
    // Near an edge the view reaches past the map; those cells keep the cleared colour 0.
    if (column < 0 || column >= MAP_SIDE || row < 0 || row >= MAP_SIDE) return;
    int index = row * MAP_SIDE + column;
    int ground = fieldMap.groundLayer[index];
    int object = fieldMap.objectLayer[index];
    // For the hero's cell this gives x = 320, with the ground at y = 188 and the figure at 186.
    int x = (j - i) * HALF_CELL_X + ORIGIN_X;
    if (ground >= 0) drawSprite(landSprites, ground, x, (i + j) * HALF_CELL_Y + GROUND_Y);
    int y = (i + j) * HALF_CELL_Y + FIGURE_Y;
    if (object >= FIRST_CHARACTER)
        for (const NpcRecord& npc : fieldMap.npcs)
            if (npc.id == object) drawFigure(npc.spriteBase, npc.pose, x, y);
    if (i == HERO_CELL && j == HERO_CELL) drawFigure(0, gameState.facing, x, y);
}

} // namespace

void drawFieldView()
{
    if (display == nullptr) return;
    display->clearSurface(BACK, 0);
    for (int i = 0; i < VIEW_SIDE; ++i)
        for (int j = 0; j < VIEW_SIDE; ++j)
            drawCell(i, j);
    drawSprite(frameSprites, OVERLAY_FRAME, ORIGIN_X, 480);
    display->present();
}
