// encounters.cpp -- random encounters on a step: which enemies, how many.
#include "battle/battle.h"
#include "input/input.h"
#include "shell/gameState.h"
#include "shell/shell.h"
#include "world/world.h"

namespace {

struct EncounterRow {
    int choices;   // number of types, 0 = no encounters on the map
    int types[4];  // enemy types, all equally likely
};

EncounterRow encounterRow(int mapNumber)
{
    switch (mapNumber) {
    case 0: case 1: case 2: case 3: return {3, {7, 8, 9}};
    case 4: case 6: case 7: return {4, {3, 4, 5, 6}};
    case 5: return {2, {1, 2}};
    case 8: return {3, {1, 2, 6}};
    case 19: return {3, {1, 5, 6}};
    case 20: return {3, {10, 14, 15}};
    case 21: return {3, {11, 18, 19}};
    case 22: return {3, {10, 11, 15}};
    case 23: return {2, {10, 12}};
    case 24: return {3, {10, 13, 17}};
    case 25: return {4, {18, 19, 20, 21}};
    default: return {0, {}};
    }
}

} // namespace

void rollEncounter()
{
    EncounterRow row = encounterRow(gameState.mapNumber);
    if (row.choices > 0) {
        // The type is drawn before the count; a recorded game relies on it.
        int type = row.types[randomBelow(row.choices)];
        int count = randomBelow(5);
        runBattle(static_cast<int8_t>(type), static_cast<int8_t>(count));
    }
    if (gameQuitting()) return;
    // Heroes put to sleep wake once a random encounter is over.
    for (int h = 0; h < battlePartySize(); ++h)
        if (gameState.heroes[h].status == 2) gameState.heroes[h].status = 0;
    drawFieldView();
}
