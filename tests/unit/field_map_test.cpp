// Loading maps and their characters, and the two cell queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/gameState.h"
#include "field/field.h"
#include "scratchDir.h"

namespace {

std::string layer(char fill)
{
    return std::string(MAP_CELLS, fill);
}

// 27 blocks of 20 records; `records` are written into the block of `map`.
std::string npcFile(int map, const std::string& records)
{
    std::string file(27 * 200, '\0');
    file.replace(map * 200, records.size(), records);
    return file;
}

std::string npc(int x, int y, int id, int pose = 0, int base = 16)
{
    const char bytes[10] = {
        static_cast<char>(x),    static_cast<char>(y),  60, 60, 1, 1, static_cast<char>(pose),
        static_cast<char>(base), static_cast<char>(id), 0};
    return std::string(bytes, 10);
}

void put(const ScratchDir& dir, const std::string& name, const std::string& bytes)
{
    dir.write(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

int8_t cell(int column, int row)
{
    return fieldMap.objectLayer[row * MAP_SIDE + column];
}

void selectMap(int map)
{
    std::memset(&gameState, 0, sizeof gameState);
    gameState.mapNumber = static_cast<int8_t>(map);
}

} // namespace

TEST(LoadMap, PicksTheFileAndOffsetOfEachMap)
{
    ScratchDir dir;
    std::string ground, objects;
    for (int region = 0; region < 8; ++region) {
        ground += layer(static_cast<char>(region + 1));
        objects += layer(static_cast<char>(region + 11));
    }
    put(dir, "field.dta", ground);
    put(dir, "field.ojt", objects);
    put(dir, "1.dta", layer(41));
    put(dir, "1.ojt", layer(42));
    put(dir, "18.dta", layer(43));
    put(dir, "18.ojt", layer(44));
    put(dir, "npc.dta", npcFile(0, ""));
    struct Case {
        int map;
        int ground, object;
    };
    for (Case c : {Case{0, 1, 11}, Case{7, 8, 18}, Case{9, 41, 42}, Case{26, 43, 44}}) {
        selectMap(c.map);
        loadMap();
        EXPECT_EQ(fieldMap.groundLayer[0], c.ground) << c.map;
        EXPECT_EQ(fieldMap.groundLayer[MAP_CELLS - 1], c.ground) << c.map;
        EXPECT_EQ(fieldMap.objectLayer[MAP_CELLS - 1], c.object) << c.map;
    }
}

TEST(LoadMap, MissingOrShortFilesLeaveAFreeEmptyMap)
{
    ScratchDir dir;
    put(dir, "0.dta", layer(3));
    put(dir, "0.ojt", layer(4).substr(0, MAP_CELLS - 1)); // one byte short
    put(dir, "field.dta", layer(3));                      // region 0 only
    put(dir, "field.ojt", layer(4));
    put(dir, "npc.dta", std::string(100, '\x5')); // short: not even one block
    for (int map : {8, 1, 2, 20, -1, 27, 100}) {
        std::memset(&fieldMap, 0x7F, sizeof fieldMap); // garbage from an earlier map
        selectMap(map);
        loadMap();
        for (int i = 0; i < MAP_CELLS; ++i) {
            ASSERT_EQ(fieldMap.groundLayer[i], 0) << map;
            ASSERT_EQ(fieldMap.objectLayer[i], 0) << map;
        }
        for (const NpcRecord& n : fieldMap.npcs)
            ASSERT_EQ(n.id, 0) << map;
    }
}

TEST(LoadMap, PlacesCharactersAndTakesJoinedOnesOff)
{
    ScratchDir dir;
    std::string objects = layer(0);
    objects[12 * MAP_SIDE + 10] = 9; // the joined hero stands on an entrance
    put(dir, "3.dta", layer(1));
    put(dir, "3.ojt", objects);
    const std::string records = npc(10, 12, 80) + npc(5, 5, 50) + npc(20, 21, 68) +
                                npc(30, 31, 121) + npc(40, 41, 62) + npc(70, 3, 90) +
                                npc(3, -2, 91) + npc(6, 6, 63);
    put(dir, "npc.dta", npcFile(11, records));
    selectMap(11);
    gameState.eventFlags[24] = 1; // 80 has joined
    gameState.eventFlags[26] = 1; // 121 has joined
    loadMap();
    EXPECT_EQ(fieldMap.npcs[0].id, 0);
    EXPECT_EQ(cell(10, 12), 9);  // the cell keeps what the map holds
    EXPECT_EQ(cell(5, 5), 0);    // a record with code 50 is no character
    EXPECT_EQ(cell(20, 21), 68); // flag 25 not set
    EXPECT_EQ(cell(30, 31), 0);
    EXPECT_EQ(cell(40, 41), 62);
    EXPECT_EQ(fieldMap.npcs[4].under, 0);
    // Records pointing outside the layers are dropped instead of writing there.
    EXPECT_EQ(fieldMap.npcs[5].id, 0);
    EXPECT_EQ(fieldMap.npcs[6].id, 0);
    EXPECT_EQ(cell(6, 6), 63);

    // Loading again puts wandered characters back and keeps `under` right.
    fieldMap.objectLayer[41 * MAP_SIDE + 40] = 0;
    gameState.eventFlags[24] = 0;
    loadMap();
    EXPECT_EQ(cell(40, 41), 62);
    EXPECT_EQ(cell(10, 12), 80);
    EXPECT_EQ(fieldMap.npcs[0].under, 9);
}

TEST(CellQueries, FrontCellAndFreeCells)
{
    std::memset(&fieldMap, 0, sizeof fieldMap);
    selectMap(0);
    gameState.posX = 10;
    gameState.posY = 20;
    const int front[8][2] = {{18, 29}, {18, 29}, {18, 27}, {18, 27},
                             {19, 28}, {19, 28}, {17, 28}, {17, 28}};
    for (int facing = 0; facing < 8; ++facing) {
        gameState.facing = static_cast<int8_t>(facing);
        fieldMap.objectLayer[front[facing][1] * MAP_SIDE + front[facing][0]] =
            static_cast<int8_t>(100 + facing);
        EXPECT_EQ(objectInFront(), 100 + facing) << facing;
    }
    EXPECT_FALSE(isCellFree(18, 28)); // the hero's own cell, though it holds 0
    EXPECT_TRUE(isCellFree(18, 30));
    EXPECT_FALSE(isCellFree(18, 29));
    for (auto [c, r] : {std::pair{-1, 5}, {5, -1}, {67, 5}, {5, 67}}) {
        EXPECT_FALSE(isCellFree(c, r));
        objectAt(c, r) = 0; // a write beyond the layers goes nowhere
        EXPECT_NE(objectAt(c, r), 0);
    }
}
