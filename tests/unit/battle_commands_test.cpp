// The party's commands one at a time: attack spells, support spells,
// special moves and items, each kind as a row of a table. Every row brings
// its own keys; the rows run in order over one key script.
#include <functional>

#include "battle_harness.h"
#include "core/text.h"

using namespace battletest;

namespace {

// Drives the battle commands of the party through scripted keys and a known random sequence, then
// compares hit points, costs, experience, grid cells and the returned DONE or AGAIN. Most tests
// build a table of rows and hand it to runTable, which seats a new battle for each row, lets the
// row alter it, sets the random position, runs the command and checks. The keys of a whole table
// form one script, so each row must use up exactly its own keys or the rows after it read the
// wrong ones. The revival test has its own loop, because its heroes must faint before the seating.
struct CommandCase {
    const char* what;
    std::vector<std::string> keys;
    std::function<void()> arrange; // after the seating, before the command
    // Index into the generator's sequence of the first number the command will draw: 0 starts at
    // d0 = 41, 3 starts at d3 = 26500.
    int firstDraw;
    std::function<int()> command;
    int result;
    std::function<void()> check;
};

class BattleCommands : public BattleWorld {
  protected:
    // Seats one or two heroes against `count` enemies of type 5, then runs
    // every row's command and checks it.
    void runTable(const std::vector<CommandCase>& cases, int party, int count)
    {
        // Joined in row order and pressed once, before the first command. A key that one row
        // leaves over is read by the next row's command, so after a failure look at the earliest
        // failing row first.
        std::vector<std::string> script;
        for (const auto& c : cases)
            script.insert(script.end(), c.keys.begin(), c.keys.end());
        writeEnemyFile();
        press(script);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            setParty(party);
            // The item rows write into slot 0, so the inventory is emptied to keep one row's item
            // out of the next.
            std::memset(gameState.inventory, 0, sizeof gameState.inventory);
            // A failed ASSERT here leaves runTable only, not the calling test, so statements after
            // the runTable call still run.
            ASSERT_TRUE(setUpBattle(5, count));
            if (c.arrange) c.arrange();
            // Set last, so that numbers drawn during the seating or by arrange cannot shift the
            // ones the command sees.
            startAtDraw(c.firstDraw);
            EXPECT_EQ(c.command(), c.result);
            c.check();
            ASSERT_FALSE(gameQuitting()) << "keys ran out";
        }
    }
};

AttackSpellRecord attackSpell(int kind, int power, int cost)
{
    // The braces zero every field not set below. The casts narrow without a check: kind and cost
    // must fit in 8 signed bits, power in 16.
    AttackSpellRecord s{};
    std::snprintf(s.name, sizeof s.name, "spell%d", kind);
    s.kind = static_cast<int8_t>(kind);
    s.power = static_cast<int16_t>(power);
    s.mpCost = static_cast<int8_t>(cost);
    return s;
}

DefenceSpellRecord supportSpell(int kind, int power, int cost)
{
    DefenceSpellRecord s{};
    std::snprintf(s.name, sizeof s.name, "aid%d", kind);
    s.kind = static_cast<int8_t>(kind);
    s.power = static_cast<int16_t>(power);
    s.mpCost = static_cast<int8_t>(cost);
    return s;
}

// Hero 0 at (2,0) with weapon reach 0 against enemies of type 5 at (1,0)
// and (1,1): W = 15, defence 2, d0 = 41 -> r10 1.
TEST_F(BattleCommands, AttackAndMove)
{
    auto attack = [] { return attackCommand(0); };
    auto move = [] { return moveCommand(0); };
    // Moves enemy 0 one column to the left. An enemy's place is held twice, in battleCol and in
    // the grid, and both must be changed together; the grid is indexed row first, then column.
    auto toColumn0 = [] {
        battleGrid[0][1] = GRID_EMPTY;
        enemies[0].battleCol = 0;
        battleGrid[0][0] = enemies[0].figure;
    };
    std::vector<CommandCase> cases = {
        {"the enemy in front",
         {"Left", "Enter"},
         nullptr,
         0,
         attack,
         DONE,
         [] {
             // Damage is W - defence + r10 = 15 - 2 + 1 = 14, which leaves 6 of the 20 hit points.
             EXPECT_EQ(+enemies[0].hp, 20 - 14);
             EXPECT_EQ(+hero(0).experience, 1);
             EXPECT_EQ(battleGrid[0][2], heroFigure(0));
             EXPECT_EQ(battleGrid[0][1], +enemies[0].figure);
         }},
        {"reach 0 stops the cursor one column away",
         {"Left", "Left", "Enter"},
         toColumn0,
         0,
         attack,
         AGAIN,
         [] {
             // The cursor stops in column 1 at the first Left and ignores the second. Enter then
             // picks the cell enemy 0 has left, so nothing is struck and the turn is not spent.
             EXPECT_EQ(+enemies[0].hp, 20);
             EXPECT_EQ(+hero(0).experience, 0);
         }},
        {"rows stay 0..1",
         {"Up", "Down", "Down", "Left", "Enter"},
         nullptr,
         0,
         attack,
         DONE,
         [] { EXPECT_EQ(+enemies[1].hp, 20 - 14); }},
        {"at least 1, experience capped",
         {"Left", "Enter"},
         [] {
             // 15 - 90 + 1 = -74 would heal the enemy, so the blow is raised to 1. Experience
             // already stands at its limit and must stay there.
             enemies[0].defence = 90;
             hero(0).experience = 30000;
         },
         0,
         attack,
         DONE,
         [] {
             EXPECT_EQ(+enemies[0].hp, 19);
             EXPECT_EQ(+hero(0).experience, 30000);
         }},
        {"a blow that fells",
         {"Left", "Enter"},
         [] { enemies[0].hp = 14; },
         0,
         attack,
         DONE,
         [] {
             // The blow of 14 meets exactly 14 hit points: reaching 0 is enough to fall, and both
             // the enemy's figure and its grid cell are cleared.
             EXPECT_EQ(+enemies[0].hp, 0);
             EXPECT_EQ(+enemies[0].figure, GRID_EMPTY);
             EXPECT_EQ(battleGrid[0][1], GRID_EMPTY);
         }},
        {"a blow past the 16-bit range still fells",
         {"Left", "Enter"},
         [] {
             // The blow is 30000 + 5 + 10000 + 1 = 40006, more than the 32767 a 16-bit value
             // holds. Cut to 16 bits it would turn negative and count as a blow of 1; 20 - 40006
             // does not fit either and would wrap to a healthy 25550.
             hero(0).attack = 30000;
             enemies[0].defence = -10000; // after many weakenings
         },
         0,
         attack,
         DONE,
         [] { EXPECT_EQ(+enemies[0].figure, GRID_EMPTY); }},
        {"blocked steps wait, a free one is taken",
         {"Left", "Up", "Enter", "Down"},
         nullptr,
         0,
         move,
         DONE,
         [] {
             // One command reads all four keys: Left meets enemy 0, Up meets the edge of the grid,
             // Enter is no direction, and Down finally finds a free cell. Both the old and the new
             // cell have to change.
             EXPECT_EQ(+hero(0).battleRow, 1);
             EXPECT_EQ(battleGrid[0][2], GRID_EMPTY);
             EXPECT_EQ(battleGrid[1][2], heroFigure(0));
         }},
        {"into a free cell of the enemies' side, resting with the current weapon",
         {"Left"},
         [] {
             // The weapon changes after the seating, so the figure put down in the new cell must
             // be worked out again from the hero as it is now, not carried over from the old cell.
             battleGrid[0][1] = GRID_EMPTY;
             enemies[0].hp = 0;
             hero(0).weapon.kind = 4;
         },
         0,
         move,
         DONE,
         [] {
             EXPECT_EQ(+hero(0).battleCol, 1);
             EXPECT_EQ(battleGrid[0][1], 1 + 9);
         }},
        {"Esc gives the menu back",
         {"Esc"},
         nullptr,
         0,
         move,
         AGAIN,
         [] { EXPECT_EQ(+hero(0).battleCol, 2); }},
    };
    runTable(cases, 1, 2);
    // Every row sets the sequence back, so this count tells only of the last row, the one left
    // with Esc.
    EXPECT_EQ(drawsTaken(), 0);
}

// Draws used by the rows: d0 = 41 (mod 5: 1, mod 10: 1, mod 30: 11),
// d1 = 18467 (mod 3: 2, mod 10: 7), d2 = 6334 (mod 10: 4), d3 = 26500
// (mod 4: 0, mod 5: 0, mod 10: 0).
TEST_F(BattleCommands, AttackSpells)
{
    auto cast = [] { return attackSpellCommand(0); };
    // The inner lambda keeps its own copy of the spell, since it runs long after learn has
    // returned. Slot 0 is the only one filled, which leaves slot 1 for the empty slot row.
    auto learn = [](AttackSpellRecord s) { return [s] { hero(0).attackSpells[0] = s; }; };
    auto paid = [](int mp, int exp) {
        EXPECT_EQ(+hero(0).mp, mp);
        EXPECT_EQ(+hero(0).experience, exp);
    };
    std::vector<CommandCase> cases = {
        {"one target: power + r5",
         {"Enter", "Left", "Enter"},
         learn(attackSpell(6, 10, 5)),
         0,
         cast,
         DONE,
         [&] {
             // 41 mod 5 = 1, so the damage is 10 + 1 = 11. The cost of 5 brings mp from 20 to 15.
             EXPECT_EQ(+enemies[0].hp, 20 - 11);
             paid(15, 2);
         }},
        {"no enemy under the cursor",
         {"Enter", "Enter"},
         learn(attackSpell(6, 10, 5)),
         0,
         cast,
         AGAIN,
         [&] {
             EXPECT_EQ(+enemies[0].hp, 20);
             paid(20, 0);
         }},
        {"every enemy: power + r10 each",
         {"Enter"},
         learn(attackSpell(7, 10, 5)),
         0,
         cast,
         DONE,
         [&] {
             // Each enemy has a draw of its own, in slot order: 10 + 1 = 11 for the first, 10 + 7
             // = 17 for the second. The 2 experience are given once for the cast, not once per
             // enemy hit.
             EXPECT_EQ(+enemies[0].hp, 20 - 11);
             EXPECT_EQ(+enemies[1].hp, 20 - 17);
             EXPECT_EQ(enemyCell(0), +enemies[0].figure);
             paid(15, 2);
         }},
        {"every enemy: falls below 1",
         {"Enter"},
         learn(attackSpell(7, 19, 5)),
         0,
         cast,
         DONE,
         [&] {
             // 19 + 1 = 20 takes the first enemy exactly to 0; 19 + 7 = 26 would take the second
             // to -6, which is kept at 0.
             EXPECT_EQ(+enemies[0].hp, 0);
             EXPECT_EQ(+enemies[0].figure, GRID_EMPTY);
             EXPECT_EQ(battleGrid[0][1], GRID_EMPTY);
             EXPECT_EQ(+enemies[1].hp, 0);
         }},
        {"sleep fails (d0 mod 5 = 1): paid, no experience",
         {"Enter", "Left", "Enter"},
         learn(attackSpell(8, 0, 5)),
         0,
         cast,
         DONE,
         [&] {
             EXPECT_EQ(+enemies[0].status, 0);
             paid(15, 0);
         }},
        {"sleep works (d3)",
         {"Enter", "Left", "Enter"},
         learn(attackSpell(8, 0, 5)),
         3,
         cast,
         DONE,
         [&] {
             // Starting at d3 makes the test 26500 mod 5 = 0, which succeeds. The row before has
             // the same keys and spell and differs only in the draw.
             EXPECT_EQ(+enemies[0].status, 2);
             paid(15, 2);
         }},
        {"weaken works (d3 mod 4 = 0), no floor",
         {"Enter", "Left", "Enter"},
         learn(attackSpell(9, 11, 5)),
         3,
         cast,
         DONE,
         [&] {
             // Power 11 takes 5 off both values. Defence goes from 2 to -3 and stays negative, so
             // later blows on this enemy gain from it.
             EXPECT_EQ(+enemies[0].attack, 12 - 5);
             EXPECT_EQ(+enemies[0].defence, 2 - 5);
             paid(15, 2);
         }},
        {"turned on itself heals a sturdy enemy, then fails (d1 mod 3 = 2)",
         {"Enter", "Left", "Enter"},
         learn(attackSpell(10, 0, 5)),
         0,
         cast,
         DONE,
         [&] {
             // The enemy's attack less its own defence less d0 mod 30 is 12 - 2 - 11 = -1. Taking
             // away a negative blow lifts hp to 21; no minimum of 1 applies here, unlike in the
             // plain attack.
             EXPECT_EQ(+enemies[0].hp, 20 - (12 - 2 - 11));
             paid(15, 0);
         }},
        {"turned on itself defeats even when it fails",
         {"Enter", "Left", "Enter"},
         [] {
             // 60 - 2 - 11 = 47 is more than the 20 hit points, so the enemy falls before d1 is
             // tested. That test still fails, which is why the defeat brings no experience.
             hero(0).attackSpells[0] = attackSpell(10, 0, 5);
             enemies[0].attack = 60;
         },
         0,
         cast,
         DONE,
         [&] {
             EXPECT_EQ(+enemies[0].figure, GRID_EMPTY);
             paid(15, 0);
         }},
        {"empty slot",
         {"Down", "Enter"},
         learn(attackSpell(6, 10, 5)),
         0,
         cast,
         AGAIN,
         [&] { paid(20, 0); }},
        {"too little mp",
         {"Enter"},
         [] {
             // The cost is 5, so 4 is one short. The row has a single Enter because the spell is
             // refused before a target is asked for.
             hero(0).attackSpells[0] = attackSpell(6, 10, 5);
             hero(0).mp = 4;
         },
         0,
         cast,
         AGAIN,
         [&] {
             paid(4, 0);
             EXPECT_EQ(+enemies[0].hp, 20);
         }},
        {"Esc", {"Esc"}, learn(attackSpell(6, 10, 5)), 0, cast, AGAIN, [&] { paid(20, 0); }},
    };
    runTable(cases, 1, 2);
    EXPECT_EQ(drawsTaken(), 0); // the last row drew nothing
}

TEST_F(BattleCommands, SupportSpells)
{
    auto cast = [] { return supportSpellCommand(0); };
    // Puts the spell into slot 0 first and then runs the row's own changes. Passing nullptr gives
    // an empty std::function, and calling that would throw, hence the test.
    auto with = [](DefenceSpellRecord s, std::function<void()> more) {
        return [s, more] {
            hero(0).defenceSpells[0] = s;
            if (more) more();
        };
    };
    // A hero that faints during the battle: hp 0, status 3 and an empty cell go together.
    // battleCol and battleRow are left alone, so a revival can find the old place.
    auto faint1 = [] {
        hero(1).hp = 0;
        hero(1).status = 3;
        battleGrid[1][2] = GRID_EMPTY;
    };
    std::vector<CommandCase> cases = {
        {"heal one, Esc refused",
         {"Enter", "Esc", "Down", "Enter"},
         with(supportSpell(1, 30, 5), [] { hero(1).hp = 50; }),
         0,
         cast,
         DONE,
         [] {
             // Esc on the hero menu is swallowed and the next two keys still choose hero 1. An
             // item's hero menu, by contrast, gives up on Esc.
             EXPECT_EQ(+hero(1).hp, 80);
             EXPECT_EQ(+hero(0).mp, 15);
             EXPECT_EQ(+hero(0).experience, 2);
         }},
        {"heal one: capped",
         {"Enter", "Down", "Enter"},
         with(supportSpell(1, 30, 5), [] { hero(1).hp = 90; }),
         0,
         cast,
         DONE,
         [] { EXPECT_EQ(+hero(1).hp, 100); }},
        {"heal one: not a fainted hero, still paid",
         {"Enter", "Down", "Enter"},
         with(supportSpell(1, 30, 5), faint1),
         0,
         cast,
         DONE,
         [] {
             // The target is chosen and the cost taken even though nothing is healed, so the turn
             // is spent as well.
             EXPECT_EQ(+hero(1).hp, 0);
             EXPECT_EQ(+hero(0).mp, 15);
         }},
        {"heal all living, capped",
         {"Enter"},
         with(supportSpell(2, 30, 5),
              [] {
                  hero(0).hp = 90;
                  hero(1).hp = 0;
              }),
         0,
         cast,
         DONE,
         [] {
             // 90 + 30 stops at the maximum of 100, while the hero at 0 gets nothing: a heal never
             // doubles as a revival.
             EXPECT_EQ(+hero(0).hp, 100);
             EXPECT_EQ(+hero(1).hp, 0);
         }},
        {"travel: no effect, paid",
         {"Enter"},
         with(supportSpell(3, 0, 5), nullptr),
         0,
         cast,
         DONE,
         [] { EXPECT_EQ(+hero(0).mp, 15); }},
        {"cure poison",
         {"Enter", "Down", "Enter"},
         with(supportSpell(4, 0, 5), [] { hero(1).status = 1; }),
         0,
         cast,
         DONE,
         [] { EXPECT_EQ(+hero(1).status, 0); }},
        {"revive: half hp, back on its own cell",
         {"Enter", "Down", "Enter"},
         with(supportSpell(5, 0, 5), faint1),
         0,
         cast,
         DONE,
         [] {
             EXPECT_EQ(+hero(1).status, 0);
             EXPECT_EQ(+hero(1).hp, 50);
             EXPECT_EQ(battleGrid[1][2], heroFigure(1));
         }},
        {"revive: own cell taken, first free cell of the party's columns",
         {"Enter", "Down", "Enter"},
         with(supportSpell(5, 0, 5),
              [] {
                  // Enemy 1 stands where hero 1 fell, so the two must not end up sharing a cell.
                  // Cell (2,0) holds hero 0 and (2,1) the enemy, which makes (3,0) the first one
                  // free.
                  hero(1).hp = 0;
                  hero(1).status = 3;
                  battleGrid[1][1] = GRID_EMPTY; // enemy 1 stepped into (2,1)
                  enemies[1].battleCol = 2;
                  battleGrid[1][2] = enemies[1].figure;
              }),
         0,
         cast,
         DONE,
         [] {
             EXPECT_EQ(+hero(1).battleCol, 3);
             EXPECT_EQ(+hero(1).battleRow, 0);
             EXPECT_EQ(battleGrid[0][3], heroFigure(1));
             EXPECT_EQ(battleGrid[1][2], +enemies[1].figure);
         }},
        {"revive wakes a sleeper at half hp, even lower",
         {"Enter", "Down", "Enter"},
         with(supportSpell(5, 0, 5),
              [] {
                  // The hit points are set to half the maximum, not raised to it: a sleeper with
                  // 90 comes out with 50.
                  hero(1).hp = 90;
                  hero(1).status = 2;
              }),
         0,
         cast,
         DONE,
         [] {
             EXPECT_EQ(+hero(1).status, 0);
             EXPECT_EQ(+hero(1).hp, 50);
         }},
        {"revive on a standing hero heals half, capped",
         {"Enter", "Down", "Enter"},
         with(supportSpell(5, 0, 5), [] { hero(1).hp = 70; }),
         0,
         cast,
         DONE,
         [] { EXPECT_EQ(+hero(1).hp, 100); }},
        {"too little mp",
         {"Enter"},
         with(supportSpell(1, 30, 5), [] { hero(0).mp = 4; }),
         0,
         cast,
         AGAIN,
         [] { EXPECT_EQ(+hero(0).experience, 0); }},
        {"empty slot",
         {"Down", "Enter"},
         with(supportSpell(1, 30, 5), nullptr),
         0,
         cast,
         AGAIN,
         [] { EXPECT_EQ(+hero(0).mp, 20); }},
    };
    runTable(cases, 2, 2);
}

// A hero that came into the battle fainted was never seated: the place it
// keeps is from an earlier battle (or the starting data's (0,0), behind the
// enemies). Revived, it takes the first free cell of the party's side.
TEST_F(BattleCommands, AHeroRevivedAfterEnteringFaintedStandsOnThePartysSide)
{
    // The expected places show the search order, column by column and the rows within each: with
    // hero 0 at (2,0), the next choice is (2,1), not (3,0).
    const struct {
        const char* what;
        int party, fainted, staleCol, staleRow, col, row;
    } cases[] = {
        {"starting data's (0,0), behind the enemies", 2, 1, 0, 0, 2, 1},
        {"an enemy's cell of an earlier battle", 4, 1, 1, 0, 2, 1},
        {"a free party cell that is not the first", 3, 2, 3, 1, 3, 0},
        {"a place outside the grid", 2, 1, 9, 9, 2, 1},
    };
    writeEnemyFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setParty(c.party);
        // The hero is put down before setUpBattle, which therefore gives it no cell and leaves its
        // old place standing. Fainting it after the seating would test the other case, where its
        // own cell is known.
        HeroRecord& down = hero(c.fainted);
        down.hp = 0;
        down.status = 3;
        down.battleCol = static_cast<int8_t>(c.staleCol);
        down.battleRow = static_cast<int8_t>(c.staleRow);
        hero(0).defenceSpells[0] = supportSpell(5, 0, 5);
        ASSERT_TRUE(setUpBattle(5, 2));
        // Enter takes the spell in slot 0, then one Down for each hero above the fainted one, then
        // Enter. For hero 2 that is Enter, Down, Down, Enter.
        std::vector<std::string> keys = {"Enter"};
        for (int i = 0; i < c.fainted; ++i)
            keys.push_back("Down");
        keys.push_back("Enter");
        press(keys);
        EXPECT_EQ(supportSpellCommand(0), DONE);
        EXPECT_EQ(+down.hp, 50);
        EXPECT_EQ(+down.battleCol, c.col);
        EXPECT_EQ(+down.battleRow, c.row);
        // The grid and the hero's own place have to agree; checking only the hero would miss a
        // revival that never reached the grid.
        EXPECT_EQ(battleGrid[c.row][c.col], heroFigure(c.fainted));
        EXPECT_EQ(battleGrid[0][1], +enemies[0].figure); // the enemies keep theirs
        EXPECT_EQ(battleGrid[1][1], +enemies[1].figure);
        ASSERT_FALSE(gameQuitting()) << "keys ran out";
    }
}

// Enemies of type 5 with defence 20; W = weapon 5 + attack 10 = 15.
TEST_F(BattleCommands, SpecialMoves)
{
    auto use = [] { return specialMoveCommand(0); };
    auto move = [](int kind, std::function<void()> more) {
        return [kind, more] {
            SkillRecord& s = hero(0).skills[0];
            std::snprintf(s.name, sizeof s.name, "move%d", kind);
            s.kind = static_cast<int8_t>(kind);
            s.apNeeded = 10;
            hero(0).weapon.reach = 1;
            // The higher values leave room to see a lowering and to survive most blows. Slots
            // without a living enemy keep their hp, so they are not brought to life.
            for (auto& e : enemies) {
                e.defence = 20;
                e.attack = 30;
                if (e.hp > 0) e.hp = 50;
            }
            if (more) more();
        };
    };
    // The first Enter picks the move in slot 0, Left brings the cursor from the hero's cell to
    // enemy 0, and the second Enter strikes.
    const std::vector<std::string> aim = {"Enter", "Left", "Enter"};
    auto done = [] {
        EXPECT_EQ(+hero(0).experience, 2);
        EXPECT_EQ(+hero(0).ap, 10); // a threshold only
        EXPECT_EQ(battleGrid[0][2], heroFigure(0));
    };
    std::vector<CommandCase> cases = {
        {"11: attack lowered by 20 + r10", aim, move(11, nullptr), 0, use, DONE,
         [&] {
             // 41 mod 10 = 1, so attack drops by 21, from 30 to 9. This move does no damage.
             EXPECT_EQ(+enemies[0].attack, 30 - 21);
             EXPECT_EQ(+enemies[0].hp, 50);
             done();
         }},
        {"12: defence lowered, floored at 0", aim, move(12, nullptr), 0, use, DONE,
         [&] {
             EXPECT_EQ(+enemies[0].defence, 0);
             done();
         }},
        {"13: defence lowered, then W - D + r10", aim, move(13, nullptr), 0, use, DONE,
         [&] {
             // Lowering the defence uses up d0, so the blow gets d1 and its r10 of 7. With defence
             // already at 0 that gives 15 - 0 + 7 = 22; the order of the two steps decides both
             // numbers.
             EXPECT_EQ(+enemies[0].hp, 50 - (15 - 0 + 7));
             done();
         }},
        {"14: 2W - D + r10", aim, move(14, nullptr), 0, use, DONE,
         [&] {
             // Nothing is lowered first, so the full defence of 20 counts and the blow uses d0: 30
             // - 20 + 1 = 11.
             EXPECT_EQ(+enemies[0].hp, 50 - (30 - 20 + 1));
             done();
         }},
        {"14: at least 1", aim, move(14, [] { enemies[0].defence = 90; }), 0, use, DONE,
         [&] { EXPECT_EQ(+enemies[0].hp, 49); }},
        {"14: defeats", aim, move(14, [] { enemies[0].hp = 5; }), 0, use, DONE,
         [&] {
             EXPECT_EQ(+enemies[0].hp, 0);
             EXPECT_EQ(battleGrid[0][1], GRID_EMPTY);
         }},
        {"14: reach 1 cannot aim two columns away",
         {"Enter", "Left", "Left", "Enter"},
         move(14,
              [] {
                  enemies[0].battleCol = 0;
                  battleGrid[0][1] = GRID_EMPTY;
                  battleGrid[0][0] = enemies[0].figure;
              }),
         0,
         use,
         AGAIN,
         [&] { EXPECT_EQ(+enemies[0].hp, 50); }},
        {"15: reach + 1 aims two columns away",
         {"Enter", "Left", "Left", "Enter"},
         move(15,
              [] {
                  // The same keys and places as in the row before, with weapon reach 1 both times;
                  // the extra column this move allows lets the second Left through. The damage of
                  // 22 is worked out as for 13.
                  enemies[0].battleCol = 0;
                  battleGrid[0][1] = GRID_EMPTY;
                  battleGrid[0][0] = enemies[0].figure;
              }),
         0,
         use,
         DONE,
         [&] { EXPECT_EQ(+enemies[0].hp, 50 - 22); }},
        {"17: defence lowered, then 2 (W - D + r10)", aim, move(17, nullptr), 0, use, DONE,
         [&] { EXPECT_EQ(+enemies[0].hp, 50 - 2 * (15 + 7)); }},
        {"18: sweep with reach 3 reaches column 0",
         {"Enter", "Left", "Enter"},
         move(18,
              [] {
                  // Defence is set to 2 so that W - D is 13 for every enemy and the rows differ by
                  // their draws alone.
                  hero(0).weapon.reach = 3;
                  for (auto& e : enemies)
                      e.defence = 2;
              }),
         0,
         use,
         DONE,
         [&] {
             // One draw per enemy in slot order, d0 to d3 mod 10. The blows are 28, 40, 34 and 26,
             // leaving 22, 10, 16 and 24; done() then expects 2 experience for the whole sweep.
             const int r10[4] = {1, 7, 4, 0};
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(+enemies[k].hp, 50 - 2 * (13 + r10[k])) << k;
             done();
         }},
        {"16: sweep given up on an empty cell",
         {"Enter", "Enter"},
         move(16, [] { hero(0).weapon.reach = 2; }),
         0,
         use,
         AGAIN,
         [&] {
             // The sweep is given up without aiming, so the hero's figure must still be in its
             // cell and nothing may be earned.
             EXPECT_EQ(battleGrid[0][2], heroFigure(0));
             EXPECT_EQ(+hero(0).experience, 0);
         }},
        {"single target given up",
         {"Enter", "Enter"},
         move(14, nullptr),
         0,
         use,
         AGAIN,
         [&] { EXPECT_EQ(+hero(0).experience, 0); }},
        {"too little ap",
         {"Enter"},
         move(14, [] { hero(0).ap = 9; }),
         0,
         use,
         AGAIN,
         [&] { EXPECT_EQ(+enemies[0].hp, 50); }},
        {"empty slot", {"Down", "Enter"}, move(14, nullptr), 0, use, AGAIN, [] {}},
    };
    runTable(cases, 1, 4);
}

TEST_F(BattleCommands, Items)
{
    auto use = [] { return itemCommand(); };
    auto carry = [](int kind, int value, std::function<void()> more) {
        return [kind, value, more] {
            InventorySlot& s = gameState.inventory[0];
            std::snprintf(s.name, sizeof s.name, "item%d", kind);
            s.kind = static_cast<int8_t>(kind);
            s.value = static_cast<int16_t>(value);
            // Two are carried, so using one leaves a count of 1 and the row does not run empty;
            // usedUp tells the two outcomes apart by 1 and 2.
            s.count = 2;
            if (more) more();
        };
    };
    auto usedUp = [](bool yes) { EXPECT_EQ(+gameState.inventory[0].count, yes ? 1 : 2); };
    const std::vector<std::string> onHero1 = {"Enter", "Down", "Enter"};
    std::vector<CommandCase> cases = {
        {"19 heals, capped", onHero1, carry(19, 30, [] { hero(1).hp = 80; }), 0, use, DONE,
         [&] {
             EXPECT_EQ(+hero(1).hp, 100);
             usedUp(true);
         }},
        {"19 not on a fainted hero", onHero1, carry(19, 30, [] { hero(1).hp = 0; }), 0, use, AGAIN,
         [&] {
             // AGAIN and an unchanged count go together: an item that cannot help is not taken.
             // The healing spell differs, being paid for and spending the turn on a fainted hero.
             EXPECT_EQ(+hero(1).hp, 0);
             usedUp(false);
         }},
        {"20 strength, no cap", onHero1, carry(20, 500, nullptr), 0, use, DONE,
         [&] {
             EXPECT_EQ(+hero(1).strength, 500);
             usedUp(true);
         }},
        {"21 ap, capped", onHero1, carry(21, 30, [] { hero(1).ap = 5; }), 0, use, DONE,
         [&] {
             EXPECT_EQ(+hero(1).ap, 10);
             usedUp(true);
         }},
        {"23 ap as well, not mp", onHero1,
         carry(23, 3,
               [] {
                   // mp starts at 0 so that any gain would show. ap goes from 5 to 8, below its
                   // limit of 10, so the full 3 is seen.
                   hero(1).ap = 5;
                   hero(1).mp = 0;
               }),
         0, use, DONE,
         [&] {
             EXPECT_EQ(+hero(1).ap, 8);
             EXPECT_EQ(+hero(1).mp, 0);
             usedUp(true);
         }},
        {"22 cures poison", onHero1, carry(22, 0, [] { hero(1).status = 1; }), 0, use, DONE,
         [&] {
             EXPECT_EQ(+hero(1).status, 0);
             usedUp(true);
         }},
        {"22 only for the poisoned", onHero1, carry(22, 0, nullptr), 0, use, AGAIN,
         [&] { usedUp(false); }},
        {"24 for the one named so, kept", onHero1,
         carry(24, 0,
               [] {
                   // The name is changed for this row only; the next one relies on setParty to
                   // give hero 1 another name and expects the item to be refused.
                   std::snprintf(hero(1).name, sizeof hero(1).name, "%s", T("바우"));
                   hero(1).hp = 10;
               }),
         0, use, DONE,
         [&] {
             EXPECT_EQ(+hero(1).hp, 10 + 30 + 1);
             usedUp(false);
         }},
        {"24 for anyone else", onHero1, carry(24, 0, [] { hero(1).hp = 10; }), 0, use, AGAIN,
         [&] { EXPECT_EQ(+hero(1).hp, 10); }},
        {"not for battle: the turn is spent",
         {"Enter"},
         carry(30, 0, nullptr),
         0,
         use,
         DONE,
         [&] { usedUp(false); }},
        {"empty row", {"Down", "Enter"}, carry(19, 30, nullptr), 0, use, DONE, [] {}},
        {"Esc on the hero menu",
         {"Enter", "Esc"},
         carry(19, 30, nullptr),
         0,
         use,
         AGAIN,
         [&] { usedUp(false); }},
        {"Esc on the item menu", {"Esc"}, carry(19, 30, nullptr), 0, use, AGAIN, [] {}},
    };
    // Two heroes, so that Down on the hero menu has someone to reach, and a single enemy, since no
    // item is aimed at one.
    runTable(cases, 2, 1);
}

} // namespace
