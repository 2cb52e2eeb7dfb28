// The record-table fuzz target's one finding: a battle in which nobody can
// act (every hero asleep, every enemy asleep) reads no key and would go on
// for ever. A quit request (closed window, SIGTERM, SIGINT) still ends it.
#include "battle_harness.h"
#include "core/quit.h"

using namespace battletest;

namespace {

class BattleStall : public BattleWorld {};

uint32_t quitAfterAMinute()
{
    uint32_t now = FakeHost::ticks();
    if (now > 60000) FakeHost::quit = true;
    return now;
}

TEST_F(BattleStall, ABattleNobodyCanActInEndsOnAQuitRequest)
{
    table[5].status = 2; // the table's enemy comes asleep
    writeEnemyFile();
    hero(0).status = 2;
    host.ticks = quitAfterAMinute;
    int pollsBefore = FakeHost::polls;
    runBattle(5, 2);
    EXPECT_TRUE(gameQuitting());
    EXPECT_EQ(FakeHost::polls, pollsBefore); // no key was read: F10 could not have ended it
    EXPECT_GT(+hero(0).hp, 0);               // nobody was hurt, no game over
    EXPECT_EQ(+hero(0).status, 2);
}

} // namespace
