// The story table: what each character says, which flags it reads and sets, what it gives.
#include "world_fixture.h"

using namespace storytest;
using Lines = std::vector<std::string>;
using Flags = std::vector<int>;

namespace {

// The tests here stage conversations: they put a character code in dialogueTap.front, call
// talkToFront() and compare the event log, the flags and the holdings with what is expected. One
// table covers single talks, and the separate tests cover talks that repeat, take items, add or
// move a hero, ask for a slot or follow a lost battle. They share gameState and dialogueTap, so a
// test that stages several cases calls SetUp() before setting up the next one.
struct TalkCase {
    int code;
    Flags before;
    Lines events;
    // The complete set expected after the talk, not just what it adds: character 81 starts with
    // {27} and must end with {27, 28}.
    Flags after;
    Lines gifts;
};

const TalkCase talkCases[] = {
    {0, {}, {"line 127"}, {}, {}},
    {24, {}, {"line 127"}, {}, {}},
    {61, {}, {"line 127"}, {}, {}},
    {122, {}, {"line 127"}, {}, {}},
    {-100, {}, {"line 127"}, {}, {}},
    {62, {}, {"line 002"}, {}, {}},
    {62, {29}, {"line 001"}, {29}, {}},
    {63, {}, {"line 006"}, {31}, {"item 17"}},
    {63, {31}, {"line 005"}, {31}, {}},
    {64, {29}, {"line 003"}, {29}, {}},
    {65, {}, {"line 008"}, {}, {}},
    {67, {}, {"line 007"}, {}, {}},
    {69, {27}, {"line 011"}, {27}, {}},
    {70, {}, {"line 015"}, {27}, {}},
    {70, {27}, {"line 014"}, {27}, {}},
    {70, {5}, {"line 013"}, {5}, {}},
    {70, {5, 10, 12}, {"line 013"}, {5, 10, 12}, {}},
    {70, {5, 10, 12, 14, 29}, {"line 013"}, {5, 10, 12, 14, 29}, {}},
    {73, {}, {"line 045"}, {}, {}},
    {73, {2}, {"line 044"}, {2}, {}},
    {74, {}, {"line 048"}, {0}, {"item 18"}},
    {74, {0}, {"line 047"}, {0}, {}},
    {74, {2}, {"line 047"}, {2}, {}},
    {77, {}, {"line 052"}, {1}, {"item 19"}},
    {77, {1}, {"line 051"}, {1}, {}},
    {81, {}, {"line 022"}, {}, {}},
    {81, {27}, {"line 021"}, {27, 28}, {}},
    {81, {27, 28}, {"line 020"}, {27, 28}, {}},
    {84, {8}, {"line 024"}, {8}, {}},
    {84, {}, {"line 025"}, {}, {}},
    {89, {}, {"line 034"}, {}, {}},
    {95, {}, {"line 041"}, {9}, {"item 25"}},
    {95, {9}, {"line 040"}, {9}, {}},
    {96, {}, {"line 059"}, {}, {}},
    {99, {}, {"line 061a"}, {}, {}},
    {100, {}, {"line 061b"}, {}, {}},
    {104, {}, {"line 066"}, {}, {}},
    {110, {}, {"line 073"}, {}, {}},
    {111, {}, {"line 056"}, {}, {}},
    {111, {2}, {"line 055"}, {2}, {}},
    {112, {}, {"line 074"}, {32}, {"item 15", "armour 25"}},
    {112, {32}, {"line 075"}, {32}, {}},
    {113, {}, {"line 128", "battle 22 1"}, {30}, {}},
    {114, {}, {"line 042"}, {}, {}},
    {115, {}, {"line 042"}, {}, {}},
    {116, {}, {"inn"}, {}, {}},
    {117, {}, {"equipment shop"}, {}, {}},
    {118, {}, {"training hall"}, {}, {}},
    {119, {}, {"magic shop"}, {}, {}},
    {120, {}, {"item shop"}, {}, {}},
};

class Talk : public StoryTest {};

} // namespace

TEST_F(Talk, EveryRowSaysItsLineSetsItsFlagsAndGivesItsGifts)
{
    for (const TalkCase& c : talkCases) {
        // The trace names the character in a failure, but several rows can share a code, so the
        // printed values are needed to tell which row failed.
        SCOPED_TRACE("character " + std::to_string(c.code));
        // Googletest runs SetUp() once per test, not once per row. Without this call the flags and
        // gifts of one row would carry over: the row giving item 17 would still show it in the
        // next row's holdings.
        SetUp();
        setFlags(c.before);
        dialogueTap.front = c.code;
        talkToFront();
        EXPECT_EQ(log(), c.events);
        EXPECT_EQ(flagsSet(), c.after);
        EXPECT_EQ(holdings(), c.gifts);
    }
}

TEST_F(Talk, AGiftComesOnceThenTheOtherLine)
{
    dialogueTap.front = 63;
    talkToFront();
    talkToFront();
    EXPECT_EQ(log(), (Lines{"line 006", "line 005"}));
    EXPECT_EQ(holdings(), (Lines{"item 17"}));
}

TEST_F(Talk, HandOverTakesOnePieceOfEachQuestItemWhereverItStands)
{
    // Kinds 34, 36 and 38 are the pieces handed over, and lower kinds are bystanders that must
    // stay. The orders put the pieces forwards, backwards, between bystanders and around a
    // repeated kind, so a search tied to fixed slots would fail.
    const std::vector<std::vector<int>> orders = {
        {34, 36, 38}, {38, 36, 34}, {19, 36, 20, 38, 21, 34}, {38, 19, 19, 19, 34, 36, 22}};
    for (const auto& kinds : orders) {
        SetUp();
        std::vector<int> others;
        for (size_t i = 0; i < kinds.size(); ++i) {
            // The value 100 plus the slot number makes each piece recognisable in the holdings,
            // even where a kind repeats.
            gameState.inventory[i] = itemRecord(int(i) + 100, kinds[i]);
            // For {19, 36, 20, 38, 21, 34} this collects 100, 102 and 104, so the holdings
            // expected are item 100, item 102, item 104 and weapon 15.
            if (kinds[i] < 34) others.push_back(int(i) + 100);
        }
        setFlags({5, 10, 12, 14});
        dialogueTap.front = 70;
        talkToFront();
        EXPECT_EQ(log(), (Lines{"line 017"}));
        Lines left;
        for (int v : others)
            left.push_back("item " + std::to_string(v));
        left.push_back("weapon 15");
        EXPECT_EQ(holdings(), left);
        EXPECT_EQ(flagsSet(), (Flags{5, 10, 12, 14, 29}));
    }
}

TEST_F(Talk, HandOverOfAStackLeavesTheRestOfIt)
{
    gameState.inventory[0] = itemRecord(1, 34);
    gameState.inventory[0].count = 3;
    gameState.inventory[1] = itemRecord(2, 36);
    gameState.inventory[2] = itemRecord(3, 38);
    setFlags({5, 10, 12, 14});
    dialogueTap.front = 70;
    talkToFront();
    // A stack of three loses one piece and keeps its slot, while the single piece in slot 1 is
    // used up and its kind goes back to 0.
    EXPECT_EQ(int(gameState.inventory[0].count), 2);
    EXPECT_EQ(int(gameState.inventory[1].kind), 0);
}

TEST_F(Talk, AJoiningHeroIsCopiedInBeforeThePartyGrows)
{
    const struct {
        int code, record, flag;
        MessageId line;
    } joiners[] = {{68, 1, 25, "line 010"}, {80, 2, 24, "line 023"}, {121, 3, 26, "line 065"}};
    for (const auto& j : joiners) {
        SetUp();
        // A leftover record lies in the slot just past the party of one. If the party grew without
        // the copy, the name read back would be "stale" instead of, for record 1, "hero1".
        gameState.heroes[1] = heroRecord("stale");
        dialogueTap.front = j.code;
        talkToFront();
        EXPECT_EQ(log(), (Lines{j.line, "load map", "redraw"}));
        EXPECT_EQ(gameState.partySize, 2);
        EXPECT_EQ(fieldText(gameState.heroes[1].name, 10), "hero" + std::to_string(j.record));
        EXPECT_EQ(flagsSet(), (Flags{j.flag}));
        EXPECT_EQ(fieldText(gameState.heroes[0].name, 10), "first");
    }
}

TEST_F(Talk, AHeroWhoCannotComeInLeavesThePartyAsItWas)
{
    // No room for a fifth member.
    gameState.partySize = 4;
    dialogueTap.front = 68;
    talkToFront();
    EXPECT_EQ(log(), (Lines{"line 010", "note 118"}));
    EXPECT_EQ(gameState.partySize, 4);
    // A successful join by character 68 sets flag 25, so a refusal has to leave it clear.
    EXPECT_TRUE(flagsSet().empty());

    // A hero table too short for the record.
    SetUp();
    // The table holds record 0 alone, while character 80 needs record 2. SetUp() comes first
    // because a party still at four would be refused for lack of room instead.
    writeTable(dir / "hero.dta", std::vector<HeroRecord>{heroRecord("only")});
    dialogueTap.front = 80;
    talkToFront();
    EXPECT_EQ(log(), (Lines{"line 023", "note 118"}));
    EXPECT_EQ(gameState.partySize, 1);
    EXPECT_TRUE(flagsSet().empty());
}

TEST_F(Talk, CharactersThatMoveTheHero)
{
    const struct {
        int code;
        Flags before;
        Lines events;
        int map, x, y, returnMap;
    } moves[] = {
        {89, {27}, {"line 033", "load map", "redraw"}, 26, 25, 50, 5},
        {92, {}, {"line 037", "line 038", "redraw"}, 3, 10, 20, 5},
        {93, {}, {"line 038", "redraw"}, 3, 10, 20, 5},
        {94, {}, {"line 039", "redraw"}, 3, 10, 24, 5},
        {96, {29}, {"line 058", "fade out", "load map", "redraw", "fade in"}, 25, 25, 50, 3},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE("character " + std::to_string(m.code));
        SetUp();
        // The start differs from the expected end in each row: characters 92 and 93 move y from 30
        // to 20, character 94 to 24, all on map 3 and without "load map". Character 89 changes the
        // map but leaves returnMap at 5, whereas 96 stores 3, the map just left.
        gameState.mapNumber = 3;
        gameState.posX = 10;
        gameState.posY = 30;
        gameState.returnMap = 5;
        setFlags(m.before);
        dialogueTap.front = m.code;
        talkToFront();
        EXPECT_EQ(log(), m.events);
        EXPECT_EQ(gameState.mapNumber, m.map);
        EXPECT_EQ(gameState.posX, m.x);
        EXPECT_EQ(gameState.posY, m.y);
        EXPECT_EQ(gameState.returnMap, m.returnMap);
    }
    // Character 96 keeps the way back to where the hero stood.
    EXPECT_EQ(gameState.returnX, 10);
    // These values are read after the loop, so the row of character 96 must stay last in the
    // table.
    EXPECT_EQ(gameState.returnY, 30);
}

TEST_F(Talk, AFullInventoryAsksWhichSlotTheGiftReplaces)
{
    for (int i = 0; i < INVENTORY_SLOTS; ++i)
        gameState.inventory[i] = itemRecord(200 + i, 20);
    answer({-1, 4}); // Esc is refused, then slot 4 given up
    dialogueTap.front = 77;
    talkToFront();
    // The menu appears twice because the refused -1 asks again. Item 19 then replaces value 204 in
    // slot 4, and its neighbour 205 stays.
    EXPECT_EQ(log(), (Lines{"line 052", "note 111", "menu 280,20,20", "menu 280,20,20"}));
    EXPECT_EQ(int(gameState.inventory[4].value), 19);
    EXPECT_EQ(int(gameState.inventory[5].value), 205);
}

TEST_F(Talk, TheFinalBattleLostEndsWithoutTheEndingFlag)
{
    dialogueTap.front = 113;
    // Without this, the table above expects the same talk to set flag 30.
    dialogueTap.quitting = true; // the battle ended in a game over
    talkToFront();
    EXPECT_TRUE(flagsSet().empty());
}
