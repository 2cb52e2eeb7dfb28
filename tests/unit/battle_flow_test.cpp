// Setting a battle up, encounters, and whole seeded fights played from key
// scripts against a hand calculation from the generator's sequence
// d0.. = 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464, 5705, 28145.
#include "battle_harness.h"
#include "world/world.h"

using namespace battletest;

namespace {

class BattleFlow : public BattleWorld {};

TEST_F(BattleFlow, SetupSeatsEnemiesAndLivingHeroes)
{
    writeEnemyFile();
    setParty(4);
    hero(1).hp = 0;
    hero(1).battleCol = 0; // a fainted hero keeps an old place
    hero(2).weapon.kind = 3;
    ASSERT_TRUE(setUpBattle(7, 1));

    EXPECT_EQ(+enemies[0].battleCol, 1);
    EXPECT_EQ(+enemies[0].battleRow, 0);
    EXPECT_EQ(battleGrid[0][1], 64 + 3 * 6);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(+enemies[k].hp, 0);
        EXPECT_EQ(+enemies[k].figure, GRID_EMPTY);
    }
    EXPECT_EQ(battleGrid[0][2], 1);          // hero 0, weapon class 1
    EXPECT_EQ(battleGrid[1][2], GRID_EMPTY); // hero 1 is down
    EXPECT_EQ(+hero(1).battleCol, 0);
    EXPECT_EQ(battleGrid[0][3], 33 + 6); // hero 2, weapon class 3
    EXPECT_EQ(battleGrid[1][3], 49);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(battleGrid[1][c], GRID_EMPTY);
    EXPECT_EQ(battleGrid[0][0], GRID_EMPTY);

    ASSERT_TRUE(setUpBattle(7, 4));
    EXPECT_EQ(+enemies[3].battleCol, 0);
    EXPECT_EQ(+enemies[3].battleRow, 1);
    EXPECT_EQ(battleGrid[1][0], 64 + 18);
}

TEST_F(BattleFlow, MissingOrShortEnemyTableSkipsTheFight)
{
    const size_t sizes[] = {0, 12, 12 * 5 + 11}; // no file, blank only, type 5 cut short
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        std::filesystem::remove(dir->file("enemy.dta"));
        if (size) writeEnemyFile(size);
        for (auto& e : enemies)
            e.hp = 77;
        gameState.money = 10;
        std::filesystem::remove(dir->file("error.txt"));
        testing::internal::CaptureStderr();
        EXPECT_EQ(runBattle(5, 2), BattleEnd::NOT_SET_UP);
        std::string told = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(gameQuitting());
        EXPECT_EQ(+gameState.money, 10);
        EXPECT_NE(told.find("enemy.dta"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir->file("error.txt"))); // the display's file
        for (const auto& e : enemies)
            EXPECT_EQ(e.hp, 77); // no half-read slot
        EXPECT_EQ(drawsTaken(), 0);
        resetRandom();
    }
}

// Character 113's fight is the last of the story: a table that lacks the
// final enemy must not hand out the ending (or anything) for a fight that
// never took place.
TEST_F(BattleFlow, TheFinalFightThatCannotBeSetUpIsNoVictory)
{
    const size_t sizes[] = {0, 12, 12 * 22, 12 * 22 + 11}; // no file ... record 22 cut short
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        std::filesystem::remove(dir->file("enemy.dta"));
        std::filesystem::remove(dir->file("error.txt"));
        if (size) writeEnemyFile(size);
        std::memset(gameState.eventFlags, 0, sizeof gameState.eventFlags);
        gameState.money = 10;
        gameState.facing = 0; // south: the cell below the hero's
        gameState.posX = gameState.posY = 20;
        objectAt(28, 29) = 113;
        press({"Enter"}); // line "128" is read
        testing::internal::CaptureStderr();
        talkToFront();
        std::string told = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(gameQuitting());
        EXPECT_EQ(+gameState.eventFlags[30], 0);
        EXPECT_EQ(+gameState.money, 10);
        EXPECT_NE(told.find("enemy.dta"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir->file("error.txt")));
        FakeHost::script.clear();
    }
}

TEST_F(BattleFlow, RewardGrowsWithTheTypeSquared)
{
    EXPECT_EQ(battleReward(9, 4), 400);
    EXPECT_EQ(battleReward(22, 1), 529);
    EXPECT_EQ(battleReward(21, 4), 1936);
}

TEST_F(BattleFlow, EncounterDrawsTypeThenCountAndWakesSleepers)
{
    struct Case {
        int map, firstDraw, drawsUsed;
    } cases[] = {
        {0, 2, 2},  // d2 -> type, d3 = 26500 -> count 0: no fight
        {12, 0, 0}, // villages: nothing drawn
        {26, 0, 0},
    };
    writeEnemyFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        gameState.mapNumber = static_cast<int8_t>(c.map);
        setParty(2);
        hero(1).status = 2;
        hero(0).status = 1;
        startAtDraw(c.firstDraw);
        rollEncounter();
        EXPECT_EQ(+hero(1).status, 0);
        EXPECT_EQ(+hero(0).status, 1); // poison stays
        EXPECT_EQ(drawsTaken(), c.firstDraw + c.drawsUsed);
    }
}

// Two heroes against two enemies of type 3 (hp 20, attack 12, defence 2,
// reach 1), both sides striking. Hero 0 hits for 15 - 2 + r10, hero 1 for
// 12 - 2 + r10; blows do 12 - 3 = 9 to hero 0.
TEST_F(BattleFlow, PlainStrikesToVictoryPayTheCappedReward)
{
    writeEnemyFile();
    setParty(2);
    hero(1).attack = 8;
    hero(1).weapon.power = 4;
    hero(1).defence = 2;
    gameState.money = 29990;
    const std::vector<std::string> round = {"Enter", "Left", "Enter", "Enter", "Left", "Enter"};
    std::vector<std::string> script = round;
    script.insert(script.end(), round.begin(), round.end());
    press(script);
    runBattle(3, 2);
    // Round 1: d0 1 -> slot 0 at 6; d1 7 -> slot 1 at 3; the enemies draw
    // d2, d3 (even): both strike hero 0, 100 -> 82.
    // Round 2: d4 9 -> 22, d5 4 -> 14: both fall; 29990 + 2 x 16 is capped.
    EXPECT_EQ(+hero(0).hp, 82);
    EXPECT_EQ(+hero(1).hp, 100);
    EXPECT_EQ(+hero(0).experience, 2);
    EXPECT_EQ(+hero(1).experience, 2);
    EXPECT_EQ(+enemies[0].hp, 0);
    EXPECT_EQ(+enemies[1].figure, GRID_EMPTY);
    EXPECT_EQ(battleGrid[0][1], GRID_EMPTY);
    EXPECT_EQ(+gameState.money, 30000);
    EXPECT_EQ(drawsTaken(), 6);
}

// One hero passing (Esc) against two poisoners of type 10; each enemy
// draws its hero and then its 1-in-8 poison test. F10 at the fourth menu.
TEST_F(BattleFlow, PoisoningEnemiesAndF10EndTheBattleAtOnce)
{
    writeEnemyFile();
    press({"Esc", "Esc", "Esc", "F10"});
    runBattle(10, 2);
    // r8 draws d1 3, d3 4, d5 4, d7 6: four blows, 100 -> 64; d9 = 0:
    // poisoned; d11 1: a blow, 55.
    EXPECT_TRUE(gameQuitting());
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(+hero(0).hp, 55);
    EXPECT_EQ(+hero(0).status, 1);
    EXPECT_EQ(+gameState.money, 0);
    EXPECT_EQ(drawsTaken(), 12); // no enemy acted after the quit
}

// A sleep spell (kind 8, 1 in 5) on one of two type-18 enemies, starting
// at d3 = 26500, which is 0 mod 5.
TEST_F(BattleFlow, SleepingEnemySkipsItsTurnsButMustStillBeBeaten)
{
    writeEnemyFile();
    AttackSpellRecord sleep{};
    std::snprintf(sleep.name, sizeof sleep.name, "sleep");
    sleep.kind = 8;
    sleep.mpCost = 5;
    hero(0).attackSpells[0] = sleep;
    press({"Down", "Down", "Enter", "Enter", "Left", "Enter", "Enter", "Left", "Down",
           "Enter",                  // round 2: slot 1
           "Enter", "Left", "Enter", // rounds 3, 4: slot 0
           "Enter", "Left", "Enter"});
    startAtDraw(3);
    runBattle(18, 2);
    // Round 1: d3 -> slot 0 asleep. Slot 1 draws d4 (hero), d5 4 (no
    // sleep), d6 6 (no poison): a blow, 91.
    // Round 2: d7 8 -> 21, slot 1 falls. Nobody acts any more.
    // Rounds 3, 4: d8 2 -> 15 (hp 5), d9 4 -> 17: slot 0 falls.
    EXPECT_EQ(+hero(0).hp, 91);
    EXPECT_EQ(+hero(0).mp, 15);
    EXPECT_EQ(+hero(0).experience, 2 + 3);
    EXPECT_EQ(+enemies[0].hp, 0);
    EXPECT_EQ(+gameState.money, 2 * 19 * 19);
    EXPECT_EQ(drawsTaken(), 10);
}

// A sweep (kind 16) with weapon reach 2 from column 2: the enemies in
// column 1 are struck, those in column 0 (distance 2) are not.
TEST_F(BattleFlow, SweepStrikesOnlyEnemiesCloserThanTheReach)
{
    table[5].hp = 30;
    writeEnemyFile();
    hero(0).weapon.reach = 2;
    hero(0).skills[0].kind = 16;
    hero(0).skills[0].apNeeded = 10; // exactly the hero's ap
    std::snprintf(hero(0).skills[0].name, sizeof hero(0).skills[0].name, "sweep");
    press({"Down", "Down", "Down", "Enter", "Enter", "Left", "Enter"});
    runBattle(5, 4);
    // d0 1 -> 14 on slot 0 (16 left), d1 7 -> 20 on slot 1 (10 left), both
    // with slot 0's defence. Slots 0, 1 strike (d2, d3): 82. Slots 2, 3
    // draw d4, d5, find nobody in reach and the cell ahead taken: they stay.
    EXPECT_EQ(+enemies[0].hp, 16);
    EXPECT_EQ(+enemies[1].hp, 10);
    EXPECT_EQ(+enemies[2].hp, 30);
    EXPECT_EQ(+enemies[3].hp, 30);
    EXPECT_EQ(+enemies[2].battleCol, 0);
    EXPECT_EQ(battleGrid[0][2], heroFigure(0)); // back at rest
    EXPECT_EQ(+hero(0).hp, 82);
    EXPECT_EQ(+hero(0).ap, 10);
    EXPECT_EQ(+hero(0).experience, 2);
    EXPECT_EQ(drawsTaken(), 6);
}

TEST_F(BattleFlow, AScriptedBattleLeavesSleepersAsleep)
{
    writeEnemyFile();
    setParty(2);
    hero(1).status = 2;
    press({"Enter", "Left", "Enter", "Enter", "Left", "Enter"});
    runBattle(1, 1);
    // d0 1: 14, hp 6; the enemy draws d1 (odd): the sleeper takes the blow,
    // 91; d2 4: 17, the enemy falls. Hero 1 had no menu at all.
    EXPECT_EQ(+enemies[0].hp, 0);
    EXPECT_EQ(+hero(1).hp, 91);
    EXPECT_EQ(+hero(1).status, 2);
    EXPECT_EQ(+gameState.money, 4);
    EXPECT_EQ(drawsTaken(), 3);
}

TEST_F(BattleFlow, DefeatEndsInGameOver)
{
    writeEnemyFile();
    hero(0).hp = 5;
    gameState.money = 100;
    press({"Esc"});
    runBattle(1, 1);
    EXPECT_EQ(+hero(0).hp, 0);
    EXPECT_EQ(+hero(0).status, 3);
    EXPECT_EQ(+gameState.money, 100);
    EXPECT_TRUE(gameQuitting()); // the game-over sequence ends the game
    EXPECT_EQ(drawsTaken(), 1);
}

} // namespace
