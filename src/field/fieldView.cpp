// fieldView.cpp -- the isometric 17x17 diamond around the hero, drawn and presented.
#include <cstring>
#include <iterator>

#include "core/gameState.h"
#include "display/display.h"
#include "field/field.h"
#include "widgets/widgets.h"

namespace {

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

// The layers' index of view cell (i, j), or -1 when it lies off the map.
int viewCellIndex(int i, int j)
{
    int column = gameState.posX + j;
    int row = gameState.posY + i;
    return insideLayers(column, row) ? row * MAP_SIDE + column : -1;
}

void drawCell(int i, int j)
{
    int index = viewCellIndex(i, j);
    if (index < 0) return;
    int ground = fieldMap.groundLayer[index];
    int object = fieldMap.objectLayer[index];
    int x = (j - i) * HALF_CELL_X + ORIGIN_X;
    if (ground >= 0) drawSprite(landSprites, ground, x, (i + j) * HALF_CELL_Y + GROUND_Y);
    int y = (i + j) * HALF_CELL_Y + FIGURE_Y;
    if (object >= FIRST_CHARACTER)
        for (const NpcRecord& npc : fieldMap.npcs)
            if (npc.id == object) drawFigure(npc.spriteBase, npc.pose, x, y);
    if (i == HERO_CELL && j == HERO_CELL) drawFigure(0, gameState.facing, x, y);
}

// Everything a field frame is drawn from: only what is in sight, so a
// character walking out of sight leaves the frame as it was. The game draws
// the field every pass, 60 times a second, mostly onto an unchanged view:
// once both surfaces hold the frame these inputs give, and nothing has
// touched them since, the next present can exchange them as they are.
struct ViewInputs {
    int8_t ground[VIEW_SIDE * VIEW_SIDE];
    int8_t object[VIEW_SIDE * VIEW_SIDE];
    NpcRecord npcs[std::size(FieldMap{}.npcs)]; // of characters in view; the others cleared
    int8_t posX, posY, facing;
    const SpriteSet* sets[3];
    DisplayDevice* device;
    bool keptNote; // a note stays over the frame

    bool operator==(const ViewInputs& other) const
    {
        return std::memcmp(ground, other.ground, sizeof ground) == 0 &&
               std::memcmp(object, other.object, sizeof object) == 0 &&
               std::memcmp(npcs, other.npcs, sizeof npcs) == 0 && posX == other.posX &&
               posY == other.posY && facing == other.facing && sets[0] == other.sets[0] &&
               sets[1] == other.sets[1] && sets[2] == other.sets[2] && device == other.device &&
               keptNote == other.keptNote;
    }
};

struct LastFrame {
    ViewInputs inputs;
    uint32_t generationAfter = 0; // the display's generation right after it was presented
    int presentedInARow = 0;      // 0: none; 1: on the visible surface; 2: on both
};

LastFrame lastFrame;

ViewInputs currentInputs()
{
    ViewInputs now;
    std::memset(now.npcs, 0, sizeof now.npcs);
    for (int i = 0; i < VIEW_SIDE; ++i)
        for (int j = 0; j < VIEW_SIDE; ++j) {
            int index = viewCellIndex(i, j);
            int8_t ground = index < 0 ? 0 : fieldMap.groundLayer[index];
            int8_t object = index < 0 ? 0 : fieldMap.objectLayer[index];
            now.ground[i * VIEW_SIDE + j] = ground;
            now.object[i * VIEW_SIDE + j] = object;
            if (object < FIRST_CHARACTER) continue;
            for (size_t k = 0; k < std::size(fieldMap.npcs); ++k)
                if (fieldMap.npcs[k].id == object) now.npcs[k] = fieldMap.npcs[k];
        }
    now.posX = gameState.posX;
    now.posY = gameState.posY;
    now.facing = gameState.facing;
    now.sets[0] = landSprites;
    now.sets[1] = characterSprites;
    now.sets[2] = frameSprites;
    now.device = display;
    now.keptNote = noteToKeep();
    return now;
}

void composeView()
{
    display->clearSurface(BACK, 0);
    for (int i = 0; i < VIEW_SIDE; ++i)
        for (int j = 0; j < VIEW_SIDE; ++j)
            drawCell(i, j);
    drawSprite(frameSprites, OVERLAY_FRAME, ORIGIN_X, 480);
}

} // namespace

void forgetLastFrameForTests()
{
    lastFrame = LastFrame{};
}

void drawFieldView()
{
    drawFieldViewFor(1);
}

int drawFieldViewFor(int standingRefreshes)
{
    if (display == nullptr) return 1;
    ViewInputs now = currentInputs();
    bool same = lastFrame.presentedInARow > 0 && displayGeneration() == lastFrame.generationAfter &&
                now == lastFrame.inputs;
    if (same) {
        // The frame is on the visible surface; after its second present the
        // back one holds it too, before that a copy is cheaper than drawing it.
        if (lastFrame.presentedInARow < 2) display->copyVisibleToBack();
        display->presentUnchanged(standingRefreshes);
        if (now.keptNote) noteKeptThroughPresent();
        lastFrame.presentedInARow = 2;
        lastFrame.generationAfter = displayGeneration();
        return standingRefreshes;
    }
    composeView();
    if (now.keptNote) drawKeptNote(BACK);
    display->present();
    if (now.keptNote) noteKeptThroughPresent();
    lastFrame.presentedInARow = 1;
    lastFrame.inputs = now;
    lastFrame.generationAfter = displayGeneration();
    return 1;
}
