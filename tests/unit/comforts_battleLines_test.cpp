// The battle's comforts: a line for each deed leaves the fight's course as it
// was, says who did what to whom, and a defeat may lead back to the title.
#include "battle_harness.h"
#include "comforts/comfortsInside.h"
#include "core/comfortHooks.h"
#include "core/comfortSettings.h"
#include "core/text.h"
#include "sequences/sequences.h"

using namespace battletest;

namespace {

class BattleComforts : public BattleWorld {};

std::vector<std::string> deeds;

void logDeed(int actor, const std::string& what, const std::vector<DeedChange>& changes)
{
    std::string line = std::to_string(actor) + " " + toUtf8(what) + ":";
    for (const DeedChange& c : changes)
        line += " " + std::to_string(c.who) + "=" + std::to_string(c.amount);
    deeds.push_back(line);
}

// The hero of BattleFlow.SleepingEnemySkipsItsTurnsButMustStillBeBeaten,
// whose fight holds a spell, a blow taken and three blows given.
void learnSleep()
{
    AttackSpellRecord sleep{};
    std::snprintf(sleep.name, sizeof sleep.name, "sleep");
    sleep.kind = 8;
    sleep.mpCost = 5;
    gameState.heroes[0].attackSpells[0] = sleep;
}

TEST_F(BattleComforts, LinesTellEachDeedAndLeaveTheFightAsItWas)
{
    writeEnemyFile();
    activeComforts.values["battle_lines"] = "yes";
    installBattleLines();
    // Each deed is logged as the battle tells it, then as the line reads it.
    static decltype(comfortHooks.battleDeed) realDeed;
    static std::vector<std::string> lines;
    realDeed = comfortHooks.battleDeed;
    lines.clear();
    deeds.clear();
    comfortHooks.battleDeed = [](int actor, const std::string& what,
                                 const std::vector<DeedChange>& changes) {
        logDeed(actor, what, changes);
        realDeed(actor, what, changes);
        lines.push_back(battleLineForTests());
    };
    learnSleep();
    press({"Down", "Down", "Enter", "Enter", "Left", "Enter", "Enter", "Left", "Down", "Enter",
           "Enter", "Left", "Enter", "Enter", "Left", "Enter"});
    startAtDraw(3);
    runBattle(18, 2);
    // The very numbers of the fight without the lines.
    EXPECT_EQ(+hero(0).hp, 91);
    EXPECT_EQ(+hero(0).mp, 15);
    EXPECT_EQ(+hero(0).experience, 2 + 3);
    EXPECT_EQ(+gameState.money, 2 * 19 * 19);
    EXPECT_EQ(drawsTaken(), 10);
    const std::vector<std::string> expected = {
        "0 sleep:",  // the spell put slot 0 to sleep: no hit point moved
        "5 : 0=-9",  // enemy slot 1 strikes hero 0
        "0 : 5=-20", // round 2: slot 1 falls (its hit points end at 0)
        "0 : 4=-15", // rounds 3, 4 on slot 0
        "0 : 4=-5",
    };
    EXPECT_EQ(deeds, expected);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "H0의 sleep: 아무 일도 없음");
    EXPECT_EQ(lines[1], "적 2가 H0에게 9 피해");
    EXPECT_EQ(lines[3], "H0이 적 1에게 15 피해"); // a name closing on 0 (영) takes 이
    EXPECT_EQ(battleLineForTests(), "이겼다! 경험 5, 722 냥");
}

TEST_F(BattleComforts, WithoutTheComfortNothingIsTold)
{
    writeEnemyFile();
    installBattleLines(); // started, but the switch is off
    press({"Enter", "Left", "Enter", "Enter", "Left", "Enter"});
    runBattle(1, 1);
    EXPECT_EQ(battleLineForTests(), "");
}

TEST_F(BattleComforts, ADefeatLeadsBackToTheTitleWhenAsked)
{
    writeEnemyFile();
    hero(0).hp = 5;
    activeComforts.values["title_after_game_over"] = "yes";
    titleShown = 1;
    press({"Esc", "Enter", "Enter"}); // the hero passes; the game-over page is read
    EXPECT_EQ(runBattle(1, 1), BattleEnd::GAME_ENDED);
    EXPECT_EQ(+hero(0).hp, 0);
    EXPECT_FALSE(gameQuitting()); // the program goes on
    EXPECT_EQ(titleShown, 0);     // and the next pass shows the title
}

} // namespace
