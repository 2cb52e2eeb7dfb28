// placeEntry.cpp -- going into a place at its entry cell, and the way back out.
#include "core/gameState.h"
#include "world/world.h"

void putAtPlaceEntry(int map)
{
    gameState.mapNumber = static_cast<int8_t>(map);
    gameState.posX = PLACE_ENTRY_X;
    gameState.posY = PLACE_ENTRY_Y;
}

void rememberWayBack()
{
    gameState.returnMap = gameState.mapNumber;
    gameState.returnX = gameState.posX;
    gameState.returnY = gameState.posY;
}

// The way back comes from the state; one that leads off every map (a
// damaged save) is not taken.
bool takeWayBack()
{
    if (!isPlace(gameState.returnMap, gameState.returnX, gameState.returnY)) return false;
    gameState.mapNumber = gameState.returnMap;
    gameState.posX = gameState.returnX;
    gameState.posY = gameState.returnY;
    return true;
}
