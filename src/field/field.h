// field.h -- the map and the field view: what the game folders draw and ask of the ground.
#pragma once

#include <cstdint>

#include "core/gameState.h"

constexpr int MAP_SIDE = 67;
constexpr int VIEW_SIDE = 17;
constexpr int MAP_CELLS = MAP_SIDE * MAP_SIDE;
constexpr int EMPTY_CELL = 0;
constexpr int FIRST_CHARACTER = 62;
constexpr int LAST_CHARACTER = 121;
// What an object code stands for beyond a wall: a way into another map
// (8..23) or the way back out (24), a cell a search answers (30..47: the
// even codes are locked doors), a character.
constexpr int FIRST_ENTRANCE = 8;
constexpr int EXIT_OBJECT = 24;
constexpr int FIRST_SEARCHABLE = 30, LAST_SEARCHABLE = 47;
inline bool isWayInOrOut(int code)
{
    return code >= FIRST_ENTRANCE && code <= EXIT_OBJECT;
}
inline bool isSearchable(int code)
{
    return code >= FIRST_SEARCHABLE && code <= LAST_SEARCHABLE;
}
inline bool isCharacter(int code)
{
    return code >= FIRST_CHARACTER && code <= LAST_CHARACTER;
}

#pragma pack(push, 1)
struct NpcRecord {
    int8_t x, y;
    int8_t xLimit, yLimit;
    int8_t xFloor, yFloor;
    int8_t pose;
    int8_t spriteBase;
    int8_t id;
    int8_t under;
};
#pragma pack(pop)
static_assert(sizeof(NpcRecord) == 10);

struct FieldMap {
    int8_t groundLayer[MAP_CELLS];
    int8_t objectLayer[MAP_CELLS];
    NpcRecord npcs[20];
};

extern FieldMap fieldMap;

// Map model
void loadMap();
int8_t objectInFront();
bool isCellFree(int column, int row);
bool insideLayers(int column, int row); // a cell of the map's layers
int8_t& objectAt(int column, int row);

// Field view
void drawFieldView();
// The same, for a caller that knows the next `standingRefreshes` - 1 passes
// would draw nothing new: when the view stands unchanged it is presented for
// all of them with one wait. Returns the refreshes presented (1 when the view
// was drawn anew, and so the passes after it must still run).
int drawFieldViewFor(int standingRefreshes);
// Tests only: no frame was presented before, so the next one is drawn anew.
void forgetLastFrameForTests();
