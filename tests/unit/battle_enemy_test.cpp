// The enemies' turn: whom they strike, when they advance, which action a
// type draws for, and what each action does to a hero.
#include "battle_harness.h"

using namespace battletest;

namespace {

class EnemyTurn : public BattleWorld {};

struct ActionCase {
    int type;
    int firstDraw; // where in the sequence the action starts
    int hp;        // the hero's hp afterwards (blow: 12 - 3 = 9)
    int status;
    int drawsUsed;
};

TEST_F(EnemyTurn, EachTypeDrawsOnlyForItsOwnActionsInOrder)
{
    // Draw values mod 15 / 10 / 8 from the generator's sequence
    // (41, 18467, 6334, 26500, ...): d1 = 2/7/3, d2 = 4/4/6, d3 = 10/0/4,
    // d9 = 24464 -> 0 mod 8, d71 -> 0 mod 15.
    const ActionCase cases[] = {
        {5, 0, 91, 0, 1},   // hero draw only
        {10, 0, 91, 0, 2},  // poison test 3 fails: strike
        {10, 8, 100, 1, 2}, // d9 = 0 mod 8: poison
        {18, 0, 91, 0, 3},  // sleep 7, poison 6: strike
        {18, 2, 100, 2, 2}, // d3 = 0 mod 10: sleep, no poison draw
        {22, 0, 91, 0, 4},  // heavy 2, sleep 4, poison 4: strike
        {22, 1, 100, 2, 3}, // heavy 4, sleep d3 = 0
        {22, 70, 82, 0, 2}, // heavy blow: twice the damage
    };
    writeEnemyFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " from draw " << c.firstDraw);
        setParty(1);
        ASSERT_TRUE(setUpBattle(c.type, 1));
        startAtDraw(c.firstDraw);
        enemyAct(c.type, 0);
        EXPECT_EQ(+hero(0).hp, c.hp);
        EXPECT_EQ(+hero(0).status, c.status);
        EXPECT_EQ(drawsTaken(), c.firstDraw + c.drawsUsed);
        EXPECT_EQ(heroCell(0), heroFigure(0)); // back at rest after the blow
        EXPECT_EQ(enemyCell(0), +enemies[0].figure);
    }
}

TEST_F(EnemyTurn, StatusAttacksReplaceTheOtherState)
{
    writeEnemyFile();
    ASSERT_TRUE(setUpBattle(10, 1));
    hero(0).status = 2;
    enemyPoison(0, 0);
    EXPECT_EQ(+hero(0).status, 1); // a sleeper that is poisoned may act again
    enemySleepSpell(0, 0);
    EXPECT_EQ(+hero(0).status, 2);
    EXPECT_EQ(+hero(0).hp, 100);
}

TEST_F(EnemyTurn, RandomHeroOutOfReachGivesWayToTheFirstInReach)
{
    writeEnemyFile();
    setParty(3);
    hero(0).hp = 0; // fainted before the battle: not placed, not a target
    ASSERT_TRUE(setUpBattle(5, 1));
    // d0 = 41 -> hero 2, in column 3, out of reach 1 from column 1; hero 0
    // is down, so hero 1 takes the blow.
    enemyAct(5, 0);
    EXPECT_EQ(+hero(1).hp, 91);
    EXPECT_EQ(+hero(2).hp, 100);
    EXPECT_EQ(drawsTaken(), 1);
}

TEST_F(EnemyTurn, ReachCountsColumnsOnly)
{
    writeEnemyFile();
    setParty(4);
    ASSERT_TRUE(setUpBattle(5, 1));
    // From column 1 with reach 1: columns 0..2, either row.
    for (int h = 0; h < 4; ++h) {
        SCOPED_TRACE(h);
        for (int i = 0; i < 4; ++i)
            gameState.heroes[i].hp = i == h ? 100 : 0;
        startAtDraw(0);
        enemyAct(5, 0);
        bool inReach = gameState.heroes[h].battleCol <= 2;
        EXPECT_EQ(+gameState.heroes[h].hp, inReach ? 91 : 100);
    }
}

TEST_F(EnemyTurn, WithNoHeroInReachTheEnemyStepsRightIfTheCellIsFree)
{
    writeEnemyFile();
    setParty(2);
    table[5].reach = 0;
    writeEnemyFile();
    ASSERT_TRUE(setUpBattle(5, 2));
    hero(1).hp = 0; // leaves (2,1) empty
    battleGrid[1][2] = GRID_EMPTY;

    enemyAct(5, 0); // (1,0) -> (2,0) is hero 0: stays
    EXPECT_EQ(+enemies[0].battleCol, 1);
    EXPECT_EQ(battleGrid[0][1], +enemies[0].figure);

    enemyAct(5, 1); // (1,1) -> (2,1) is free
    EXPECT_EQ(+enemies[1].battleCol, 2);
    EXPECT_EQ(battleGrid[1][1], GRID_EMPTY);
    EXPECT_EQ(battleGrid[1][2], +enemies[1].figure);

    enemies[1].battleCol = 3; // at the right edge it stays put
    battleGrid[1][2] = GRID_EMPTY;
    battleGrid[1][3] = enemies[1].figure;
    enemyAct(5, 1);
    EXPECT_EQ(+enemies[1].battleCol, 3);
    EXPECT_EQ(battleGrid[1][3], +enemies[1].figure);
    EXPECT_EQ(+hero(0).hp, 100);
}

TEST_F(EnemyTurn, BlowsDoAtLeastOneAndFaintAtZero)
{
    struct Case {
        int attack, armour, hpBefore, hpAfter, status;
    } cases[] = {
        {12, 0, 100, 91, 0}, // 12 - 3
        {5, 40, 100, 99, 0}, // however well armoured: 1
        {12, 0, 9, 0, 3},    // exactly to 0: fainted
        {12, 0, 4, 0, 3},    // below 0 is kept at 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attack * 1000 + c.hpBefore);
        table[5].attack = static_cast<int16_t>(c.attack);
        writeEnemyFile();
        setParty(1);
        hero(0).shield.power = static_cast<int8_t>(c.armour);
        hero(0).hp = static_cast<int16_t>(c.hpBefore);
        ASSERT_TRUE(setUpBattle(5, 1));
        enemyStrike(0, 0);
        EXPECT_EQ(+hero(0).hp, c.hpAfter);
        EXPECT_EQ(+hero(0).status, c.status);
        EXPECT_EQ(heroCell(0), c.status == 3 ? GRID_EMPTY : heroFigure(0));
    }
}

TEST_F(EnemyTurn, AsleepAndBlankSlotsNeverAct)
{
    writeEnemyFile();
    ASSERT_TRUE(setUpBattle(5, 2));
    enemies[0].status = 2;
    runEnemyTurn(5);
    // Only slot 1 drew its hero; slots 2 and 3 hold the blank record.
    EXPECT_EQ(drawsTaken(), 1);
    EXPECT_EQ(+hero(0).hp, 91);
}

// The slots act in order 0..3 within one turn, the asleep and the blank
// ones left out: three enemies in a row with nobody in reach each step right
// if they can, and only the last of them finds its cell free first.
TEST_F(EnemyTurn, TheSlotsActInTheirOrder)
{
    table[5].reach = 0;
    writeEnemyFile();
    ASSERT_TRUE(setUpBattle(5, 4));
    hero(0).hp = 0; // nobody to strike: every enemy that acts advances
    for (auto& row : battleGrid)
        for (auto& cell : row)
            cell = GRID_EMPTY;
    for (int k = 0; k < 4; ++k) {
        enemies[k].battleRow = k < 3 ? 0 : 1;
        enemies[k].battleCol = static_cast<int8_t>(k < 3 ? k : 0);
        battleGrid[enemies[k].battleRow][enemies[k].battleCol] = enemies[k].figure;
    }
    enemies[3].status = 2; // asleep: stays where it is
    resetRandom();
    runEnemyTurn(5);
    // In order: slot 0 and slot 1 find the next cell taken, slot 2 steps on.
    // Backwards, all three would have moved.
    EXPECT_EQ(+enemies[0].battleCol, 0);
    EXPECT_EQ(+enemies[1].battleCol, 1);
    EXPECT_EQ(+enemies[2].battleCol, 3);
    EXPECT_EQ(+enemies[3].battleCol, 0);
    EXPECT_EQ(battleGrid[0][2], GRID_EMPTY);
    EXPECT_EQ(battleGrid[0][3], +enemies[2].figure);
    EXPECT_EQ(drawsTaken(), 3); // one hero drawn by each slot that acted
}

} // namespace
