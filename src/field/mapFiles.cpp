// mapFiles.cpp -- loading the current map and its characters, and the cell queries.
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/gameState.h"
#include "field/field.h"

FieldMap fieldMap;

namespace {

constexpr int FIELD_REGIONS = 8;
constexpr int NPC_COUNT = 20;
constexpr int NPC_BLOCK = NPC_COUNT * static_cast<int>(sizeof(NpcRecord));
constexpr int OBSTACLE = 1;

// Characters who joined the party leave every map: (code, flag).
struct Joined {
    int code;
    StoryFlag flag;
};
constexpr Joined JOINED[] = {{80, FLAG_JOINED_80}, {68, FLAG_JOINED_68}, {121, FLAG_JOINED_121}};

} // namespace

bool insideLayers(int column, int row)
{
    return column >= 0 && column < MAP_SIDE && row >= 0 && row < MAP_SIDE;
}

namespace {

// Both layers, or neither: a half-read map would let the hero walk through
// walls or stand in the dark, so a missing or short file leaves the map free
// and empty.
void readLayers(int map)
{
    std::string ground, objects;
    long offset = 0;
    if (map < FIELD_REGIONS) {
        ground = "field.dta";
        objects = "field.ojt";
        offset = static_cast<long>(map) * MAP_CELLS;
    } else {
        ground = std::to_string(map - FIELD_REGIONS) + ".dta";
        objects = std::to_string(map - FIELD_REGIONS) + ".ojt";
    }
    if (!readFileRange(dataFile(ground), offset, fieldMap.groundLayer, MAP_CELLS) ||
        !readFileRange(dataFile(objects), offset, fieldMap.objectLayer, MAP_CELLS)) {
        std::memset(fieldMap.groundLayer, 0, MAP_CELLS);
        std::memset(fieldMap.objectLayer, 0, MAP_CELLS);
    }
}

void placeCharacters()
{
    for (NpcRecord& npc : fieldMap.npcs) {
        for (const auto& joined : JOINED)
            if (npc.id == joined.code && storyFlag(joined.flag)) npc.id = 0;
        if (npc.id < FIRST_CHARACTER) continue;
        // A record that points outside the layers cannot stand anywhere.
        if (!insideLayers(npc.x, npc.y)) {
            npc.id = 0;
            continue;
        }
        npc.under = objectAt(npc.x, npc.y);
        objectAt(npc.x, npc.y) = npc.id;
    }
}

} // namespace

void loadMap()
{
    std::memset(&fieldMap, 0, sizeof fieldMap);
    int map = gameState.mapNumber;
    if (map < 0 || map >= MAP_COUNT) return;
    readLayers(map);
    if (!readFileRange(dataFile("npc.dta"), static_cast<long>(map) * NPC_BLOCK, fieldMap.npcs,
                       NPC_BLOCK))
        std::memset(fieldMap.npcs, 0, sizeof fieldMap.npcs);
    placeCharacters();
}

int8_t& objectAt(int column, int row)
{
    // Cells beyond the layers read as a wall, and what is written there is lost.
    static int8_t outside;
    if (!insideLayers(column, row)) {
        outside = OBSTACLE;
        return outside;
    }
    return fieldMap.objectLayer[row * MAP_SIDE + column];
}

int8_t objectInFront()
{
    static const int offsets[4][2] = {{8, 9}, {8, 7}, {9, 8}, {7, 8}};
    const int* d = offsets[(gameState.facing & 7) / 2];
    return objectAt(gameState.posX + d[0], gameState.posY + d[1]);
}

bool isCellFree(int column, int row)
{
    if (column == gameState.posX + 8 && row == gameState.posY + 8) return false;
    return insideLayers(column, row) && objectAt(column, row) == EMPTY_CELL;
}
