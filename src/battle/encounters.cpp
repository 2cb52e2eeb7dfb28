// encounters.cpp -- random encounters on a step: which enemies, how many.
#include "battle/battle.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "field/field.h"
#include "input/input.h"

namespace {

struct EncounterRow {
    int choices;  // number of types, 0 = no encounters on the map
    int types[4]; // enemy types, all equally likely
};

// By mapNumber; the villages and houses (9..18) and maps from 26 on have none.
constexpr EncounterRow NO_ENCOUNTERS = {0, {}};
// clang-format off
constexpr EncounterRow ENCOUNTERS[26] = {
    {3, {7, 8, 9}}, {3, {7, 8, 9}}, {3, {7, 8, 9}}, {3, {7, 8, 9}},     // 0..3
    {4, {3, 4, 5, 6}}, {2, {1, 2}}, {4, {3, 4, 5, 6}}, {4, {3, 4, 5, 6}}, // 4..7
    {3, {1, 2, 6}},                                                     // 8
    NO_ENCOUNTERS, NO_ENCOUNTERS, NO_ENCOUNTERS, NO_ENCOUNTERS, NO_ENCOUNTERS,
    NO_ENCOUNTERS, NO_ENCOUNTERS, NO_ENCOUNTERS, NO_ENCOUNTERS, NO_ENCOUNTERS, // 9..18
    {3, {1, 5, 6}}, {3, {10, 14, 15}}, {3, {11, 18, 19}}, {3, {10, 11, 15}},   // 19..22
    {2, {10, 12}}, {3, {10, 13, 17}}, {4, {18, 19, 20, 21}},                 // 23..25
};
// clang-format on

EncounterRow encounterRow(int mapNumber)
{
    return mapNumber >= 0 && mapNumber < 26 ? ENCOUNTERS[mapNumber] : NO_ENCOUNTERS;
}

} // namespace

int encounterTypes(int mapNumber, int types[4])
{
    EncounterRow row = encounterRow(mapNumber);
    for (int i = 0; i < row.choices; ++i)
        types[i] = row.types[i];
    return row.choices;
}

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
    for (int h = 0; h < partyCount(); ++h)
        if (gameState.heroes[h].status == STATUS_ASLEEP) gameState.heroes[h].status = STATUS_NORMAL;
    drawFieldView();
}
