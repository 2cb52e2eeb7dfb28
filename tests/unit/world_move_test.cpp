// The hero's steps, turns, map crossings and poison, and the wandering characters.
#include <gtest/gtest.h>

#include <cstring>

#include "core/gameState.h"
#include "input/input.h"
#include "world/world.h"

namespace {

// An open map with the hero's view at (20, 20): he stands on (28, 28).
void openWorld(int map = 3)
{
    std::memset(&gameState, 0, sizeof gameState);
    std::memset(&fieldMap, 0, sizeof fieldMap);
    gameState.mapNumber = static_cast<int8_t>(map);
    gameState.posX = 20;
    gameState.posY = 20;
    resetRandom(); // the first draws of the fixed sequence meet no enemy
}

void wall(int column, int row)
{
    fieldMap.objectLayer[row * MAP_SIDE + column] = 5;
}

} // namespace

TEST(MoveHero, StepsAndTurnsPerKey)
{
    struct Case {
        int key;
        int startFacing;
        int wallX, wallY; // the cell the key tests
        int dx, dy;
        int facing;
    };
    const Case cases[] = {
        {KEY_UP, 0, 28, 27, 0, -1, 2},   {KEY_PGUP, 2, 28, 27, 0, -1, 3},
        {KEY_DOWN, 3, 28, 29, 0, 1, 0},  {KEY_END, 0, 28, 29, 0, 1, 1},
        {KEY_LEFT, 7, 27, 28, -1, 0, 6}, {KEY_HOME, 6, 27, 28, -1, 0, 7},
        {KEY_RIGHT, 5, 29, 28, 1, 0, 4}, {KEY_PGDN, 4, 29, 28, 1, 0, 5},
    };
    for (const Case& c : cases) {
        openWorld();
        gameState.facing = static_cast<int8_t>(c.startFacing);
        moveHero(c.key);
        EXPECT_EQ(gameState.posX, 20 + c.dx) << c.key;
        EXPECT_EQ(gameState.posY, 20 + c.dy) << c.key;
        EXPECT_EQ(gameState.facing, c.facing) << c.key;

        // The same key against a wall turns the hero without moving him.
        openWorld();
        gameState.facing = static_cast<int8_t>(c.startFacing);
        wall(c.wallX, c.wallY);
        moveHero(c.key);
        EXPECT_EQ(gameState.posX, 20) << c.key;
        EXPECT_EQ(gameState.posY, 20) << c.key;
        EXPECT_EQ(gameState.facing, c.facing) << c.key;
    }
}

TEST(MoveHero, WalkingIntoAWallAlternatesFramesAndStillPoisons)
{
    openWorld();
    gameState.facing = 2;
    gameState.partySize = 1;
    gameState.heroes[0].hp = 5;
    gameState.heroes[0].status = 1;
    wall(28, 29);
    moveHero(KEY_DOWN);
    EXPECT_EQ(gameState.facing, 0);
    moveHero(KEY_DOWN);
    EXPECT_EQ(gameState.facing, 1);
    EXPECT_EQ(gameState.posY, 20);
    EXPECT_EQ(+gameState.heroes[0].hp, 3); // + reads the packed field as a plain value
}

TEST(MoveHero, CrossesEdgesIntoNeighbouringMaps)
{
    struct Case {
        int map, posX, posY, key;
        int newMap, newX, newY;
    };
    const Case cases[] = {
        {2, 50, 30, KEY_RIGHT, 3, 1, 30},
        {3, 0, 30, KEY_LEFT, 2, 49, 30},
        {2, 30, 50, KEY_DOWN, 4, 30, 1},
        {4, 30, 0, KEY_UP, 2, 30, 49},
        // Edges that lead to no map hold the hero like a wall.
        {0, 0, 30, KEY_LEFT, 0, 0, 30},
        {1, 30, 0, KEY_UP, 1, 30, 0},
        {26, 50, 30, KEY_RIGHT, 26, 50, 30},
        {25, 30, 50, KEY_DOWN, 25, 30, 50},
    };
    for (const Case& c : cases) {
        openWorld(c.map);
        gameState.posX = static_cast<int8_t>(c.posX);
        gameState.posY = static_cast<int8_t>(c.posY);
        gameState.partySize = 1;
        gameState.heroes[0].hp = 10;
        gameState.heroes[0].status = 1;
        moveHero(c.key);
        EXPECT_EQ(gameState.mapNumber, c.newMap) << c.map << " key " << c.key;
        EXPECT_EQ(gameState.posX, c.newX) << c.map << " key " << c.key;
        EXPECT_EQ(gameState.posY, c.newY) << c.map << " key " << c.key;
        // A crossing takes no poison damage; a refused one is an ordinary bump.
        EXPECT_EQ(+gameState.heroes[0].hp, c.newMap == c.map ? 9 : 10) << c.map;
    }
}

TEST(MoveHero, PoisonFaintsOnlyThePartysPoisonedHeroes)
{
    openWorld();
    gameState.partySize = 3;
    HeroRecord* h = gameState.heroes;
    h[0].hp = 1, h[0].status = 1; // poisoned, about to faint
    h[1].hp = 0, h[1].status = 3; // already fainted
    h[2].hp = 7, h[2].status = 0; // healthy
    h[3].hp = 1, h[3].status = 1; // not in the party
    moveHero(KEY_UP);
    EXPECT_EQ(+h[0].hp, 0);
    EXPECT_EQ(h[0].status, 3);
    EXPECT_EQ(+h[1].hp, 0);
    EXPECT_EQ(h[1].status, 3);
    EXPECT_EQ(+h[2].hp, 7);
    EXPECT_EQ(h[2].status, 0);
    EXPECT_EQ(+h[3].hp, 1);
    EXPECT_EQ(h[3].status, 1);
}

namespace {

NpcRecord& placeNpc(int k, int id, int x, int y, int xFloor, int yFloor, int xLimit, int yLimit)
{
    NpcRecord& npc = fieldMap.npcs[k];
    npc = NpcRecord{};
    npc.x = static_cast<int8_t>(x), npc.y = static_cast<int8_t>(y);
    npc.xFloor = static_cast<int8_t>(xFloor), npc.yFloor = static_cast<int8_t>(yFloor);
    npc.xLimit = static_cast<int8_t>(xLimit), npc.yLimit = static_cast<int8_t>(yLimit);
    npc.id = static_cast<int8_t>(id);
    fieldMap.objectLayer[y * MAP_SIDE + x] = npc.id;
    return npc;
}

int objectCount(int id)
{
    int n = 0;
    for (int8_t cell : fieldMap.objectLayer)
        n += cell == id;
    return n;
}

} // namespace

TEST(WanderNpcs, StaysInsideItsOpenBoxAndOffOccupiedCells)
{
    openWorld();
    // Box: x in 25..29, y in 25..29 (open limits 24 and 30). The hero stands on
    // (28, 28); another character at (26, 26) and a wall at (27, 25).
    NpcRecord& walker = placeNpc(0, 90, 27, 27, 24, 24, 30, 30);
    placeNpc(1, 61, 26, 26, 0, 0, 66, 66); // not a character: never moves
    wall(27, 25);
    bool moved = false;
    for (int n = 0; n < 400; ++n) {
        wanderNpcs();
        ASSERT_GT(walker.x, 24);
        ASSERT_LT(walker.x, 30);
        ASSERT_GT(walker.y, 24);
        ASSERT_LT(walker.y, 30);
        ASSERT_FALSE(walker.x == 28 && walker.y == 28);
        ASSERT_FALSE(walker.x == 26 && walker.y == 26);
        ASSERT_FALSE(walker.x == 27 && walker.y == 25);
        ASSERT_EQ(fieldMap.objectLayer[walker.y * MAP_SIDE + walker.x], 90);
        ASSERT_EQ(objectCount(90), 1);
        ASSERT_EQ(walker.under, 0);
        moved |= walker.x != 27 || walker.y != 27;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(fieldMap.npcs[1].x, 26);
    EXPECT_EQ(fieldMap.npcs[1].pose, 0);
    EXPECT_EQ(fieldMap.objectLayer[25 * MAP_SIDE + 27], 5);
}

TEST(WanderNpcs, BoxedInCharacterTurnsOnTheSpot)
{
    openWorld();
    // Limits leave no room: floor 9 / limit 11 on both axes around (10, 10).
    NpcRecord& npc = placeNpc(0, 62, 10, 10, 9, 9, 11, 11);
    bool turned = false;
    for (int n = 0; n < 60; ++n) {
        wanderNpcs();
        ASSERT_EQ(npc.x, 10);
        ASSERT_EQ(npc.y, 10);
        turned |= npc.pose != 0;
    }
    EXPECT_TRUE(turned);
}

TEST(WanderNpcs, LimitsBeyondTheMapNeverLeadOutside)
{
    openWorld();
    NpcRecord& npc = placeNpc(0, 70, 0, 66, -100, -100, 120, 120);
    for (int n = 0; n < 400; ++n) {
        wanderNpcs();
        ASSERT_GE(npc.x, 0);
        ASSERT_LT(npc.x, MAP_SIDE);
        ASSERT_GE(npc.y, 0);
        ASSERT_LT(npc.y, MAP_SIDE);
    }
}
